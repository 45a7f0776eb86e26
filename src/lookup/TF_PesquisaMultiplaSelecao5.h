#pragma once

#include <QStringList>
#include <optional>

#include "lookup/LookupDialog.h"

namespace est03 {

enum pgStyleMultiplaSelecao { pgSingleMultiplaSelecao = 0, pgWordSearchMultiplaSelecao = 1 };

// Picks several rows of a caller's statement: a click marks one row, Ctrl+click
// adds or removes one, a key move clears the marks. Created for one use.
class TF_PesquisaMultiplaSelecao5 : public LookupDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaMultiplaSelecao5(QWidget* parent = nullptr);

    QToolButton* B_SelecionarTudo;

    // Column ResultField (from 1) of the marked rows, or nothing on cancel.
    std::optional<QStringList> Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                    pgStyleMultiplaSelecao Style, const QString& OrderField = {});
    void B_LocalizaClick() override;
    void B_SelecionarTudoClick();
    // The marked rows, in the query's order.
    QList<int> markedRows() const;

protected:
    void showEvent(QShowEvent* event) override;
    // Every new result, a reordering too, starts with no row marked.
    void afterOpen() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_forwarding = false;
};

} // namespace est03
