#pragma once

#include <functional>

#include "screens/TF_Consult_Form5.h"

class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;

namespace est03 {

namespace report {
struct ReportDefinition;
}
class OutputFile;
class TF_Print_Form5;

// "Exportar": the format (Excel or PDF) and the file to write; Salvar writes
// the caller's query as a workbook or its report as a PDF file. A caller with
// a writer of its own (the report's, as the report command writes it) is
// offered CSV too, and Salvar writes every format through it.
class TF_RelatorioExportar : public TF_Consult_Form5 {
    Q_OBJECT
public:
    explicit TF_RelatorioExportar(QWidget* parent = nullptr);
    ~TF_RelatorioExportar() override;

    QLabel* Label1;
    QComboBox* cxComboFormaExportar;
    QLabel* Label11;
    QLineEdit* caminho;
    QToolButton* b_arquivo;
    QFileDialog* SaveDialog1;

    db::Query* Q_Registro = nullptr;
    report::ReportDefinition* ppRelatorio = nullptr;
    int NumeroTotalColunas = 0;
    enum Format { Excel, Pdf, Csv };
    std::function<void(Format, OutputFile&)> writeReport;
    // The hidden report screen the exports run on.
    TF_Print_Form5* F_Print_Form5 = nullptr;

    void FormShow();
    void b_arquivoClick();
    void B_LocalizaClick() override;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace est03
