#pragma once

#include "link/SessionFrontEnd.h"

class CZT350View;
class EditSession;

// The questions that keep the user's work: Save / Discard / Cancel before unsaved changes would
// go (closing the window, opening another file), and the choice at connect when the program holds
// edits the unit has not received.
class EditPrompts {
public:
    // True when the caller may go on: nothing unsaved, or the user saved or chose to discard.
    static bool MayDiscard(CZT350View& view, EditSession& edits);
    // Send the program's tuning, read the unit's (the edits go), or save them first and be asked
    // again. Dismissing the question leaves the unit alone: the program disconnects.
    static SessionFrontEnd::ConnectChoice AtConnect(CZT350View& view, EditSession& edits);
};
