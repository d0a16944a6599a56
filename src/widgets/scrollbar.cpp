/*
 * Lays out a scroll bar between two pairs of buttons and turns each click into an add or remove
 * signal that names the end. It changes nothing itself: the receiver of the signals does the
 * resizing.
 */
#include "widgets/scrollbar.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QScrollBar>

ScrollBar::ScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent)
    , m_scrollBar(new QScrollBar(orientation, this))
{
    setObjectName(QStringLiteral("ScrollBar"));
    // The cast gives both branches of the conditional one type, as the two layout classes do not
    // convert to each other.
    QBoxLayout* box = orientation == Qt::Horizontal
                          ? static_cast<QBoxLayout*>(new QHBoxLayout(this))
                          : new QVBoxLayout(this);
    box->setContentsMargins(2, 2, 2, 2);
    box->setSpacing(1);

    const auto button = [this](const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setFixedSize(15, 15);
        return b;
    };
    QPushButton* addFirst = button(QStringLiteral("+"));
    QPushButton* subFirst = button(QStringLiteral("-"));
    QPushButton* subLast = button(QStringLiteral("-"));
    QPushButton* addLast = button(QStringLiteral("+"));
    box->addWidget(addFirst, 0, Qt::AlignCenter);
    box->addWidget(subFirst, 0, Qt::AlignCenter);
    // The buttons have a fixed size and stretch 0, so the bar takes all the spare length.
    box->addWidget(m_scrollBar, 10000);
    box->addWidget(subLast, 0, Qt::AlignCenter);
    box->addWidget(addLast, 0, Qt::AlignCenter);

    connect(addFirst, &QPushButton::clicked, this, &ScrollBar::addFirstClicked);
    connect(subFirst, &QPushButton::clicked, this, &ScrollBar::subFirstClicked);
    connect(subLast, &QPushButton::clicked, this, &ScrollBar::subLastClicked);
    connect(addLast, &QPushButton::clicked, this, &ScrollBar::addLastClicked);
}

QScrollBar* ScrollBar::scrollBar() const
{
    return m_scrollBar;
}

void ScrollBar::addFirstClicked()
{
    // Begin is the left end of a horizontal bar and the top of a vertical one.
    emit add(Brimlark::Begin);
}

void ScrollBar::addLastClicked()
{
    emit add(Brimlark::End);
}

void ScrollBar::subFirstClicked()
{
    emit remove(Brimlark::Begin);
}

void ScrollBar::subLastClicked()
{
    emit remove(Brimlark::End);
}
