/*
 * Folds one content widget under a clickable header. The header's checked state is the record of
 * open or closed: a click or expand() changes it, and its toggled signal turns the arrow and
 * passes the new state to showContent.
 */
#include "widgets/expandable.h"

Expandable::Expandable(QWidget* parent)
    : QWidget(parent)
{
    m_header.setObjectName(QStringLiteral("expandableHeader"));
    m_header.setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_header.setArrowType(Qt::RightArrow);
    m_header.setCheckable(true);
    m_header.setAutoRaise(true);
    m_header.setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_layout.setContentsMargins(0, 0, 0, 0);
    m_layout.setSpacing(2);
    m_layout.addWidget(&m_header);
    setLayout(&m_layout);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

    connect(&m_header, &QToolButton::toggled, this, [this](bool checked) {
        m_header.setArrowType(checked ? Qt::DownArrow : Qt::RightArrow);
        showContent(checked);
    });
}

void Expandable::setWidget(QWidget* content)
{
    if (m_content == content)
        return;
    if (m_content) {
        m_layout.removeWidget(m_content);
        // Still a child: left shown it would float over the section.
        m_content->hide();
    }
    m_content = content;
    if (!m_content)
        return;
    m_layout.addWidget(m_content);
    // A layout shows a widget added to it unless it was hidden explicitly, so content set on a
    // collapsed section has to be hidden here.
    showContent(m_header.isChecked());
}

void Expandable::setTitle(const QString& title)
{
    m_header.setText(title);
    setWindowTitle(title);
}

void Expandable::expand()
{
    m_header.setChecked(true);
}

void Expandable::collapse()
{
    m_header.setChecked(false);
    // An already unchecked header emits no toggled, so the closed look is applied directly as
    // well.
    m_header.setArrowType(Qt::RightArrow);
    showContent(false);
}

void Expandable::showContent(bool shown)
{
    if (m_content)
        m_content->setVisible(shown);
}
