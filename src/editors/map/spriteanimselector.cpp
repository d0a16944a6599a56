/*
 * Shows the animations and the single sprites of the bank chosen in a combo box and reports which
 * one the user picks. A change of bank, or a signal from an offered bank about its animations or
 * count, runs refreshAnimations, which ends in refreshSprites; a changed image redraws one icon
 * only. In the other direction, chooseAnimation and chooseSprite each clear the current item of
 * the other list and then emit their signal. Box entries and m_banks share their indices, so the
 * two must be rebuilt together.
 */
#include "editors/map/spriteanimselector.h"

#include "editors/pixel/animationlistwidget.h"
#include "model/spriteanim.h"
#include "model/spritebank.h"

#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The bank must not be null: refreshSprites calls this only after testing it, and refreshSprite
// passes on the bank that sent the signal.
QIcon spriteIcon(const SpriteBank* bank, int index)
{
    return QIcon(QPixmap::fromImage(bank->render(index, 0, false, false, false)));
}

} // namespace

SpriteAnimSelector::SpriteAnimSelector(QWidget* parent)
    : QWidget(parent)
{
    m_bankBox = new QComboBox(this);
    m_bankBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_animationsLabel = new QLabel(tr("Animations"), this);
    m_animationList = new AnimationEditor::AnimationListWidget(0, this);
    m_message = new QLabel(this);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    m_spritesLabel = new QLabel(tr("Sprites"), this);
    m_spriteList = new QListWidget(this);
    m_spriteList->setObjectName(QStringLiteral("sprites"));
    m_spriteList->setViewMode(QListView::IconMode);
    m_spriteList->setIconSize(QSize(32, 32));
    m_spriteList->setResizeMode(QListView::Adjust);
    m_spriteList->setMovement(QListView::Static);

    setContentsMargins(0, 0, 0, 0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->setSizeConstraint(QLayout::SetMaximumSize);
    layout->addWidget(m_bankBox);
    layout->addWidget(m_animationsLabel);
    layout->addWidget(m_animationList, 1);
    layout->addWidget(m_message);
    layout->addWidget(m_spritesLabel);
    layout->addWidget(m_spriteList, 1);

    connect(m_bankBox, &QComboBox::currentIndexChanged, this,
            &SpriteAnimSelector::refreshAnimations);
    connect(m_animationList, &AnimationEditor::AnimationListWidget::selectedItemChanged, this,
            &SpriteAnimSelector::chooseAnimation);
    connect(m_spriteList, &QListWidget::currentRowChanged, this, &SpriteAnimSelector::chooseSprite);
}

void SpriteAnimSelector::setSpriteBanks(QList<QPointer<SpriteBank>> banks)
{
    // Drops the connections to the old banks, including the lambda, whose context object is this.
    // Without it, a bank offered again would be connected twice and a dropped one would go on
    // triggering refreshes.
    for (const QPointer<SpriteBank>& bank : std::as_const(m_banks)) {
        if (bank)
            disconnect(bank, nullptr, this, nullptr);
    }
    m_banks = std::move(banks);
    if (!m_bankBox)
        return;

    // Has to be read before clear(), which empties the current text.
    const QString chosen = m_bankBox->currentText();
    // Clearing, adding and selecting would each change the index and refresh the lists while the
    // box is half filled; the single call at the end replaces those.
    const QSignalBlocker blocker(m_bankBox);
    m_bankBox->clear();
    for (const QPointer<SpriteBank>& bank : std::as_const(m_banks)) {
        // A bank that is gone still gets an entry, with an empty name, so that box index i keeps
        // meaning m_banks[i].
        m_bankBox->addItem(bank ? bank->name() : QString());
        if (!bank)
            continue;
        SpriteBank* source = bank.data();
        connect(source, &SpriteBank::animationsChanged, this,
                &SpriteAnimSelector::refreshAnimations);
        connect(source, &SpriteBank::countChanged, this, &SpriteAnimSelector::refreshAnimations);
        // The signal carries only the sprite index, so the lambda captures its sender. The raw
        // pointer cannot outlive the bank here, because the connection ends with its sender.
        connect(source, &SpriteBank::imageChanged, this,
                [this, source](int index) { refreshSprite(source, index); });
        connect(source, &SpriteBank::restored, this, &SpriteAnimSelector::refreshSprites);
    }
    // Of several banks with the same name the first match wins, and an unknown name falls back to
    // the first bank. With no banks the index stays at -1 and currentBank returns null.
    const int match = m_bankBox->findText(chosen, Qt::MatchExactly | Qt::MatchCaseSensitive);
    m_bankBox->setCurrentIndex(match >= 0 ? match : 0);
    refreshAnimations();
}

SpriteBank* SpriteAnimSelector::currentBank() const
{
    if (!m_bankBox)
        return nullptr;
    const int index = m_bankBox->currentIndex();
    return index >= 0 && index < m_banks.size() ? m_banks.at(index).data() : nullptr;
}

void SpriteAnimSelector::refreshAnimations()
{
    QList<Animation*> animations;
    if (SpriteBank* bank = currentBank()) {
        for (const QPointer<SpriteAnim>& animation : bank->animations())
            animations.append(animation.data());
    }
    if (m_animationList) {
        m_animationList->setAnimations(animations);
        m_animationList->setVisible(!animations.isEmpty());
    }
    // The message takes the place of the animation list, so exactly one of the two is shown. The
    // sprite list has its own visibility, since a bank without animations can still offer sprites.
    if (m_message) {
        m_message->setVisible(animations.isEmpty());
        m_message->setText(m_banks.isEmpty() ? tr("No sprite banks")
                                             : tr("No animations in this bank"));
    }
    if (m_animationsLabel)
        m_animationsLabel->setVisible(!m_banks.isEmpty());
    refreshSprites();
}

void SpriteAnimSelector::refreshSprites()
{
    if (!m_spriteList)
        return;
    // The row is taken before clear() and set again only if it still exists: row 5 survives a
    // rebuild with 8 sprites, but with 4 the list is left without a current item. The blocker
    // keeps this from being reported as a choice.
    const int row = m_spriteList->currentRow();
    const QSignalBlocker blocker(m_spriteList);
    m_spriteList->clear();
    SpriteBank* bank = currentBank();
    if (bank) {
        const int count = bank->count();
        // Each item adds itself to the list, which owns it and deletes it on clear(). Adding in
        // index order makes the row equal to the sprite index, as refreshSprite and chooseSprite
        // assume.
        for (int i = 0; i < count; ++i)
            new QListWidgetItem(spriteIcon(bank, i), QString::number(i), m_spriteList);
        if (row >= 0 && row < count)
            m_spriteList->setCurrentRow(row);
    }
    m_spriteList->setVisible(bank);
    if (m_spritesLabel)
        m_spritesLabel->setVisible(bank);
}

void SpriteAnimSelector::refreshSprite(SpriteBank* bank, int index)
{
    // Banks that are not on show can be skipped, because choosing one renders all its icons anew.
    if (!m_spriteList || bank != currentBank())
        return;
    if (QListWidgetItem* item = m_spriteList->item(index))
        item->setIcon(spriteIcon(bank, index));
}

void SpriteAnimSelector::chooseAnimation(Animation* animation)
{
    // The cast also gives null for a null animation, so a cleared selection is not passed on.
    auto* sprite = qobject_cast<SpriteAnim*>(animation);
    if (!sprite)
        return;
    if (m_spriteList) {
        const QSignalBlocker blocker(m_spriteList);
        m_spriteList->setCurrentItem(nullptr);
    }
    emit selectionChanged(QPointer<SpriteAnim>(sprite));
}

void SpriteAnimSelector::chooseSprite(int row)
{
    SpriteBank* bank = currentBank();
    // The row is -1 when the list loses its current item, which is not a choice.
    if (!bank || row < 0)
        return;
    if (m_animationList)
        m_animationList->clearCurrentItem();
    emit spriteChosen(bank->id(), row);
}
