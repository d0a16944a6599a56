#pragma once

#include "widgets/generalpage.h"
#include "widgets/mapeditorpage.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QJsonDocument>
#include <QListWidget>
#include <QMap>
#include <QPointer>
#include <QStackedWidget>

class BasePreferencesPage;

// The modal "Preferences" window and at the same time the live store of the preferences: the
// pages' widgets hold the current values, which the rest of the program reads through the
// pages' getters. "Save" keeps the edits; "Cancel" brings back what the pages showed when the
// dialog was shown. The dialog never touches a file: the whole set travels as one document.
class PreferencesDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PreferencesDialog(QWidget* parent = nullptr);

    GeneralPage* generalPage() { return &m_general; }
    MapEditorPage* mapEditorPage() { return &m_mapEditor; }

    // One member per page, named by the page name, holding what the page saves.
    QJsonDocument toJson() const;
    // Ignores a null or empty document; otherwise every page loads its member, an empty
    // object when the member is missing or not an object.
    void fromJson(const QJsonDocument& document);

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void changePage();

private:
    void addPage(const QString& name, BasePreferencesPage* page);

    QDialogButtonBox m_buttons;
    QListWidget m_pageList;
    QStackedWidget m_pageStack;
    GeneralPage m_general;
    MapEditorPage m_mapEditor;
    QMap<QString, QPointer<BasePreferencesPage>> m_pages;
    // The preferences as they were when the program last showed the dialog; null at first
    // and after a cancel has restored them.
    QJsonDocument m_saved;
};
