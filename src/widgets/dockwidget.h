#pragma once

#include <QDockWidget>
#include <QPointer>

class QLabel;
class QScrollArea;
class QStackedWidget;

// The base of the main window's docks. A dock shows either a greyed placeholder message
// (page 0, while there is nothing to edit) or its content in a scroll area (page 1); the
// owner switches with setActive. A click on the content that no child takes focuses the dock.
class DockWidget : public QDockWidget
{
    Q_OBJECT

public:
    explicit DockWidget(QWidget* parent);

    // The scroll area takes `content` over and deletes the content it held before.
    void setContent(QWidget* content);
    void setMessage(const QString& text);
    void setActive(bool active);
    bool isActive() const;

private:
    QPointer<QScrollArea> m_scrollArea;
    QPointer<QStackedWidget> m_stack;
    QPointer<QLabel> m_message;
};
