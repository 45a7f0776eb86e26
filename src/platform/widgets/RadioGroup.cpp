/*
 * Lays out radio buttons in a grid and uses each item's position in the list as its button id. The
 * button group then does the index lookups both ways.
 */
#include "platform/widgets/RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace est03::ui {

RadioGroup::RadioGroup(const QString& title, const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(title, parent), m_buttons(new QButtonGroup(this))
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, title.isEmpty() ? 0 : 2, 6, 0);
    grid->setVerticalSpacing(0);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items.at(i), this);
        m_buttons->addButton(b, i);
        // Fills row by row: with 2 columns, item 3 lands in row 1, column 1. The column count must
        // not be zero.
        grid->addWidget(b, i / columns, i % columns);
    }
    // idClicked comes from clicks only, so setItemIndex() does not emit clicked().
    connect(m_buttons, &QButtonGroup::idClicked, this, [this] { emit clicked(); });
}

int RadioGroup::itemIndex() const
{
    // Gives -1 while no button is checked.
    return m_buttons->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    if (QAbstractButton* b = m_buttons->button(index))
        b->setChecked(true);
}

} // namespace est03::ui
