// The product-line stock report end to end (est03-report: the run, the
// layout and the PDF) on generated plants: pages, time, pages per second and
// peak memory, synthetic and analytic.
//
//   bench_stock_report [ITEMS...]   (default 100000 1000000)
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace {

long long jsonNumber(const std::string& json, const std::string& name)
{
    const size_t at = json.find("\"" + name + "\":");
    return at == std::string::npos ? -1 : std::atoll(json.c_str() + at + name.size() + 3);
}

void row(const char* name, const ChildRun& r)
{
    if (!r.ok()) {
        std::printf("  %-34s failed (exit %d)\n", name, r.exitCode);
        return;
    }
    const long long pages = jsonNumber(r.out, "pages");
    std::printf("  %-34s %7lld %9lld %8.2f %10.0f %10.1f\n", name, jsonNumber(r.out, "rows"), pages, r.seconds,
                static_cast<double>(pages) / r.seconds, r.peakMiB);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.emplace_back(argv[i]);
    if (sizes.empty())
        sizes = {"100000", "1000000"};
    std::printf("stock report by product line, est03-report to PDF (all companies and warehouses)\n");
    for (const std::string& items : sizes) {
        const std::string db = "/tmp/est03-bench-stock-" + items + ".db";
        const ChildRun made = runChild({EST03_DEMO_DB_COMMAND, "--db", db, "--items", items, "--force"});
        if (!made.ok()) {
            std::printf("%s items: the demo database could not be made\n", items.c_str());
            continue;
        }
        std::printf("%s items\n  %-34s %7s %9s %8s %10s %10s\n", items.c_str(), "", "rows", "pages", "seconds",
                    "pages/s", "peak MiB");
        const std::vector<std::string> common = {EST03_REPORT_COMMAND, "--db", db, "--grouping", "0", "--company",
                                                 "0", "--warehouse", "0", "--quiet", "--output"};
        auto with = [&](const std::string& out, std::vector<std::string> extra) {
            std::vector<std::string> args = common;
            args.push_back(out);
            args.insert(args.end(), extra.begin(), extra.end());
            return args;
        };
        row("synthetic", runChild(with("/tmp/est03-bench-synthetic.pdf", {})));
        row("analytic", runChild(with("/tmp/est03-bench-analytic.pdf", {"--analytic"})));
        row("analytic, addressed lists apart", runChild(with("/tmp/est03-bench-addressed.pdf", {"--analytic", "--addressed"})));
        std::remove(db.c_str());
        std::remove((db + ".secret").c_str());
    }
    std::remove("/tmp/est03-bench-synthetic.pdf");
    std::remove("/tmp/est03-bench-analytic.pdf");
    std::remove("/tmp/est03-bench-addressed.pdf");
    return 0;
}
