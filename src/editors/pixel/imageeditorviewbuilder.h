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
    // Gives the tool palette as many buttons per row as the page's height needs, so that the
    // tool column and the colour strip fit without clipping; two per row when there is room.
    void fitToolColumn();

private:
    QPointer<View> m_view;
};

} // namespace ImageEditor
