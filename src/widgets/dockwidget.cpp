#include "widgets/dockwidget.h"

#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>

DockWidget::DockWidget(QWidget* parent)
    : QDockWidget(parent)
    , m_scrollArea(new QScrollArea(this))
    , m_stack(new QStackedWidget(this))
    , m_message(new QLabel(this))
{
    setContentsMargins(0, 0, 0, 0);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    setContextMenuPolicy(Qt::CustomContextMenu);

    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setAutoFillBackground(true);
    m_scrollArea->setContentsMargins(0, 0, 0, 0);

    m_message->setAlignment(Qt::AlignCenter);
    m_message->setForegroundRole(QPalette::PlaceholderText);

    m_stack->addWidget(m_message);
    m_stack->addWidget(m_scrollArea);
    m_stack->setCurrentIndex(0);
    m_stack->setContentsMargins(0, 0, 0, 0);
    setWidget(m_stack);

    // A click on the content that no child takes lands on the scroll area, which hands the
    // focus to the dock: the shell follows focus changes to find the active editor.
    m_scrollArea->setFocusPolicy(Qt::ClickFocus);
    m_scrollArea->setFocusProxy(this);
    setFocusPolicy(Qt::ClickFocus);
    setContentsMargins(0, 0, 0, 0);
}

void DockWidget::setContent(QWidget* content)
{
    if (m_scrollArea) {
        m_scrollArea->setWidget(content);
    }
}

void DockWidget::setMessage(const QString& text)
{
    if (m_message) {
        m_message->setText(text);
    }
}

void DockWidget::setActive(bool active)
{
    if (m_stack) {
        m_stack->setCurrentIndex(active ? 1 : 0);
    }
}

bool DockWidget::isActive() const
{
    return m_stack && m_stack->currentIndex() == 1;
}
