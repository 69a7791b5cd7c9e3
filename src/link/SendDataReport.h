#pragma once

#include "link/HidReport.h"
#include "model/SendData.h"

// Cutting a packet's frame into output reports. The packet keeps its place (m_nPosition), so a
// frame longer than one report goes out report by report and a send-again reply starts it over.

// Puts the next up to 312 frame bytes into report bytes 1..312, the rest of the report 0, and
// advances the packet. False, with the report untouched, once the whole frame has been cut.
bool NextReport(SendData& packet, HidReportBuffer report);

// The next report starts again at the frame's first byte.
void Rewind(SendData& packet);

// The packet's whole frame has gone into reports.
bool FullySent(const SendData& packet);
