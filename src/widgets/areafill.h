#pragma once

#include <QColor>
#include <QWidget>

// A plain swatch of one colour. A colour with alpha shows over black, as the palette views
// show a transparent entry.
class AreaFill : public QWidget
{
    Q_OBJECT

public:
    explicit AreaFill(QWidget* parent = nullptr);
    ~AreaFill() override;

    QColor colour() const { return m_colour; }
    void setColour(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_colour;
};
