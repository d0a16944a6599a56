/*
 * Builds the form for the map editor's grid and zoom settings and converts it to and from JSON.
 * Check boxes and spin boxes hold their own values, but the two colours live in members, and the
 * buttons merely display them as icons. A button press opens the shared colour dialog, whose
 * acceptance runs the matching colour setter; load() uses the same setters, so member and icon
 * change together.
 */
#include "widgets/mapeditorpage.h"

#include "widgets/sectionheader.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFormLayout>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>

namespace {
const QString checkerBoardKey = QStringLiteral("checkerBoard");
const QString colour1Key = QStringLiteral("gridColour1");
const QString colour2Key = QStringLiteral("gridColour2");
const QString overlayKey = QStringLiteral("overlayGrid");
const QString gridSizeKey = QStringLiteral("gridSize");
const QString zoomKey = QStringLiteral("defaultZoom");
const QSize swatchSize(48, 16);

// A colour name that parses, or the colour as it was: no colour name must not load as black.
QColor colourFrom(const QJsonValue& value, const QColor& current)
{
    // A missing or non-string value turns into the current colour's own name. A string that names
    // no colour, such as "nosuch", fails the check below and leaves the current colour.
    const QString name = value.toString(current.name());
    return QColor::isValidColorName(name) ? QColor(name) : current;
}
} // namespace

MapEditorPage::MapEditorPage(QWidget* parent)
    : BasePreferencesPage(tr("Map Editor"), parent)
{
    // The row labels carry the texts; boxes and buttons have none of their own.
    m_checkerBoard = new QCheckBox;
    m_colourButton1 = new QPushButton;
    m_colourButton2 = new QPushButton;
    m_overlayGrid = new QCheckBox;
    m_gridSize = new QSpinBox;
    m_defaultZoom = new QSpinBox;
    m_colourDialog = new QColorDialog(this);
    m_colourDialog->setModal(true);

    QFormLayout* form = createForm();
    form->addRow(new SectionHeader(tr("Map Editor")));
    form->addRow(tr("Render checker board beneath maps"), m_checkerBoard);
    form->addRow(tr("Grid colour"), m_colourButton1);
    form->addRow(tr("Alternate colour"), m_colourButton2);
    form->addRow(tr("Enable grid line overlay"), m_overlayGrid);
    form->addRow(tr("Grid size (in pixels)"), m_gridSize);
    form->addRow(tr("Default magnification"), m_defaultZoom);

    m_checkerBoard->setChecked(true);
    m_overlayGrid->setChecked(true);
    m_gridSize->setRange(8, 256);
    // The step applies to the arrows and keys, not to typed numbers: 12 can be entered although
    // the steps go 8, 16, 24.
    m_gridSize->setSingleStep(8);
    m_gridSize->setValue(8);
    m_defaultZoom->setRange(1, 8);
    m_defaultZoom->setSingleStep(1);
    m_defaultZoom->setValue(4);
    // Without this the icons would be scaled down to the style's default icon size.
    for (QPushButton* button : {m_colourButton1.data(), m_colourButton2.data()})
        button->setIconSize(swatchSize);
    m_colourButton1->setIcon(swatch(m_colour1));
    m_colourButton2->setIcon(swatch(m_colour2));
    connect(m_colourButton1, &QPushButton::pressed, this, [this] { showColourPicker(1); });
    connect(m_colourButton2, &QPushButton::pressed, this, [this] { showColourPicker(2); });
}

bool MapEditorPage::checkerBoard() const
{
    return m_checkerBoard ? m_checkerBoard->isChecked() : true;
}

bool MapEditorPage::overlayGrid() const
{
    return m_overlayGrid ? m_overlayGrid->isChecked() : true;
}

int MapEditorPage::gridSize() const
{
    // The fallback repeats the constructor's default; the two have to be changed together, as for
    // the other getters here.
    return m_gridSize ? m_gridSize->value() : 8;
}

