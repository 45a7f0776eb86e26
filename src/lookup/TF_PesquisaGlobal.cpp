/*
 * Runs a modal search over a statement the caller has already put in Query and hands back one
 * column of the confirmed row. Showing the dialog clears the word, binds WordSearch if a word is
 * in use and opens the list; later searches change just that parameter and reopen. A title click
 * rewrites the ordering inside the statement's text and carries the parameter values over. Open
 * copies the confirmed row into m_results, from which GetResults answers once the dialog has
 * closed.
 */
#include "lookup/TF_PesquisaGlobal.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/db/Query.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/QueryTableModel.h"
#include "platform/widgets/WaitCursor.h"

namespace est03 {

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

namespace {

QRadioButton* mode(QWidget* parent, QLayout* layout, const char* name, const QString& caption, const QString& hint)
{
    auto* r = new QRadioButton(caption, parent);
    r->setObjectName(QLatin1String(name));
    r->setToolTip(hint);
    layout->addWidget(r);
    return r;
}

// The text with one final line break dropped.
QString withoutFinalBreak(QString text)
{
    // The two-character break is tested first: it ends in \n too, and the second test alone would
    // leave the \r behind.
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    else if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

} // namespace

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* parent)
    : LookupDialog(QStringLiteral("F_PesquisaGlobal"),
                   {.searchButtonName = QStringLiteral("B_Pesquisa"),
                    .searchButtonCaption = QStringLiteral("&Pesquisar"),
                    .searchMenuCaption = QStringLiteral("&Pesquisar"),
                    .wordMenuCaption = QStringLiteral("&Localizar"),
                    .searchEnabledOnlyWithWord = false,
                    .searchPanel = false},
                   parent)
{
    resize(426, 336);
    auto* row = new QHBoxLayout;
    row->addWidget(Word_Search, 1);
    bodyLayout()->addLayout(row);
    auto* modes = new QHBoxLayout;
    modes->addWidget(new QLabel(QStringLiteral("Modo de Pesquisa:"), Panel1));
    RadioConteudo = mode(Panel1, modes, "RadioConteudo", QStringLiteral("Conteúdo"),
                         QStringLiteral("Considera o conteúdo do campo para executar a pesquisa"));
    RadioIniciado = mode(Panel1, modes, "RadioIniciado", QStringLiteral("Iniciado por"),
                         QStringLiteral("Considera o início do campo para executar a pesquisa"));
    RadioFinalizado = mode(Panel1, modes, "RadioFinalizado", QStringLiteral("Finalizado por"),
                           QStringLiteral("Considera o final do campo para executar a pesquisa"));
    RadioConteudo->setChecked(true);
    bodyLayout()->addLayout(modes);
    connect(grid, &QTableView::doubleClicked, B_OK, &QToolButton::click);
}

Variant TF_PesquisaGlobal::Open()
{
    // A cancelled call returns before m_results is cleared, so GetResults keeps answering from the
    // row confirmed earlier.
    if (!showModal() || currentRow() < 0)
        return Variant::null();
    m_results.clear();
    for (int c = 0; c < rows().columnCount(); ++c)
        m_results.push_back(rows().value(currentRow(), c));
    return GetResults(ResultField);
}

Variant TF_PesquisaGlobal::GetResults(int index) const
{
    // Positions count from 1; 0, a position past the last column, or a call before a row was
    // confirmed gives Null.
    if (index < 1 || index > static_cast<int>(m_results.size()))
        return Variant::null();
    return m_results[size_t(index - 1)];
}

void TF_PesquisaGlobal::showEvent(QShowEvent* event)
{
    LookupDialog::showEvent(event);
    ui::guarded([this] {
        Word_Search->clear();
        setSearchOffered(WordSearch);
        // The pattern must be bound before reopen runs the statement; with the word just cleared
        // and RadioConteudo checked it is "%%".
        if (WordSearch) {
            Word_Search->setFocus();
            bindWord();
        }
        reopen();
    });
}

void TF_PesquisaGlobal::bindWord()
{
    // The word is upper-cased, so the caller's statement has to compare it with upper-case text.
    // Typing "abc " binds "ABC%" for RadioIniciado, "%ABC" for RadioFinalizado and "%ABC%"
    // otherwise.
    const std::string word = Word_Search->text().trimmed().toUpper().toStdString();
    const std::string value = RadioIniciado->isChecked() ? word + "%"
                              : RadioFinalizado->isChecked() ? "%" + word
                                                             : "%" + word + "%";
    Query->paramByName("WordSearch").setAsString(value);
}

void TF_PesquisaGlobal::B_LocalizaClick()
{
    bindWord();
    reopen();
}

void TF_PesquisaGlobal::searchFromWord()
{
    B_LocalizaClick();
    grid->setFocus();
}

void TF_PesquisaGlobal::titleClicked(int column)
{
    ordena_por_coluna(column);
}

void TF_PesquisaGlobal::ordena_por_coluna(int column)
{
    ui::WaitCursor wait;
    const QString text = QString::fromStdString(Query->sqlText());
    const QString lower = text.toLower();
    const int where = lower.indexOf(QLatin1String("where"));
    const int order = lower.indexOf(QLatin1String("order by"));
    int baseEnd = text.size();
    if (where >= 0)
        baseEnd = where;
    if (order >= 0 && order < baseEnd)
        baseEnd = order;
    QString condition;
    // The offset 6 skips "where" and one separator, and 9 below skips "order by" and one. In
    // "select * from t where a = 1 order by b", where is 16 and order is 28: the condition is the
    // 6 characters from 22, "a = 1 ", and the ordering starts at 37, "b".
    if (where >= 0)
        condition = order > where ? text.mid(where + 6, order - where - 6) : withoutFinalBreak(text.mid(where + 6));
    const QString current = order >= 0 ? withoutFinalBreak(text.mid(order + 9)) : QString();

    const QString field = QString::fromStdString(LookupStatement::quoted(rows().columnName(column)));
    QString changed = text.left(baseEnd);
    if (!condition.trimmed().isEmpty())
        changed += QLatin1String(" where ") + condition.trimmed();
    // The comment written after the direction is part of what is looked for on the next click: a
    // first click on a column gives ASC, the second finds that text and gives DESC, the third
    // gives ASC again.
    const QString direction = text.contains(QLatin1String(" order by ") + field + QLatin1String(" ASC /* ORDER ASC */"))
                                  ? QStringLiteral(" DESC /* ORDER DESC */")
                                  : QStringLiteral(" ASC /* ORDER ASC */");
    if (current != field)
        changed += QLatin1String(" order by ") + field + direction;

    // The parameters are set aside: a broken text would lose them.
    const db::Params saved = Query->params();
    // Values are copied back by name before reopen; a saved parameter that the new text does not
    // have is skipped.
    const auto replace = [&](const QString& sql) {
        Query->setSqlText(sql.toStdString());
        for (int i = 0; i < saved.count(); ++i)
            if (db::Param* p = Query->params().find(saved.at(i).name()))
                *p = saved.at(i);
        reopen();
    };
    // If the new text fails to open, the previous text and its values are put back and reopened,
    // so the user keeps a working list.
    try {
        replace(changed);
    } catch (const std::exception&) {
        ui::MessageService::error(QString(), QStringLiteral("Erro no filtro!"), this);
        replace(text);
        throw ui::SilentAbort();
    }
}

} // namespace est03
