/*
 * Builds the music input with its fixed name, channel, colours and defaults.
 */
#include "model/Music_InData.h"

CMusic_InData::CMusic_InData()
    : CKTV_InData(Defaults{"Music 1", 2, 0, 60, MakeColorRef(54, 121, 237), MakeArgb(255, 54, 121, 237)}) {}
