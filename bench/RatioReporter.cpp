/*
 * Records the time of each benchmark while the console output goes on as usual, and prints the
 * ratios at the end, when both sides of a pair can be known.
 */
#include "RatioReporter.h"

#include <cstdio>

void RatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    // Aggregates such as means are passed over; of repeated runs the last one stays.
    for (const Run& r : runs)
        if (r.run_type == Run::RT_Iteration && r.iterations > 0)
            m_times[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
}

void RatioReporter::Finalize()
{
    ConsoleReporter::Finalize();
    std::printf("\nratios (time per iteration):\n");
    for (const auto& [measured, baseline] : m_pairs) {
        const auto m = m_times.find(measured);
        const auto b = m_times.find(baseline);
        if (m == m_times.end() || b == m_times.end() || b->second <= 0)
            continue;
        std::printf("  %-40s / %-40s = %.2f\n", measured.c_str(), baseline.c_str(), m->second / b->second);
    }
}
