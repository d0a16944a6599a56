#pragma once

#include "editors/map/spriteproperties.h"
#include "model/map.h"
#include "widgets/popover.h"

#include <QPointer>

#include <functional>

namespace MapEditor {

// The placed-sprite form in a speech bubble beside its sprite. Escape or a press outside it
// hides it, unless the keep-open test answers true for the press's global position.
class SpritePropertiesPopover : public Popover
{
    Q_OBJECT

public:
    using KeepOpenTest = std::function<bool(const QPoint& globalPosition)>;

    explicit SpritePropertiesPopover(QWidget* parent = nullptr);
    ~SpritePropertiesPopover() override;

    SpriteProperties* form() const { return m_form; }
    void setKeepOpenTest(KeepOpenTest test) { m_keepOpen = std::move(test); }
    // Anchors in global coordinates: the middles of the sprite's right and left edges. Opens to
    // the right unless that crosses the screen's right edge, and stays on the screen.
    void showAt(const Map::PlacedSprite& sprite, const QPoint& rightAnchor,
                const QPoint& leftAnchor);

signals:
    void spriteEdited(Map::PlacedSprite sprite);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<SpriteProperties> m_form;
    KeepOpenTest m_keepOpen;
    bool m_filtering = false;
};

} // namespace MapEditor
