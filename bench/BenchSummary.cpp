/*
 * Appends one tab-separated row to the file DSP_BENCH_SUMMARY names, writing "-" for an empty
 * goal, and writes nothing when the variable is unset or empty.
 */
#include "BenchSummary.h"

#include <cstdlib>
#include <fstream>

void AddSummaryRow(const SummaryRow& row) {
    const char* file = std::getenv("DSP_BENCH_SUMMARY");
    if (file == nullptr || *file == '\0') {
        return;
    }
    std::ofstream out(file, std::ios::app);
    out << row.figure << '\t' << row.measured << '\t' << row.against << '\t' << row.ratio << '\t'
        << (row.goal.empty() ? "-" : row.goal) << '\n';
}
