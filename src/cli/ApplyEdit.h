#pragma once

#include "cli/EditKey.h"

class CKTV_Data;

// Applies a parsed edit through the record setters, as the panels would.
void ApplyEdit(CKTV_Data& data, const Edit& edit);

// The same, telling whether the edited channel now stores anything different (a value equal to
// the one it has, or a band at 0 dB switched on, changes nothing).
bool ApplyEditDetectingChange(CKTV_Data& data, const Edit& edit);
