/*
 * Shows errors to the user in one of two ways, chosen by Translate from the error's text. Ordinary
 * errors are worded by a database function and shown in this dialog, with the technical text kept
 * for the clipboard; accounting errors open the inconsistency screen instead. Since the handler
 * can itself fail, its database work is caught and falls back to the technical text or to a plain
 * message box.
 */
#include "session/TF_Erro.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

#include "dbhelpers/U_KERVA.h"
#include "platform/db/Query.h"
#include "platform/ui/MessageService.h"
#include "session/TF_ProcessarContabilizacaoInconsistencia.h"

namespace est03 {

TF_Erro* F_Erro = nullptr;

namespace {

const QColor kNavy(0, 0, 128);

// White with a soft blue band at the left, behind the icon, and a thin frame:
// the dialog has no title bar, so the picture draws its edge.
QPixmap backgroundPicture(QSize size)
{
    QPixmap picture(size);
    picture.fill(Qt::white);
    QPainter p(&picture);
    // The blue fades out over 110 pixels: at x = 55 the colour is about halfway, near (235, 241,
    // 250).
    QLinearGradient band(0, 0, 110, 0);
    band.setColorAt(0, QColor(214, 226, 244));
    band.setColorAt(1, Qt::white);
    p.fillRect(QRect(0, 0, 110, size.height()), band);
    p.setPen(QPen(kNavy, 1));
    // A one-pixel pen draws the right and bottom edges just outside the rectangle's size. For 479
    // × 208 the rectangle is 478 × 207, which puts those edges on the last column and row.
    p.drawRect(QRect(QPoint(0, 0), size - QSize(1, 1)));
    return picture;
}

// The pointer must hold an exception, because rethrowing a null one is undefined. Exceptions not
// derived from std::exception have no text to read and get a fixed one.
std::string messageOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Erro desconhecido.";
    }
}

void runBlock(const char* block)
{
    db::Query q;
    q.setDatabaseName(kDataBase);
    q.setSqlText(block);
    q.execSql();
}

} // namespace

TF_Erro::TF_Erro(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(QStringLiteral("Mensagem"));
    // The size is fixed before Image1 is made, because its geometry and picture are taken from it.
    setFixedSize(479, 208);
    setPalette(QPalette(Qt::white));
    setAutoFillBackground(true);

    // Created first, so it lies beneath the widgets that follow.
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(rect());
    Image1->setPixmap(backgroundPicture(size()));
    Image1->setScaledContents(true);

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(32, 36, 53, 57);
    Image2->setAlignment(Qt::AlignCenter);
    Image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(120, 36, 305, 90);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setStyleSheet(QStringLiteral("QPlainTextEdit { color: navy; background: white; }"));
    // Replaces the editor's standard context menu with PopupMenu1, opened by the connection
    // further down.
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    Memo1->installEventFilter(this);

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("&OK"));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setGeometry(325, 160, 100, 25);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    SpeedButton1->setStyleSheet(QStringLiteral("QToolButton { color: navy; font-weight: bold; }"));
    connect(SpeedButton1, &QToolButton::clicked, this, &TF_Erro::SpeedButton1Click);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = PopupMenu1->addAction(QStringLiteral("Copiar informações técnicas"));
    Copiarinformaestcnicas1->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    Fechar1 = PopupMenu1->addAction(QStringLiteral("Fechar"));
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    Fechar1->setShortcut(QKeySequence(Qt::Key_Return));
    connect(Copiarinformaestcnicas1, &QAction::triggered, this, &TF_Erro::Copiarinformaestcnicas1Click);
    connect(Fechar1, &QAction::triggered, this, &TF_Erro::SpeedButton1Click);
    // The position arrives in Memo1's coordinates, while popup expects screen coordinates.
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(Memo1->mapToGlobal(at)); });

    showInconsistencias = [](TF_ProcessarContabilizacaoInconsistencia& screen) { screen.exec(); };
}

