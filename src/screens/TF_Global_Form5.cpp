/*
 * Builds a dialog: ToolbarFrame::build runs first, because the body widget goes into the layout
 * that it leaves.
 */
#include "screens/TF_Global_Form5.h"

#include <QLayout>

#include "screens/ToolbarFrame.h"

namespace est03 {

TF_Global_Form5::TF_Global_Form5(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    ToolBar1 = ToolbarFrame::build(this);
    m_body = new QWidget(this);
    layout()->addWidget(m_body);
}

} // namespace est03
