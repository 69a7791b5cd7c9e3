#pragma once

#include "dsp/Geometry.h"

// The drag state the graph keeps for one filter: the pointer hovers over, or drags, the band (or
// crossover) handle or one of the two bandwidth handles, and where on the handle it was grabbed.
struct FilterDragState {
    bool bandHover = false;
    bool leftHover = false;
    bool rightHover = false;
    bool bandDrag = false;
    bool leftDrag = false;
    bool rightDrag = false;
    dsp::Point grab;  // pointer minus the handle's centre at the button press

    void ClearAll() {
        bandHover = leftHover = rightHover = false;
        bandDrag = leftDrag = rightDrag = false;
    }
    void ClearLeft() { leftHover = leftDrag = false; }
    void ClearRight() { rightHover = rightDrag = false; }
};