bool TF_Erro::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the message is the menu's "Fechar" shortcut.
    if (watched == Memo1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Qt tells the main Return key from the keypad's Enter, and Fechar1's shortcut names only
        // the first. Returning true keeps the key from going any further.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Fechar1->trigger();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TF_Erro::Translate(std::exception_ptr error)
{
    // Taken before the busy test, as the plain box needs the text too.
    const QString technical = QString::fromStdString(messageOf(error));
    // An error raised while the dialog is up (or while the accounting branch
    // runs) must not open the dialog again inside itself.
    static bool busy = false;
    // The flag is static and so shared by all instances. A nested error gets the plain box and
    // leaves the outer call running.
    if (busy) {
        ui::MessageService::error(QString(), technical);
        return;
    }
    busy = true;
    // Clearing the flag in a destructor also covers an exception thrown by either branch;
    // otherwise every later error would get only the plain box.
    struct Done {
        ~Done() { busy = false; }
    } done;
    // The match is case-sensitive: "ctb_online" in small letters is treated as an ordinary error.
    if (technical.contains(QLatin1String("CTB_ONLINE"), Qt::CaseSensitive))
        translateAccounting();
    else
        translateOrdinary(technical);
}

void TF_Erro::translateOrdinary(const QString& technical)
{
    // Stored before the query, so the technical text can be copied even when the translation
    // fails.
    sMensagemTecnica = technical;
    QString message;
    try {
        db::Query q;
        q.setDatabaseName(kDataBase);
        q.setSqlText("select kerva.pkg_erro.mensagem_erro(:1) mensagem from dual");
        q.paramByName("1").setAsString(technical.toStdString());
        q.open();
        message = QString::fromStdString(q.fieldByName("mensagem").asString());
    } catch (...) {
        // Without a translation (no connection, no package) the technical text is all there is.
        message = technical;
    }
    Memo1->setPlainText(message);
    Memo1->moveCursor(QTextCursor::Start);
    // Frameless, the dialog is placed by hand. On a free area of 1920 × 1040 at the origin, the
    // centre (959, 519) less the dialog's own (239, 103) gives the corner (720, 416).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    Memo1->setFocus();
    // Blocks until the dialog is closed, so busy stays set all the while it is on screen.
    exec();
}

void TF_Erro::translateAccounting()
{
    // Whatever fails on the way, the screen is released and the recorded rows are cleared.
    std::exception_ptr failure;
    try {
        // Has the database record the inconsistencies first; the screen queries them as soon as it
        // is constructed.
        runBlock("BEGIN  KERVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
        auto screen = std::make_unique<TF_ProcessarContabilizacaoInconsistencia>();
        F_ProcessarContabilizacaoInconsistencia = screen.get();
        // Declared after screen and therefore destroyed before it, so the global pointer is null
        // by the time the screen is deleted.
        struct Release {
            ~Release() { F_ProcessarContabilizacaoInconsistencia = nullptr; }
        } release;
        screen->reopen();
        // With no rows recorded, no screen appears and only the clean-up below remains.
        if (screen->hasRows())
            showInconsistencias(*screen);
    } catch (...) {
        failure = std::current_exception();
    }
    // A separate try, so the clean-up runs whether or not the first part failed. If both fail, the
    // first error is the one shown, being nearer the cause.
    try {
        runBlock("BEGIN  KERVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"
                 "  DELETE KERVA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    // This is the error handler itself: a failure here is shown plainly.
    if (failure)
        ui::MessageService::error(QString(), QString::fromStdString(messageOf(failure)));
}

void TF_Erro::SpeedButton1Click()
{
    // Ends the exec in translateOrdinary; the OK button, the menu's Fechar and Enter in the
    // message all arrive here.
    done(QDialog::Accepted);
}

void TF_Erro::Copiarinformaestcnicas1Click()
{
    // Copies both versions under their headings: the text as displayed, an empty line, then the
    // technical text. The two are the same when no translation could be had.
    const QStringList lines = {QStringLiteral("****** Mensagem Exibida ******"), Memo1->toPlainText(), QString(),
                               QStringLiteral("****** Mensagem Técnica ******"), sMensagemTecnica};
    QString text;
    for (const QString& line : lines)
        text += line + QLatin1Char('\n');
    QGuiApplication::clipboard()->setText(text);
}

} // namespace est03
