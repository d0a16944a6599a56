#pragma once

#include <QObject>
#include <QPointer>

namespace ImageEditor {

class View;

// Creates, lays out and connects the widgets of an image page; the page's constructor runs
// the steps in order.
class ViewBuilder : public QObject
{
    Q_OBJECT

public:
    explicit ViewBuilder(View* view);

    void buildLayout();
    void buildGridMenu();
    void wireUp();

private:
    QPointer<View> m_view;
};

} // namespace ImageEditor
