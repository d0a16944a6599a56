#pragma once

#include "widgets/dialogbase.h"

#include <QPointer>
#include <QSize>

class QButtonGroup;
class QLabel;
class QSpinBox;

// Asks for a map's new size in cells and the anchor that places the old content in it. The
// owner fills it with setSize, opens it and reads size() and anchor() after QDialog::accepted.
// The anchor chosen last survives between showings (the centre at first).
class ResizeMapDialog : public DialogBase
{
    Q_OBJECT

public:
    explicit ResizeMapDialog(QWidget* parent);

    // The map's current size: shown beside the spin boxes and put into them.
    void setSize(QSize size);
    QSize size() const;
    Qt::Alignment anchor() const { return Qt::Alignment(m_anchor); }
    // Refuses only a size the project file could not store.
    bool validate() override;

public slots:
    // `id` is a button id of the anchor grid: the alignment flags of that position.
    void setAnchor(int id);

private:
    QPointer<QLabel> m_currentWidth;
    QPointer<QLabel> m_currentHeight;
    QPointer<QSpinBox> m_width;
    QPointer<QSpinBox> m_height;
    QPointer<QButtonGroup> m_anchors;
    int m_anchor = Qt::AlignCenter;
};
