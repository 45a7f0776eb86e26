#pragma once

#include <QObject>
#include <QString>

#include <functional>

#include "stockreport/FilterPanelModel.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

namespace est03 {

// One code field of the filter panel: its caption, a 71-pixel edit, the
// lookup button and the bold navy description label. F3 in the edit runs
// the button; a key filter drops the characters the field does not take;
// leaving the edit runs the field's exit check, and a check that fails keeps
// the focus in the field.
class CodeField : public QObject {
    Q_OBJECT
public:
    // The field its description names, in a row of the grid, showing the state's text and description.
    CodeField(QWidget* parent, QGridLayout* grid, int row, const FilterPanelModel::CodeFieldRow& entry,
              const FilterState& state);

    QLineEdit* edit;
    QToolButton* button;
    QLabel* label;

    std::function<void()> onExit;     // the edit's exit handler
    std::function<void()> onLookup;   // the button's click handler

    QString text() const;
    void setText(const QString& text);
    void setDescription(const QString& description);
    // Runs the exit handler now (after a lookup fills the field).
    void exit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool accepts(QChar ch) const;

    FilterPanelModel::Keys m_keys;
    static bool s_keepingFocus;   // a refused field is taking the focus back
};

} // namespace est03
