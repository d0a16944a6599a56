#pragma once

#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

// A collapsible section: a flat header button with an arrow that shows or hides one content
// widget below it. A new section is collapsed.
class Expandable : public QWidget
{
    Q_OBJECT

public:
    explicit Expandable(QWidget* parent = nullptr);

    QWidget* widget() const { return m_content; }
    // The previous content leaves the layout and is hidden; it stays a child of the section.
    // The new one (may be null) is shown only while the section is expanded.
    void setWidget(QWidget* content);
    // Header text and window title.
    void setTitle(const QString& title);
    bool isExpanded() const { return m_header.isChecked(); }

public slots:
    void expand();
    void collapse();

private:
    void showContent(bool shown);

    QVBoxLayout m_layout;
    QToolButton m_header;
    QPointer<QWidget> m_content;
};
