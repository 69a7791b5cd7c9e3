#pragma once

// A panel that follows the main view: the EQ panel in the frame below the graph and the input
// mixer attach themselves with CZT350View::AddPanel and hear of every channel selection, program
// refresh and language switch. The view does not own its panels.
class ViewPanel {
public:
    virtual ~ViewPanel() = default;

    // The current channel changed (or was selected again by a refresh).
    virtual void ShowChannel(int channel) = 0;
    // The whole program changed: a read-back, a file load, a speaker-type preset.
    virtual void RefreshPanel() = 0;
    // The interface language changed.
    virtual void RetextPanel(int language) = 0;
    // The graph moved band 0..30 of the current channel (its filterMoved report).
    virtual void OnGraphBand(int /*band*/) {}
};
