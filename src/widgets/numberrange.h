#pragma once

#include <QPointer>
#include <QWidget>

class QLineEdit;

// Chooses one number of a range with first, previous, next and last buttons around a field
// whose placeholder reads "value / maximum"; a number typed into the field is clamped to the
// range. The field is empty after every refresh.
class NumberRange : public QWidget
{
    Q_OBJECT

public:
    explicit NumberRange(QWidget* parent);

    int value() const { return m_value; }
    // Keeps the value inside the new range, the minimum winning; emits nothing.
    void setRange(int minimum, int maximum);
    // Stores the value as given (owners pass numbers inside the range) and refreshes.
    void setValue(int value);

signals:
    // Sent by every refresh, also when the value stayed the same.
    void currentValueChanged(int value);

private slots:
    void firstButton();
    void previousButton();
    void nextButton();
    void lastButton();
    void updateEdit();
    void enterPressed();

private:
    void showPlaceholder();

    int m_minimum = 1;
    int m_maximum = 256;
    int m_value = 1;
    QPointer<QLineEdit> m_edit;
};
