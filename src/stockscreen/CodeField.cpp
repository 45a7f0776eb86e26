#include "stockscreen/CodeField.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "platform/ui/Guarded.h"

namespace est03 {

CodeField::CodeField(QWidget* parent, QGridLayout* grid, int row, const FilterPanelModel::CodeFieldRow& entry,
                     const FilterState& state)
    : QObject(parent), m_keys(entry.keys)
{
    auto* title = new QLabel(QString::fromUtf8(entry.caption), parent);
    edit = new QLineEdit(state.*entry.text, parent);
    edit->setObjectName(QLatin1String(entry.edit));
    edit->setFixedWidth(71);
    button = new QToolButton(parent);
    button->setObjectName(QLatin1String(entry.button));
    button->setText(QStringLiteral("..."));
    button->setFocusPolicy(Qt::NoFocus);
    label = new QLabel(state.*entry.description, parent);
    label->setObjectName(QLatin1String(entry.label));
    label->setStyleSheet(QStringLiteral("QLabel { color: navy; font-weight: bold; }"));
    grid->addWidget(title, row, 0);
    grid->addWidget(edit, row, 1);
    grid->addWidget(button, row, 2);
    grid->addWidget(label, row, 3);
    edit->installEventFilter(this);
    // A paste (or any other edit by the user) is filtered as typing is.
    connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) {
        QString kept;
        int cursor = edit->cursorPosition();
        for (int i = 0; i < text.size(); ++i) {
            if (text[i].isPrint() && accepts(text[i]))
                kept += text[i];
            else if (i < edit->cursorPosition())
                --cursor;
        }
        if (kept != text) {
            edit->setText(kept);
            edit->setCursorPosition(cursor);
        }
    });
    connect(button, &QToolButton::clicked, this, [this] {
        if (onLookup)
            ui::guarded(onLookup);
    });
}

QString CodeField::text() const
{
    return edit->text();
}

void CodeField::setText(const QString& text)
{
    edit->setText(text);
}

void CodeField::setDescription(const QString& description)
{
    label->setText(description);
}

bool CodeField::s_keepingFocus = false;

void CodeField::exit()
{
    if (!onExit || s_keepingFocus)
        return;
    bool refused = true;
    ui::guarded([this, &refused] {
        onExit();
        refused = false;
    });
    // A value the check refused (its error was shown) keeps the focus: the
    // next field's check does not trip over it again, and an action that
    // asked for the exit does not run.
    if (refused) {
        // Taking the focus back passes through the field the focus was going
        // to: that field was never entered, so its exit check does not run.
        s_keepingFocus = true;
        edit->setFocus(Qt::OtherFocusReason);
        s_keepingFocus = false;
    }
}

bool CodeField::accepts(QChar ch) const
{
    using Keys = FilterPanelModel::Keys;
    switch (m_keys) {
    case Keys::Any:
        return true;
    case Keys::Digits:
        return ch.isDigit();
    case Keys::DigitsAndMinus:
        return ch.isDigit() || ch == '-';
    }
    return true;
}

bool CodeField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != edit)
        return false;
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F3) {
            // The button's handler, even while the button is disabled.
            if (onLookup)
                ui::guarded(onLookup);
            return true;
        }
        const QString typed = key->text();
        // Printable characters pass the field's filter; editing and moving keys always pass.
        if (typed.size() == 1 && typed.at(0).isPrint() && !(key->modifiers() & Qt::ControlModifier))
            return !accepts(typed.at(0));
        return false;
    }
    if (event->type() == QEvent::FocusOut) {
        // Leaving for another control of the screen; not a window change or a popup.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            exit();
    }
    return false;
}

} // namespace est03
