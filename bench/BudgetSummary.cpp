// The benchmark binary's entry: every row as usual, then a summary of the rows that carry a budget
// (a "budget_ms" counter, the most a frame or a step may take here), each against it and marked
// "within" or "OVER", so a reader sees at a glance what is over.
#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

double Milliseconds(double value, benchmark::TimeUnit unit) {
    switch (unit) {
        case benchmark::kNanosecond: return value * 1e-6;
        case benchmark::kMicrosecond: return value * 1e-3;
        case benchmark::kMillisecond: return value;
        case benchmark::kSecond: return value * 1e3;
    }
    return value;
}

/// The console's rows, and the budgeted ones kept for the summary.
class BudgetReporter : public benchmark::ConsoleReporter {
public:
    struct Row {
        std::string name, label;
        double ms, budget;
    };
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto budget = run.counters.find("budget_ms");
            if (run.error_occurred || run.run_type != Run::RT_Iteration || budget == run.counters.end()) continue;
            rows.push_back({run.benchmark_name(), run.report_label,
                            Milliseconds(run.GetAdjustedRealTime(), run.time_unit), budget->second.value});
        }
    }
    std::vector<Row> rows;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BudgetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (reporter.rows.empty()) return 0;
    int over = 0;
    std::printf("\nAgainst their budgets (a phone taken as four times slower than this machine):\n");
    for (const auto& row : reporter.rows) {
        const bool within = row.ms <= row.budget;
        over += !within;
        std::printf("  %-7s %8.3f ms of %6.3f ms (%5.0f %%)  %s%s%s\n", within ? "within" : "OVER", row.ms, row.budget,
                    100.0 * row.ms / row.budget, row.name.c_str(), row.label.empty() ? "" : "  ", row.label.c_str());
    }
    std::printf("%d of %zu over budget\n", over, reporter.rows.size());
    return 0;
}
