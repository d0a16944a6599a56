/*
 * Times how the map sprites dock follows its sprite bank when an image is set, when a sprite is
 * added and when the same banks are handed over again. Each test builds a scene of its own and
 * processes events inside the timed part, so that updates and repaints put off until then are
 * counted too.
 */
#include "editors/map/mapspriteswindow.h"

#include "model/palette.h"
#include "model/project.h"
#include "model/spriteanim.h"
#include "model/spritebank.h"

#include <QImage>
#include <QListWidget>
#include <QTest>

namespace {

constexpr int spriteCount = 1024;

// Only the low eight bits of the sum are kept, so seeds 256 apart give the same picture.
QImage pattern(int seed)
{
    QImage image(16, 16, QImage::Format_Indexed8);
    image.setColorTable(QList<QRgb>(256, qRgb(0, 0, 0)));
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
            image.setPixel(x, y, uint((seed + x * y) & 0xff));
    }
    return image;
}

// The map sprites dock showing one bank of 1024 patterned sprites and 8 animations.
struct Scene
{
    // Declared before the dock, and so destroyed after it.
    Project project;
    QPointer<SpriteBank> bank;
    MapSpritesWindow dock{nullptr};

    Scene()
    {
        const QPointer<Palette> palette =
            project.createPalette(CreateAction::StandardNext, QStringLiteral("colours"));
        bank = project.createSpriteBank(Brimlark::EightBit, QStringLiteral("bank"), palette->id());
        // Goes by the bank's own count, so it works whatever number of sprites a new bank starts
        // with.
        while (bank->count() < spriteCount)
            bank->addSprite(false);
        for (int i = 0; i < spriteCount; ++i)
            bank->setImage(i, pattern(i));
        for (int i = 0; i < 8; ++i)
            bank->createAnimation()->setName(QStringLiteral("anim %1").arg(i));
        dock.resize(400, 800);
        dock.show();
        // The dock is already shown, so the events below carry out the first fill and paint before
        // a test starts timing.
        dock.setSpriteBanks({bank});
        QCoreApplication::processEvents();
    }
};

} // namespace

class BenchMapSpritesWindow : public QObject
{
    Q_OBJECT

private slots:
    // Aim: under 1 ms, with the repaint that follows.
    void oneImageChange()
    {
        Scene scene;
        // Confirms one list row per sprite before anything is timed.
        QCOMPARE(scene.dock.findChild<QListWidget*>(QStringLiteral("sprites"))->count(),
                 spriteCount);
        int i = 0;
        QBENCHMARK
        {
            scene.bank->setImage(i % spriteCount, pattern(i));
            QCoreApplication::processEvents();
            ++i;
        }
    }

    // Aim: under 100 ms, with the list's layout and repaint.
    void rebuild()
    {
        // Each pass adds a sprite for good, so the list grows during the run: 1025 rows after the
        // first, 1026 after the second.
        Scene scene;
        QBENCHMARK
        {
            scene.bank->addSprite(true);
            QCoreApplication::processEvents();
        }
    }

    // The list of banks is the one already set, so this gives the cost of a call that brings
    // nothing new.
    void sameBanksAgain()
    {
        Scene scene;
        QBENCHMARK
        {
            scene.dock.setSpriteBanks({scene.bank});
            QCoreApplication::processEvents();
        }
    }
};

QTEST_MAIN(BenchMapSpritesWindow)
#include "bench_mapspriteswindow.moc"
