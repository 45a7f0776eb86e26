/*
 * Shows a report in a window that is already open while the pages are laid out. The page field's
 * first focus queues generate(), which runs the paginator into a shared PageStore; its callback
 * refreshes viewer, thumbnails and outline and then handles pending events. Handlers can therefore
 * run in the middle of generate(): closing and printing just set m_cancel or m_printWhenDone, and
 * generate() acts on them when the layout stops. The report has to be set before the window is
 * shown, or the first focus starts nothing. Paging goes through the viewer, whose pageChanged
 * signal writes the number back into the page field.
 */
#include "screens/TF_Preview.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/report/Paginator.h"
#include "platform/preview/ReportPrinter.h"
#include "platform/report/PageStore.h"
#include "platform/preview/PageViewer.h"
#include "platform/ui/Guarded.h"
#include "screens/PreviewThumbnails.h"
#include "screens/TNumEdit.h"

namespace est03 {

namespace {

constexpr int kPageFieldWidth = 34;   // three digits

// The parent owns the button; placing it in a layout or toolbar is left to the caller.
QToolButton* toolButton(QWidget* parent, const QString& name, const QString& caption, const QString& hint,
                        QSize size = QSize(65, 50))
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setFixedSize(size);
    return b;
}

} // namespace

// The signals are connected after the widgets are filled, so setup calls such as setValue(1) and
// addItems() run none of the handlers.
TF_Preview::TF_Preview(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Preview"));
    setWindowTitle(QStringLiteral("Visualização"));
    resize(979, 692);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(55);
    B_Sair = toolButton(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"));
    B_Imprime = toolButton(ToolBar1, QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                           QStringLiteral("Imprimir o relatório"));
    ToolBar1->addWidget(B_Sair);
    ToolBar1->addWidget(B_Imprime);
    ToolBar1->addSeparator()->setObjectName(QStringLiteral("ToolButton7"));

    Panel2 = new QGroupBox(QStringLiteral("Paginação"), ToolBar1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* paging = new QHBoxLayout(Panel2);
    paging->setContentsMargins(4, 0, 4, 2);
    // pageButton() uses Panel2 as the parent, so the group box has to exist by now.
    SpeedButton3 = pageButton(QStringLiteral("SpeedButton3"), QStringLiteral("|<"), QStringLiteral("Primeira página"));
    SpeedButton4 = pageButton(QStringLiteral("SpeedButton4"), QStringLiteral("<"), QStringLiteral("Página anterior"));
    NumEdit1 = new TNumEdit(Panel2);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setFixedWidth(kPageFieldWidth);
    NumEdit1->setAlignmentValue(Qt::AlignCenter);
    QFont bold = NumEdit1->font();
    bold.setBold(true);
    NumEdit1->setFont(bold);
    NumEdit1->setDecimals(0);
    NumEdit1->setValue(1);
    NumEdit1->setToolTip(QStringLiteral("Ir para a página ..."));
    SpeedButton5 = pageButton(QStringLiteral("SpeedButton5"), QStringLiteral(">"), QStringLiteral("Próxima página"));
    SpeedButton6 = pageButton(QStringLiteral("SpeedButton6"), QStringLiteral(">|"), QStringLiteral("Última página"));
    for (QWidget* w : std::initializer_list<QWidget*>{SpeedButton3, SpeedButton4, NumEdit1, SpeedButton5, SpeedButton6})
        paging->addWidget(w);
    ToolBar1->addWidget(Panel2);

    Panel3 = new QGroupBox(QStringLiteral("Zoom"), ToolBar1);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto* zoom = new QHBoxLayout(Panel3);
    zoom->setContentsMargins(4, 0, 4, 2);
    AdrockComboBox1 = new QComboBox(Panel3);
    AdrockComboBox1->setObjectName(QStringLiteral("AdrockComboBox1"));
    AdrockComboBox1->setToolTip(QStringLiteral("Zoom"));
    // The texts are also the commands: AdrockComboBox1Change() compares the first three and reads
    // a percentage from the others. A text changed here has to be changed there too.
    AdrockComboBox1->addItems({QStringLiteral("Largura da Página"), QStringLiteral("Página Inteira"),
                               QStringLiteral("Tamanho Normal"), QStringLiteral("10%"), QStringLiteral("25%"),
                               QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"),
                               QStringLiteral("150%")});
    zoom->addWidget(AdrockComboBox1);
    ToolBar1->addWidget(Panel3);

    pnlLocalizar = new QGroupBox(QStringLiteral("Localizar"), ToolBar1);
    pnlLocalizar->setObjectName(QStringLiteral("pnlLocalizar"));
    auto* find = new QHBoxLayout(pnlLocalizar);
    find->setContentsMargins(4, 0, 4, 2);
    edLocalizar = new QLineEdit(pnlLocalizar);
    edLocalizar->setObjectName(QStringLiteral("edLocalizar"));
    edLocalizar->setToolTip(QStringLiteral("Texto a localizar nas páginas"));
    edLocalizar->setFixedWidth(140);
    btnLocalizarAnterior = toolButton(pnlLocalizar, QStringLiteral("btnLocalizarAnterior"), QStringLiteral("<"),
                                      QStringLiteral("Localizar anterior"), QSize(25, 25));
    btnLocalizarProxima = toolButton(pnlLocalizar, QStringLiteral("btnLocalizarProxima"), QStringLiteral(">"),
                                     QStringLiteral("Localizar próxima"), QSize(25, 25));
    find->addWidget(edLocalizar);
    find->addWidget(btnLocalizarAnterior);
    find->addWidget(btnLocalizarProxima);
    ToolBar1->addWidget(pnlLocalizar);

    ppViewer1 = new report::PageViewer(this);
    auto* status = new QWidget(this);
    status->setObjectName(QStringLiteral("Panel1"));
    status->setFixedHeight(15);
    auto* statusLayout = new QHBoxLayout(status);
    statusLayout->setContentsMargins(4, 0, 4, 0);
    L_Status = new QLabel(QStringLiteral("..."), status);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    QFont statusFont = L_Status->font();
    statusFont.setBold(true);
    L_Status->setFont(statusFont);
    statusLayout->addWidget(L_Status);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    auto* split = new QSplitter(Qt::Horizontal, this);
    // buildNavigation() also sets tvEstrutura, lvMiniaturas and m_thumbnails, which the
    // connections below and generate() rely on.
    split->addWidget(buildNavigation());
    split->addWidget(ppViewer1);
    // Index 1 is the viewer: it takes the extra width when the window grows.
    split->setStretchFactor(1, 1);
    split->setSizes({170, 800});
    layout->addWidget(split, 1);
    layout->addWidget(status);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // The handler is captured by value because the connection outlives this call. Shortcuts run it
    // through guarded() just as the menu entries do.
    auto menuItem = [this](const QString& name, const QString& caption, const QKeySequence& key, auto handler) {
        QAction* a = PopupMenu1->addAction(caption);
        a->setObjectName(name);
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        this->addAction(a);   // the window's shortcut too
        connect(a, &QAction::triggered, this, [handler] { ui::guarded(handler); });
    };
    menuItem(QStringLiteral("Imprime1"), QStringLiteral("Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P),
              [this] { B_Imprime->click(); });
    PopupMenu1->addSeparator();
    menuItem(QStringLiteral("Irparapgina1"), QStringLiteral("Ir para página ..."), QKeySequence(Qt::CTRL | Qt::Key_G),
              [this] { NumEdit1->setFocus(); });
    menuItem(QStringLiteral("Zoom1"), QStringLiteral("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z),
              [this] { AdrockComboBox1->setFocus(); });
    PopupMenu1->addSeparator();
    menuItem(QStringLiteral("Sair1"), QStringLiteral("Sair"), QKeySequence(Qt::Key_Escape), [this] { B_Sair->click(); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(mapToGlobal(at)); });

    // The page field is the first control in the tab order.
    setTabOrder(NumEdit1, AdrockComboBox1);
    // The window is still hidden, so this only chooses the field that gets the focus once the
    // window is shown; that focus is what starts the report.
    NumEdit1->setFocus();

    connect(B_Sair, &QToolButton::clicked, this, [this] { ui::guarded([this] { B_SairClick(); }); });
    connect(B_Imprime, &QToolButton::clicked, this, [this] { ui::guarded([this] { B_ImprimeClick(); }); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { ppViewer1->firstPage(); });
    connect(SpeedButton4, &QToolButton::clicked, this, [this] { ppViewer1->priorPage(); });
    connect(SpeedButton5, &QToolButton::clicked, this, [this] { ppViewer1->nextPage(); });
    connect(SpeedButton6, &QToolButton::clicked, this, [this] { ppViewer1->lastPage(); });
    connect(NumEdit1, &TNumEdit::entered, this, [this] { ui::guarded([this] { NumEdit1Enter(); }); });
    connect(NumEdit1, &TNumEdit::exited, this, [this] { ui::guarded([this] { NumEdit1Exit(); }); });
    NumEdit1->OnKeyDown = [this](QKeyEvent* e) { return NumEdit1KeyDown(e); };
    // Ctrl+Z is the window's "Zoom", not the page field's undo.
    NumEdit1->installEventFilter(this);
    // activated is emitted when the user picks an item, not when code calls setCurrentIndex().
    connect(AdrockComboBox1, &QComboBox::activated, this, [this] { ui::guarded([this] { AdrockComboBox1Change(); }); });
    connect(ppViewer1, &report::PageViewer::pageChanged, this, &TF_Preview::ppViewer1PageChange);
    // An empty box does nothing. A miss leaves the page where it is and is told in the status
    // line; a hit writes its own status in findText().
    auto findNext = [this](bool forward) {
        ui::guarded([this, forward] {
            if (!edLocalizar->text().isEmpty() && !findText(edLocalizar->text(), forward))
                L_Status->setText(QStringLiteral("Texto não encontrado: %1").arg(edLocalizar->text()));
        });
    };
    connect(edLocalizar, &QLineEdit::returnPressed, this, [findNext] { findNext(true); });
    connect(btnLocalizarProxima, &QToolButton::clicked, this, [findNext] { findNext(true); });
    connect(btnLocalizarAnterior, &QToolButton::clicked, this, [findNext] { findNext(false); });
    // A changed text starts a new search on the page shown instead of after the old text's hit.
    connect(edLocalizar, &QLineEdit::textChanged, this, [this] { m_foundPage = 0; });
    // Page nodes and group nodes alike keep their page number, counted from 1, in UserRole.
    connect(tvEstrutura, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { ppViewer1->gotoPage(item->data(0, Qt::UserRole).toInt()); });
    // Rows count from 0 and pages from 1, so row 4 opens page 5.
    connect(lvMiniaturas, &QListView::clicked, this,
            [this](const QModelIndex& index) { ppViewer1->gotoPage(index.row() + 1); });
    connect(ppViewer1, &report::PageViewer::statusChanged, this, &TF_Preview::ppViewer1StatusChange);
}

TF_Preview::~TF_Preview()
{
    // Children lose the focus while the window goes away: their handlers must
    // no longer reach it.
    NumEdit1->disconnect(this);
    // This is a plain callback and not a connection, so disconnect() does not remove it.
    NumEdit1->OnKeyDown = nullptr;
    ppViewer1->disconnect(this);
}

QWidget* TF_Preview::buildNavigation()
{
    pnlNavegacao = new QTabWidget(this);
    pnlNavegacao->setObjectName(QStringLiteral("pnlNavegacao"));
    tvEstrutura = new QTreeWidget(pnlNavegacao);
    tvEstrutura->setObjectName(QStringLiteral("tvEstrutura"));
    tvEstrutura->setHeaderHidden(true);
    lvMiniaturas = new QListView(pnlNavegacao);
    lvMiniaturas->setObjectName(QStringLiteral("lvMiniaturas"));
    // The view measures one item and uses its size for the rest, which saves work with a long
    // report.
    lvMiniaturas->setUniformItemSizes(true);
    lvMiniaturas->setSpacing(4);
    // The icon box has the proportion 2:3: a width of 100 would give a height of 150.
    lvMiniaturas->setIconSize(QSize(PreviewThumbnails::kWidth, PreviewThumbnails::kWidth * 3 / 2));
    m_thumbnails = new PreviewThumbnails(this);
    lvMiniaturas->setModel(m_thumbnails);
    pnlNavegacao->addTab(tvEstrutura, QStringLiteral("Estrutura"));
    pnlNavegacao->addTab(lvMiniaturas, QStringLiteral("Miniaturas"));
    return pnlNavegacao;
}

// Runs again and again during the layout. m_outlinePages and m_outlineNodes remember how far the
// tree has come, so a call appends just what is new. The page nodes have to be added first,
// because a group is hung under its page's top-level item, found at index page - 1.
void TF_Preview::extendOutline()
{
    // A node per page; under it the groups that start there, nested by level.
    if (!m_pages)
        return;
    const int count = m_pages->count();
    for (; m_outlinePages < count; ++m_outlinePages) {
        auto* item = new QTreeWidgetItem(tvEstrutura, {QStringLiteral("Página %1").arg(m_outlinePages + 1)});
        item->setData(0, Qt::UserRole, m_outlinePages + 1);
    }
    const std::vector<report::OutlineNode>& nodes = m_pages->outline();
    for (; m_outlineNodes < nodes.size(); ++m_outlineNodes) {
        const report::OutlineNode& node = nodes[m_outlineNodes];
        // A node without a page in the tree is passed over; the counter still moves on, so later
        // calls do not look at it again.
        if (node.page < 1 || node.page > count)
            continue;
        const auto level = static_cast<size_t>(node.level);
        QTreeWidgetItem* parent = tvEstrutura->topLevelItem(node.page - 1);
        // A group nests under the open node one level up only when both start on the same page.
        // With a level 0 group from page 2 and a level 1 group starting on page 3, the second goes
        // directly under page 3.
        if (level > 0 && level <= m_openNodes.size() && m_openNodes[level - 1]
            && m_openNodes[level - 1]->data(0, Qt::UserRole).toInt() == node.page)
            parent = m_openNodes[level - 1];
        auto* item = new QTreeWidgetItem(parent, {node.text});
        item->setData(0, Qt::UserRole, node.page);
        // Resizing closes the deeper levels: after levels 0, 1 and 2 are open, a new level 0 node
        // leaves one entry, so a later node cannot attach to the old level 1. When a level is
        // skipped, the gap is filled with null, hence the null test above.
        m_openNodes.resize(level + 1);
        m_openNodes[level] = item;
    }
}

// Looks for the text inside single items, ignoring case, so a phrase split over two items is not
// found. The whole rectangle of each matching item on the page is marked. During the layout the
// search covers the pages stored so far.
bool TF_Preview::findText(const QString& text, bool forward)
{
    if (!m_pages || m_pages->count() == 0 || text.isEmpty())
        return false;
    const int count = m_pages->count();
    // From the page shown; past the last hit while the view still shows its page.
    const int shown = ppViewer1->currentPage();
    // After a hit on page 4 that is still shown, the search starts at page 5 going forward or page
    // 3 going back; otherwise it starts on the shown page itself. The loop makes count steps, so
    // it ends on the shown page and finds a sole hit again.
    const int start = m_foundPage == shown ? shown + (forward ? 1 : -1) : shown;
    for (int step = 0; step < count; ++step) {
        // Wraps the page into 1..count. The added count lifts the negative remainder that C++
        // gives going back: with 5 pages, start 1 and step 1 backward, -1 % 5 is -1, plus 5 is 4,
        // and the page is 5.
        const int page = ((start - 1 + (forward ? step : -step)) % count + count) % count + 1;
        std::vector<QRectF> found;
        for (const report::Primitive& item : m_pages->at(page - 1).items)
            if (item.kind == report::Primitive::Kind::Text && item.text.contains(text, Qt::CaseInsensitive))
                found.push_back(item.rect);
        if (found.empty())
            continue;
        m_foundPage = page;
        ppViewer1->gotoPage(page);
        ppViewer1->setHighlights(std::move(found));
        // A status that the viewer emits while changing the page goes to the same label, so the
        // hit is written last.
        L_Status->setText(QStringLiteral("\"%1\" na página %2").arg(text).arg(page));
        return true;
    }
    // With the last hit forgotten, the next search includes the page shown.
    m_foundPage = 0;
    return false;
}

QToolButton* TF_Preview::pageButton(const QString& name, const QString& symbol, const QString& hint)
{
    return toolButton(Panel2, name, symbol, hint, QSize(25, 25));
}

// Keeps a pointer, not a copy: the report has to live until generate(), which runs later from the
// event loop, has finished with it.
void TF_Preview::setReport(report::ReportDefinition& report)
{
    m_report = &report;
}

// The report is set before exec(), because showing the window gives the page field its focus and
// so starts the layout. The call returns once the window is closed.
void TF_Preview::Execute(report::ReportDefinition& report)
{
    setReport(report);
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

void TF_Preview::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TF_Preview::FormShow()
{
    // With the flag cleared, the next focus on the page field lays the report out anew, so a
    // window shown a second time gets a new generation.
    Executed = false;
    // The viewer starts at page width already: select the item without applying it.
    const QSignalBlocker block(AdrockComboBox1);
    AdrockComboBox1->setCurrentIndex(0);
}

// The first focus queues the layout, and the flag makes later ones return at once. Without a
// report the flag stays clear, so a later focus can still start the work.
void TF_Preview::NumEdit1Enter()
{
    if (Executed || !m_report)
        return;
    Executed = true;
    // Laid out from the window's own event loop, never from inside its showing:
    // the loop is running by then, so closing the window at any moment ends it.
    QMetaObject::invokeMethod(this, [this] { ui::guarded([this] { generate(); }); }, Qt::QueuedConnection);
}

void TF_Preview::generate()
{
    if (!isVisible())
        return;   // closed before its turn came
    ++m_generations;
    m_generating = true;
    m_cancel = false;
    // However the generation ends, a close asked for meanwhile is carried out.
    struct Done {
        TF_Preview* preview;
        // Runs on the normal end, on the return after a cancel and when another exception leaves
        // generate(), so m_generating cannot stay set and block closing.
        ~Done()
        {
            preview->m_generating = false;
            if (preview->m_cancel)
                preview->QDialog::reject();
        }
    } done{this};
    report::Paginator paginator(*m_report, FormatSettings::library(), DateTime::now());
    // A new report: nothing of an earlier one stays in the outline.
    tvEstrutura->clear();
    m_outlinePages = 0;
    m_outlineNodes = 0;
    // Clearing the tree deleted the items these pointers refer to, so they have to go with it.
    m_openNodes.clear();
    // The window, the viewer and the thumbnails are given the same store; pages the paginator adds
    // come into view with the next refresh.
    m_pages = std::make_shared<report::PageStore>(m_report->page.pageSize());
    ppViewer1->setPages(m_pages);
    m_thumbnails->setPages(m_pages);
    try {
        // The pages show as they are laid out; the window answers meanwhile.
        paginator.run(*m_pages, [this](int pages) {
            showProgress(pages);
            // Clicks, keys and repaints are handled here, between pages. Any handler may therefore
            // run while the store is only partly filled.
            QApplication::processEvents();
            // Read after the events, so a close handled in this very round already stops the
            // layout.
            return !m_cancel;
        });
    } catch (const report::GenerationCancelled&) {
        // Nothing of a report cut short stays on view.
        m_pages.reset();
        ppViewer1->setPages(nullptr);
        m_thumbnails->setPages(nullptr);
        // The counters and m_openNodes are left as they are: extendOutline() returns early without
        // pages, and the next generation resets them before use.
        tvEstrutura->clear();
        // A print that was waiting for the last page is dropped with the report.
        m_printWhenDone = false;
        L_Status->setText(QStringLiteral("Geração cancelada."));
        return;
    }
    // A final round takes in whatever was stored since the last callback.
    ppViewer1->refresh();
    m_thumbnails->refresh();
    extendOutline();
    fitPageField(ppViewer1->pageCount());
    // Replaces the progress text that a waiting print leaves in the label.
    L_Status->setText(ppViewer1->status());
    // The request is taken and cleared before printing, so it counts once. A close asked for
    // during the last page wins over it.
    const bool printNow = m_printWhenDone && !m_cancel;
    m_printWhenDone = false;
    // Done has not run yet, so a close asked for while printing sets m_cancel, and the window
    // closes after print() returns.
    if (printNow)
        print();
}

void TF_Preview::fitPageField(int pages)
{
    // The field holds three digits at its first width; it widens by a digit
    // for every digit of the page count beyond them.
    const QFontMetrics metrics(NumEdit1->font());
    const int digits = static_cast<int>(QString::number(pages).size());
    // With 12 pages there are 2 digits, extra is 0 and the first width stays; with 1250 pages
    // there are 4 digits and the field grows by the width of one "0" in its bold font.
    const int extra = std::max(0, digits - 3);
    NumEdit1->setFixedWidth(kPageFieldWidth + extra * metrics.horizontalAdvance(QLatin1Char('0')));
}

void TF_Preview::showProgress(int pages)
{
    fitPageField(pages);
    ppViewer1->refresh();   // the viewer's status counts the pages so far
    m_thumbnails->refresh();
    extendOutline();
    // Comes after the viewer's refresh, whose status goes to the same label and would otherwise
    // replace this text.
    if (m_printWhenDone)
        L_Status->setText(QStringLiteral("Gerando página %1 ... a impressão começa ao final.").arg(pages));
}

bool TF_Preview::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends ShortcutOverride to the focused widget before it tries the shortcuts, and a line
    // edit accepts it for undo. Ignoring the event and returning true keeps the field from
    // claiming the key. Modifiers have to match exactly, so Ctrl+Shift+Z still reaches the field.
    if (watched == NumEdit1 && event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Z && key->modifiers() == Qt::ControlModifier) {
            event->ignore();   // left to the shortcut
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Serves both leaving the field and the Enter key. The number is brought into 1..page count: 0
// gives page 1, and 9 in a report of 5 pages gives 5. Without pages the upper limit is 1, since
// std::clamp needs a lower bound that is not above the upper one.
void TF_Preview::NumEdit1Exit()
{
    // A number past the last page shows the last page.
    const double typed = std::clamp(NumEdit1->Value(), 1.0, static_cast<double>(std::max(1, ppViewer1->pageCount())));
    ppViewer1->gotoPage(static_cast<int>(typed));
    // The viewer may stay where it is (a page beyond the last): show its page.
    ppViewer1PageChange(ppViewer1->currentPage());
}

// The page field keeps the focus while its keys scroll and page the viewer. True means the key was
// used here; digits and other keys return false and are left to the field.
bool TF_Preview::NumEdit1KeyDown(QKeyEvent* event)
{
    QScrollBar* v = ppViewer1->verticalScrollBar();
    QScrollBar* h = ppViewer1->horizontalScrollBar();
    const bool ctrlAlone = event->modifiers() == Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        NumEdit1Exit();
        return true;
    case Qt::Key_PageUp:
        // The page changes only when the view is already at its top edge. A page that fits the
        // window has equal minimum and maximum, so there every press changes the page.
        if (v->value() == v->minimum()) {
            ppViewer1->priorPage();
            v->setValue(v->maximum());   // the previous page (the first has none), shown at its bottom
        } else {
            // The scroll bar limits the value to its range: from 150 with a single step of 20, the
            // result is 0 and not -50, and the next press turns the page.
            v->setValue(v->value() - 10 * v->singleStep());
        }
        return true;
    case Qt::Key_PageDown:
        if (v->value() == v->maximum()) {
            ppViewer1->nextPage();
            v->setValue(v->minimum());   // the next page (the last has none), shown from its top
        } else
            v->setValue(v->value() + 10 * v->singleStep());
        return true;
    case Qt::Key_End:
        // Ctrl goes to the end of the report, the plain key to the bottom of the page; Home below
        // mirrors this.
        if (ctrlAlone)
            ppViewer1->lastPage();
        else
            v->setValue(v->maximum());
        return true;
    case Qt::Key_Home:
        if (ctrlAlone)
            ppViewer1->firstPage();
        else
            v->setValue(v->minimum());
        return true;
    case Qt::Key_Left:
        h->setValue(h->value() - h->singleStep());
        return true;
    case Qt::Key_Right:
        h->setValue(h->value() + h->singleStep());
        return true;
    case Qt::Key_Up:
        v->setValue(v->value() - v->singleStep());
        return true;
    case Qt::Key_Down:
        v->setValue(v->value() + v->singleStep());
        return true;
    default:
        return false;
    }
}

void TF_Preview::AdrockComboBox1Change()
{
    const QString item = AdrockComboBox1->currentText();
    // The first three texts are fixed modes; any other is read as a number once its sign is
    // removed, so "75%" gives 75.
    if (item == QStringLiteral("Largura da Página"))
        ppViewer1->zoomToPageWidth();
    else if (item == QStringLiteral("Página Inteira"))
        ppViewer1->zoomToWholePage();
    else if (item == QStringLiteral("Tamanho Normal"))
        ppViewer1->zoomToPercent(100);
    else
        ppViewer1->zoomToPercent(QString(item).remove('%').toInt());
    // Gives the focus back to the page field, so the arrow and page keys move the page again and
    // do not change the zoom item.
    NumEdit1->setFocus();
}

// Keeps the field in step with the viewer whether a button, a key, the outline, a thumbnail or a
// search changed the page.
void TF_Preview::ppViewer1PageChange(int page)
{
    NumEdit1->setValue(page);
}

void TF_Preview::ppViewer1StatusChange(const QString& status)
{
    L_Status->setText(status);
}

void TF_Preview::B_ImprimeClick()
{
    // The page counts are known once the whole report is there: while it is
    // laid out, the print waits for the last page.
    if (m_generating) {
        m_printWhenDone = true;
        // Shows the waiting text at once instead of after the next page.
        showProgress(m_pages ? m_pages->count() : 0);
        return;
    }
    print();
}

// Does nothing before a layout, after a cancelled one, or while the store is not yet complete.
void TF_Preview::print()
{
    if (ppViewer1->pages() && ppViewer1->pages()->complete())
        report::ReportPrinter::print(*ppViewer1->pages(), this);
}

// On a visible dialog close() ends in reject(), so a running layout is stopped first here as well.
void TF_Preview::B_SairClick()
{
    close();
}

void TF_Preview::reject()
{
    // During a layout this call comes from inside generate(), by way of processEvents(). Setting
    // the flag lets the work end in order before the window goes.
    if (m_generating) {
        m_cancel = true;   // the generation stops at its next page and closes the window
        return;
    }
    QDialog::reject();
}

} // namespace est03
