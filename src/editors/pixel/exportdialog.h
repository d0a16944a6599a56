#pragma once

#include "widgets/dialogbase.h"

#include <QPointer>

class QCheckBox;
class QFileDialog;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TileSet;

namespace TileEditor {

// Asks where to export a tile set's tiles, which of them (numbers counted from 1) and whether
// block files get each tile rotated. The file of the last export is offered again.
class ExportDialog : public DialogBase
{
    Q_OBJECT
    Q_MOC_INCLUDE("model/tileset.h")

public:
    explicit ExportDialog(QWidget* parent);

    bool validate() override;

public slots:
    // Offers the whole of a live tile set with at least one tile; otherwise does not open.
    void open(const QPointer<TileSet>& tileSet);

signals:
    // first and last count from 1; rotate is only meant for block (".bin") files.
    void accepted(const QString& name, int first, int last, bool rotate);

private slots:
    void startBlockUpdated(int value);
    void endBlockUpdated(int value);
    void fileAccepted();

private:
    QPointer<TileSet> m_tileSet;
    QPointer<QFileDialog> m_fileDialog;
    QPointer<QLineEdit> m_file;
    QPointer<QPushButton> m_browse;
    QPointer<QSpinBox> m_start;
    QPointer<QSpinBox> m_end;
    QPointer<QCheckBox> m_rotate;
};

} // namespace TileEditor
