#pragma once

#include <QString>

#include "screens/TF_Single_Form5.h"

class QAction;

namespace est03 {

class PrintSetupDialog;

namespace db {
class Query;
}

// Consultation screens: Localizar, Detalhes, Imprime and the title click that
// orders a grid by its column.
class TF_Consult_Form5 : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_Consult_Form5(QWidget* parent = nullptr);

    QToolButton* B_Localiza;
    QToolButton* b_detalhe;
    QToolButton* b_imprime;
    QToolButton* b_grafico;
    QAction* ToolButton1;
    PrintSetupDialog* PrintDialog1;

    // Takes the focus away from the current control, so its exit check runs.
    virtual void B_LocalizaClick();
    // Orders the grid's query by the clicked column, replacing an earlier ordering.
    static void CliqueTitulo(db::Query& query, const QString& fieldName);
};

} // namespace est03
