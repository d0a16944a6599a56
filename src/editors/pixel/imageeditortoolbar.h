#pragma once

#include <QWidget>

namespace ImageEditor {

// The strip above the image canvas: a right-aligned row that holds no widgets of its own.
class ToolBar : public QWidget
{
    Q_OBJECT

public:
    explicit ToolBar(QWidget* parent = nullptr);
};

} // namespace ImageEditor
