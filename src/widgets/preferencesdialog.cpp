/*
 * Shows preference pages chosen from a list and converts them to and from one JSON document.
 * addPage enters a page in three places: the list for its title, the stack for display and the map
 * for its JSON name. Saving and loading walk the map, while changePage goes from the list's title
 * to the stack. Showing the dialog takes a snapshot through toJson, and reject feeds it back
 * through fromJson.
 */
#include "widgets/preferencesdialog.h"

#include <QHBoxLayout>
#include <QJsonObject>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

PreferencesDialog::PreferencesDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Preferences"));
    setModal(true);

    m_pageList.setSelectionMode(QAbstractItemView::SingleSelection);
    m_pageList.setIconSize(QSize(24, 24));
    m_pageList.setResizeMode(QListView::Adjust);
    // As wide as the page titles, not the list's generic 256 pixels.
    m_pageList.setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    auto* row = new QHBoxLayout;
    row->setSpacing(5);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(&m_pageList, 0, Qt::AlignLeft);
    m_pageStack.setContentsMargins(0, 0, 0, 0);
    row->addWidget(&m_pageStack, 100000);
    layout->addLayout(row);
    layout->addWidget(&m_buttons);

    // Pages are added before changePage is connected; the stack shows its first page by itself,
    // matching row 0 of the list.
    addPage(QStringLiteral("general"), &m_general);
    addPage(QStringLiteral("mapEditor"), &m_mapEditor);

    m_buttons.addButton(tr("Save"), QDialogButtonBox::AcceptRole);
    m_buttons.addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    connect(&m_buttons, &QDialogButtonBox::accepted, this, &PreferencesDialog::accept);
    connect(&m_buttons, &QDialogButtonBox::rejected, this, &PreferencesDialog::reject);
    connect(&m_pageList, &QListWidget::itemSelectionChanged, this, &PreferencesDialog::changePage);

    resize(800, 400);
}

void PreferencesDialog::addPage(const QString& name, BasePreferencesPage* page)
{
    // The title must be set by now and be unique, because changePage finds the page by comparing
    // it with the list entry's text.
    m_pageList.addItem(new QListWidgetItem(page->windowIcon(), page->windowTitle()));
    // The stack becomes the page's parent. The pages are members declared after the stack, so they
    // are destroyed first and it never deletes them.
    m_pageStack.addWidget(page);
    // The name is the key in the JSON document; under a new name, values stored earlier would no
    // longer be found.
    m_pages.insert(name, page);
    m_pageList.setCurrentRow(0);
}

QJsonDocument PreferencesDialog::toJson() const
{
    QJsonObject object;
    for (auto it = m_pages.cbegin(); it != m_pages.cend(); ++it) {
        if (it.value())
            object.insert(it.key(), it.value()->save());
    }
    return QJsonDocument(object);
}

void PreferencesDialog::fromJson(const QJsonDocument& document)
{
    if (document.isNull() || document.isEmpty())
        return;
    const QJsonObject object = document.object();
    for (auto it = m_pages.cbegin(); it != m_pages.cend(); ++it) {
        if (it.value())
            it.value()->load(object.value(it.key()).toObject());
    }
}

void PreferencesDialog::changePage()
{
    // An emptied selection (a control-click) leaves the current page in place.
    const QList<QListWidgetItem*> selected = m_pageList.selectedItems();
    if (selected.isEmpty())
        return;
    const QString title = selected.first()->text();
    for (const QPointer<BasePreferencesPage>& page : std::as_const(m_pages)) {
        if (page && page->windowTitle() == title) {
            m_pageStack.setCurrentWidget(page);
            return;
        }
    }
}

void PreferencesDialog::showEvent(QShowEvent* event)
{
    // Un-minimising shows the window again spontaneously: that is not a new round of edits.
    if (!event->spontaneous())
        m_saved = toJson();
    QDialog::showEvent(event);
}

// Escape and the window's close button also end here, since QDialog sends both through reject, so
// they undo the edits just as "Cancel" does.
void PreferencesDialog::reject()
{
    // The update check may record these while the dialog is open; they are not edits to undo.
    const QString skippedVersion = m_general.skippedVersion();
    const QString lastUpdateCheck = m_general.lastUpdateCheck();
    // Reloads every page, including the two values read above, which is why they are put back
    // afterwards. Without a snapshot the document is null and the pages stay as they are.
    fromJson(m_saved);
    m_general.setSkippedVersion(skippedVersion);
    m_general.setLastUpdateCheck(lastUpdateCheck);
    // A further reject without a new showing then restores nothing.
    m_saved = QJsonDocument();
    QDialog::reject();
}
