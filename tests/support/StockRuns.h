#pragma once

// The runs of a stock report a test walks through, and a run whose page frame
// takes a fixed logo and user (so its pages read the same every time).
#include <utility>

#include <QImage>
#include <QString>

#include "stockreport/FilterState.h"
#include "stockreport/ReportRun.h"

namespace est03::test {

// Synthetic, analytic, and analytic with the addressed boxes listed apart.
inline constexpr int kRunModes[] = {1, 0, 2};

inline FilterState runFilters(int grouping, int mode)
{
    FilterState f;
    f.cmbQuebra = grouping;
    f.rgTipoRelatorio = mode == 1 ? 1 : 0;
    f.chkAgruparEnderecadas = mode == 2;
    if (grouping == 11)   // the slaughter classification takes Tendal products only
        f.chkDesossa = f.chkMiudos = f.chkSubProduto = false;
    return f;
}

inline void fixFrame(ReportRun& run)
{
    run.setFrameSources({[] { return QImage(); }, [] { return QStringLiteral("TESTE"); }});
}

// A run over its own filters (the run reads them while it lives) with the
// fixed frame; prepare() gives its report, null when the run failed.
class FixedRun {
public:
    explicit FixedRun(FilterState filters) : m_filters(std::move(filters)), m_run(m_filters) { fixFrame(m_run); }
    FixedRun(int grouping, int mode) : FixedRun(runFilters(grouping, mode)) {}

    StockReport* prepare() { return m_run.prepare(); }

private:
    FilterState m_filters;
    ReportRun m_run;
};

} // namespace est03::test