int MapEditorPage::defaultZoom() const
{
    return m_defaultZoom ? m_defaultZoom->value() : 4;
}

// The member is set even when the button is gone, since save() and the colour picker read the
// member and not the icon.
void MapEditorPage::setFirstGridColour(QColor colour)
{
    m_colour1 = colour;
    if (m_colourButton1)
        m_colourButton1->setIcon(swatch(colour));
}

void MapEditorPage::setSecondGridColour(QColor colour)
{
    m_colour2 = colour;
    if (m_colourButton2)
        m_colourButton2->setIcon(swatch(colour));
}

void MapEditorPage::showColourPicker(int index)
{
    if (!m_colourDialog)
        return;
    // One dialog serves both buttons: only the latest request may receive its answer.
    disconnect(m_pickConnection);
    // The old connection is dropped before this choice. Otherwise, cancelling a pick for button 1
    // and then accepting one for button 2 would change both colours. On the first call the
    // connection is still empty and disconnect does nothing.
    if (index == 1) {
        // Set before opening, so the dialog starts from the colour in use.
        m_colourDialog->setCurrentColor(m_colour1);
        m_pickConnection = connect(m_colourDialog, &QColorDialog::accepted, this, [this] {
            if (m_colourDialog)
                setFirstGridColour(m_colourDialog->selectedColor());
        });
    } else if (index == 2) {
        m_colourDialog->setCurrentColor(m_colour2);
        m_pickConnection = connect(m_colourDialog, &QColorDialog::accepted, this, [this] {
            if (m_colourDialog)
                setSecondGridColour(m_colourDialog->selectedColor());
        });
    } else {
        // Any other index opens nothing, though an earlier pick has by now lost its connection.
        return;
    }
    // open() returns at once; the colour is stored later by the connection made above, and a
    // cancelled dialog changes nothing.
    m_colourDialog->open();
}

QIcon MapEditorPage::swatch(const QColor& colour) const
{
    QPixmap pixmap(swatchSize);
    pixmap.fill(colour);
    QPainter painter(&pixmap);
    painter.setPen(palette().color(QPalette::Mid));
    // A one-pixel outline covers one pixel more than the given width and height, so 47 and 15 keep
    // the frame inside the 48 × 16 pixmap.
    painter.drawRect(0, 0, swatchSize.width() - 1, swatchSize.height() - 1);
    // Painting must end before the pixmap is copied into the icon.
    painter.end();
    return QIcon(pixmap);
}

QJsonObject MapEditorPage::save() const
{
    QJsonObject object;
    object.insert(checkerBoardKey, checkerBoard());
    // name() writes "#rrggbb" without alpha: the default 64, 64, 64 is stored as "#404040".
    object.insert(colour1Key, m_colour1.name());
    object.insert(colour2Key, m_colour2.name());
    object.insert(overlayKey, overlayGrid());
    object.insert(gridSizeKey, gridSize());
    object.insert(zoomKey, defaultZoom());
    return object;
}

void MapEditorPage::load(const QJsonObject& object)
{
    // Each fallback is the value now shown, so an object holding some of the keys changes just
    // those settings.
    if (m_checkerBoard)
        m_checkerBoard->setChecked(object.value(checkerBoardKey).toBool(checkerBoard()));
    if (m_overlayGrid)
        m_overlayGrid->setChecked(object.value(overlayKey).toBool(overlayGrid()));
    // The spin boxes clamp to their ranges but keep values between the steps.
    if (m_gridSize)
        m_gridSize->setValue(object.value(gridSizeKey).toInt(gridSize()));
    // A stored 20 is clamped to 8, and a value that is not a whole number keeps the current zoom.
    if (m_defaultZoom)
        m_defaultZoom->setValue(object.value(zoomKey).toInt(defaultZoom()));
    // Going through the setters redraws the button icons along with the members.
    setFirstGridColour(colourFrom(object.value(colour1Key), m_colour1));
    setSecondGridColour(colourFrom(object.value(colour2Key), m_colour2));
}
