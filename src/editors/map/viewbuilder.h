#pragma once

#include <QObject>
#include <QPointer>

namespace MapEditor {

class View;

// Lays a map page out and wires its signals while the page is being constructed; the page
// deletes it at the end of its constructor.
class ViewBuilder : public QObject
{
    Q_OBJECT

public:
    explicit ViewBuilder(View* view);

    void buildLayout();
    void wireUp();

private:
    QPointer<View> m_view;
};

} // namespace MapEditor
