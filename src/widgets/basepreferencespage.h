#pragma once

#include <QJsonObject>
#include <QScrollArea>

// One page of the preferences dialog. Its widgets are the store of the values; the page turns
// them into a JSON object and back. A page lays its form out on widget(), which the scroll
// area resizes with itself.
class BasePreferencesPage : public QScrollArea
{
    Q_OBJECT

public:
    // The title is the text of the page's entry in the dialog's page list.
    BasePreferencesPage(const QString& title, QWidget* parent = nullptr);

    // Every key of the page, always.
    virtual QJsonObject save() const = 0;
    // Keys that are missing or of the wrong type fall back as each page documents.
    virtual void load(const QJsonObject& object) = 0;

protected:
    // The form every page uses: margins 5, 2, 5, 2 and spacing 5 on the inner widget.
    class QFormLayout* createForm();
};
