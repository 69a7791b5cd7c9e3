#pragma once

#include "cli/EditKey.h"

class CKTV_Data;

// Applies a parsed edit through the record setters, as the panels would.
void ApplyEdit(CKTV_Data& data, const Edit& edit);
