#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;

namespace est03::ui {

// A titled group of radio buttons in columns with an item index, as the
// screens' option groups are ("Analítico" / "Sintético", ...).
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& title, const QStringList& items, int columns, QWidget* parent = nullptr);

    int itemIndex() const;
    void setItemIndex(int index);

signals:
    // A click on one of the buttons (the OnClick of the group).
    void clicked();

private:
    QButtonGroup* m_buttons;
};

} // namespace est03::ui
