/*
 * Lets the user pick a format and a path, then hands the writing to a hidden report screen that
 * asks about overwriting and reports the outcome. The combo's index is the link between the parts:
 * it selects the file filter and suffix, and is cast to Format when saving. The caller sets its
 * query, report or writeReport before the dialog is shown, because showing it decides whether CSV
 * is offered. A writeReport takes precedence over the other two.
 */
#include "screens/TF_RelatorioExportar.h"

#include <QComboBox>
#include <algorithm>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "platform/ui/Guarded.h"
#include "platform/ui/MessageService.h"
#include "screens/TF_Print_Form5.h"
#include "screens/ToolbarFrame.h"
#include "screens/WriteFailureText.h"

namespace est03 {

// Adapts the inherited consultation screen: its search button becomes Salvar, and the detail and
// print buttons are hidden.
TF_RelatorioExportar::TF_RelatorioExportar(QWidget* parent) : TF_Consult_Form5(parent)
{
    setObjectName(QStringLiteral("F_RelatorioExportar"));
    setWindowTitle(QStringLiteral("Exportar"));
    resize(489, 168);
    B_Localiza->setText(QStringLiteral("Sal&var"));   // Alt+S is Sair
    B_Localiza->setToolTip(QStringLiteral("Salvar"));
    ToolbarFrame::setButtonVisible(ToolBar1, b_detalhe, false);
    ToolbarFrame::setButtonVisible(ToolBar1, b_imprime, false);

    auto* grid = new QGridLayout(body());
    Label1 = new QLabel(QStringLiteral("Formato"), body());
    cxComboFormaExportar = new QComboBox(body());
    cxComboFormaExportar->setObjectName(QStringLiteral("cxComboFormaExportar"));
    // The order must match enum Format, as the index is cast to it.
    cxComboFormaExportar->addItems({QStringLiteral("Excel"), QStringLiteral("PDF")});
    Label11 = new QLabel(QStringLiteral("Caminho"), body());
    caminho = new QLineEdit(body());
    caminho->setObjectName(QStringLiteral("caminho"));
    caminho->setFixedWidth(331);
    // Both fields are reached from the keyboard, as the buttons are.
    Label1->setText(QStringLiteral("&Formato"));
    // The buddy makes the label's Alt key move the focus to the field.
    Label1->setBuddy(cxComboFormaExportar);
    Label11->setText(QStringLiteral("&Caminho"));
    Label11->setBuddy(caminho);
    b_arquivo = new QToolButton(body());
    b_arquivo->setObjectName(QStringLiteral("b_arquivo"));
    b_arquivo->setText(QStringLiteral("..."));
    b_arquivo->setAutoRaise(true);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(cxComboFormaExportar, 0, 1, Qt::AlignLeft);
    grid->addWidget(Label11, 1, 0);
    auto* path = new QHBoxLayout;
    path->addWidget(caminho);
    path->addWidget(b_arquivo);
    path->addStretch();
    grid->addLayout(path, 1, 1);
    SaveDialog1 = new QFileDialog(this);
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setDefaultSuffix(QStringLiteral("xlsx"));
    // FormCreate: the exports run on a hidden report screen of their own.
    F_Print_Form5 = new TF_Print_Form5(this);
    F_Print_Form5->hide();
    connect(b_arquivo, &QToolButton::clicked, this, [this] { ui::guarded([this] { b_arquivoClick(); }); });
}

TF_RelatorioExportar::~TF_RelatorioExportar() = default;   // FormDestroy: the hidden screen goes with it

// The base class handles the event first, then FormShow() sets up the format list.
void TF_RelatorioExportar::showEvent(QShowEvent* event)
{
    TF_Consult_Form5::showEvent(event);
    FormShow();
}

void TF_RelatorioExportar::FormShow()
{
    // Csv is 2, the count of the list before CSV joins it. On a later show the count is 3, so the
    // entry is not added twice.
    if (writeReport && cxComboFormaExportar->count() == Csv)
        cxComboFormaExportar->addItem(QStringLiteral("CSV"));
    cxComboFormaExportar->setCurrentIndex(0);
}

void TF_RelatorioExportar::b_arquivoClick()
{
    // The dialog offers the chosen format's files and adds its extension.
    static const char* const filters[] = {"Excel (*.xlsx)", "PDF (*.pdf)", "CSV (*.csv)"};
    static const char* const suffixes[] = {"xlsx", "pdf", "csv"};
    // An empty selection has index -1, which the clamp turns into 0, Excel. The upper bound 2 is
    // the last index of both tables, so a new format needs an entry in each.
    const int format = std::clamp(cxComboFormaExportar->currentIndex(), 0, 2);
    SaveDialog1->setNameFilter(QString::fromUtf8(filters[format]));
    SaveDialog1->setDefaultSuffix(QString::fromUtf8(suffixes[format]));
    // A cancelled dialog leaves the typed path as it was.
    if (SaveDialog1->exec() == QDialog::Accepted && !SaveDialog1->selectedFiles().isEmpty())
        caminho->setText(SaveDialog1->selectedFiles().front());
}

// Checks the path, completes it and starts the export that fits the format and the caller's
// source.
void TF_RelatorioExportar::B_LocalizaClick()
{
    TF_Consult_Form5::B_LocalizaClick();
    if (caminho->text().isEmpty()) {
        ui::MessageService::information(
            QString(), QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"));
        caminho->setFocus();
        return;
    }
    const auto format = static_cast<Format>(std::clamp(cxComboFormaExportar->currentIndex(), 0, 2));
    const bool pdf = format == Pdf;
    QString path = caminho->text();
    // Typed paths do not pass through the save dialog, so the extension is added here: "saldo"
    // becomes "saldo.pdf", while "saldo.PDF" stays. The field itself keeps what was typed.
    if (pdf && !path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    if (format == Csv && !path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        path += QStringLiteral(".csv");
    // A path that cannot be written is the Caminho field's to mend.
    if (const QString obstacle = WriteFailureText::obstacle(path); !obstacle.isEmpty()) {
        ui::MessageService::warning(QString(), QStringLiteral("Caminho: o arquivo não pode ser gravado.\n") + obstacle);
        caminho->setFocus();
        return;
    }
    if (writeReport) {
        // The captures are good for the whole call, as exportar_arquivo() runs the writer before
        // it returns.
        F_Print_Form5->exportar_arquivo(path, [this, format](OutputFile& out) { writeReport(format, out); });
    } else if (pdf) {
        if (ppRelatorio)
            F_Print_Form5->exportar_pdf(*ppRelatorio, path);
    } else if (Q_Registro) {
        F_Print_Form5->exportar_excel2(*Q_Registro, path);
    }
}

} // namespace est03
