/*
 * Lays out the strip without outer margins and with five pixels between the widgets added to it.
 */
#include "editors/pixel/imageeditortoolbar.h"

#include <QHBoxLayout>

namespace ImageEditor {

ToolBar::ToolBar(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setAlignment(Qt::AlignRight);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
}

} // namespace ImageEditor
