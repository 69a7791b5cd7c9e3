#pragma once

#include <string>

// One line of the table `make bench` prints after every benchmark has run. Each benchmark program
// adds its headline figures; they go to the file DSP_BENCH_SUMMARY names (nothing when unset).
struct SummaryRow {
    std::string figure;    // what was measured
    std::string measured;  // the figure with its unit
    std::string against;   // what it is compared with
    std::string ratio;     // measured against the comparison, as the goal counts it
    std::string goal;      // empty when there is none
};

void AddSummaryRow(const SummaryRow& row);
