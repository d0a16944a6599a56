#pragma once

#include "widgets/basepreferencespage.h"

#include <QColor>
#include <QMetaObject>
#include <QPointer>

class QCheckBox;
class QColorDialog;
class QPushButton;
class QSpinBox;

// The "mapEditor" preferences: what a map page gets when it is activated. Loading keeps what
// the widgets show for every missing or mistyped key.
class MapEditorPage : public BasePreferencesPage
{
    Q_OBJECT

public:
    explicit MapEditorPage(QWidget* parent = nullptr);

    bool checkerBoard() const;
    bool overlayGrid() const;
    // In map pixels, 8 to 256.
    int gridSize() const;
    QColor gridColour1() const { return m_colour1; }
    QColor gridColour2() const { return m_colour2; }
    // 1 to 8.
    int defaultZoom() const;

    QJsonObject save() const override;
    void load(const QJsonObject& object) override;

public slots:
    void setFirstGridColour(QColor colour);
    void setSecondGridColour(QColor colour);
    // 1 picks the grid colour, 2 the alternate colour; the page is not blocked meanwhile.
    void showColourPicker(int index);

private:
    // A 48 × 16 patch of the colour framed in the palette's mid colour.
    QIcon swatch(const QColor& colour) const;

    QPointer<QCheckBox> m_checkerBoard;
    QPointer<QPushButton> m_colourButton1;
    QPointer<QPushButton> m_colourButton2;
    QPointer<QCheckBox> m_overlayGrid;
    QPointer<QSpinBox> m_gridSize;
    QPointer<QSpinBox> m_defaultZoom;
    QColor m_colour1{64, 64, 64};
    QColor m_colour2{80, 80, 80};
    QPointer<QColorDialog> m_colourDialog;
    QMetaObject::Connection m_pickConnection;
};
