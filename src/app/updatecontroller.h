#pragma once

#include "app/update.h"
#include "app/updatechecker.h"

#include <QObject>
#include <QPointer>

#include <functional>

class GeneralPage;

// Runs the update checks and reports each outcome with the origin of the latest request. The
// date of every answered check and a skipped version go to the general preferences page, and
// are written through the owner's save function.
class UpdateController : public QObject
{
    Q_OBJECT

public:
    enum Origin { Startup = 0, Menu = 1, About = 2 };
    Q_ENUM(Origin)

    UpdateController(GeneralPage* page, std::function<void()> savePreferences, QObject* parent);

    // Replaces a pending check; the outcome carries this origin.
    void check(Origin origin);
    // Asks only when the preferences say a check is due.
    void checkOnStartup();

public slots:
    void skipVersion(QString version);

signals:
    void updateAvailable(Update::Release release, UpdateController::Origin origin);
    void upToDate(UpdateController::Origin origin);
    void checkFailed(QString error, UpdateController::Origin origin);

private:
    void onFetched(const QByteArray& feed);
    void save();

    QPointer<GeneralPage> m_page;
    std::function<void()> m_savePreferences;
    Update::UpdateChecker m_checker;
    Origin m_origin = Startup;
};
