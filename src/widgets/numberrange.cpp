/*
 * Keeps one current number and passes each change of it through a common refresh. The buttons and
 * setValue store a number first and then call updateEdit, which takes over typed text if there is
 * some, rewrites the placeholder and emits the value. setRange is the exception: it touches only
 * the placeholder, so changing the limits stays silent.
 */
#include "widgets/numberrange.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

NumberRange::NumberRange(QWidget* parent)
    : QWidget(parent)
    , m_edit(new QLineEdit(this))
{
    setObjectName(QStringLiteral("NumberRange"));
    auto* box = new QHBoxLayout(this);
    box->setSpacing(1);
    box->setContentsMargins(0, 0, 0, 0);

    auto* first = new QPushButton(QString(QChar(0x21E4)), this);
    auto* previous = new QPushButton(QString(QChar(0x2190)), this);
    auto* next = new QPushButton(QString(QChar(0x2192)), this);
    auto* last = new QPushButton(QString(QChar(0x21E5)), this);
    m_edit->setAlignment(Qt::AlignCenter);

    box->addStretch(1);
    box->addWidget(first);
    box->addWidget(previous);
    box->addWidget(m_edit, -1, Qt::AlignVCenter);
    box->addWidget(next);
    box->addWidget(last);
    box->addStretch(1);

    connect(first, &QPushButton::clicked, this, &NumberRange::firstButton);
    connect(previous, &QPushButton::clicked, this, &NumberRange::previousButton);
    connect(next, &QPushButton::clicked, this, &NumberRange::nextButton);
    connect(last, &QPushButton::clicked, this, &NumberRange::lastButton);
    connect(m_edit, &QLineEdit::editingFinished, this, &NumberRange::updateEdit);
    connect(m_edit, &QLineEdit::returnPressed, this, &NumberRange::enterPressed);
    // Fills in the first placeholder, "1 / 256"; nobody can be connected yet to hear the signal.
    updateEdit();
}

void NumberRange::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    // A value of 5 in a new range of 1 to 3 becomes 3. In an empty range of 1 to 0 the inner step
    // gives 0 and the outer one lifts it to 1.
    m_value = std::max(m_minimum, std::min(m_value, m_maximum));
    showPlaceholder();
}

void NumberRange::setValue(int value)
{
    m_value = value;
    updateEdit();
}

void NumberRange::firstButton()
{
    m_value = m_minimum;
    updateEdit();
}

void NumberRange::previousButton()
{
    // At the minimum the value stays put, but the refresh still emits it.
    m_value = std::max(m_value - 1, m_minimum);
    updateEdit();
}

void NumberRange::nextButton()
{
    m_value = std::min(m_maximum, m_value + 1);
    updateEdit();
}

void NumberRange::lastButton()
{
    m_value = m_maximum;
    updateEdit();
}

void NumberRange::updateEdit()
{
    if (m_edit && !m_edit->text().isEmpty()) {
        // Not a number counts as 0, which no item has: nothing changes.
        const int number = m_edit->text().toInt(nullptr, 10);
        // Emptied before the signal goes out: a slot that calls setValue would otherwise have the
        // same text parsed again and its own value overwritten.
        m_edit->clear();
        if (number == 0) {
            return;
        }
        // With a range of 1 to 256, a typed 300 becomes 256 and -5 becomes 1.
        m_value = std::max(m_minimum, std::min(number, m_maximum));
    }
    showPlaceholder();
    emit currentValueChanged(m_value);
}

void NumberRange::enterPressed()
{
    if (m_edit) {
        // Only gives up the focus; the typed number is applied by updateEdit through
        // editingFinished.
        m_edit->clearFocus();
    }
}

void NumberRange::showPlaceholder()
{
    if (m_edit) {
        m_edit->setPlaceholderText(QStringLiteral("%1 / %2").arg(m_value).arg(m_maximum));
    }
}
