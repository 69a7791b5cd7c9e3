#pragma once

// Tells assistive technology what the skinned controls are: a fader is a slider with its position
// and range, a numeric entry is a spin box whose value is the text it shows, a selector is a combo
// box. Their names are the tooltips the view gives them (accessible name = what the control sets).
class ControlAccessibility {
public:
    // Installs the factory once per process; later calls do nothing. A program that uses the
    // controls has it installed before main() (the call here links it in).
    static void Install();
};
