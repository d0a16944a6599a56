/*
 * Wraps an empty inner widget in a resizable scroll area, which createForm() then gives its
 * layout.
 */
#include "widgets/basepreferencespage.h"

#include "widgets/themediconengine.h"

#include <QFormLayout>

BasePreferencesPage::BasePreferencesPage(const QString& title, QWidget* parent)
    : QScrollArea(parent)
{
    setWindowTitle(title);
    setWindowIcon(themedIcon(QStringLiteral(":/tb-new-file")));
    auto* inner = new QWidget;
    inner->setContentsMargins(0, 0, 0, 0);
    setWidget(inner);
    setAutoFillBackground(false);
    setWidgetResizable(true);
}

QFormLayout* BasePreferencesPage::createForm()
{
    // Constructing it with widget() installs the layout there, so a page can call this only once.
    auto* form = new QFormLayout(widget());
    form->setContentsMargins(5, 2, 5, 2);
    form->setSpacing(5);
    return form;
}
