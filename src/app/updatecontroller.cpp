/*
 * Connects the feed download with the release rules and the stored preferences. A check records
 * its origin and starts the download; the answer is dated, saved, parsed and judged, then leaves
 * as one signal with that origin. The page is held weakly, so checks still work after it is gone,
 * without stored values.
 */
#include "app/updatecontroller.h"

#include "app/buildinfo.h"
#include "widgets/generalpage.h"

#include <QDateTime>

namespace {

// Both the stored date and the due test use UTC, so a change of time zone does not shift the
// interval.
QDate todayUtc()
{
    return QDateTime::currentDateTimeUtc().date();
}

} // namespace

UpdateController::UpdateController(GeneralPage* page, std::function<void()> savePreferences,
                                   QObject* parent)
    : QObject(parent)
    , m_page(page)
    , m_savePreferences(std::move(savePreferences))
    , m_checker(this)
{
    // Registered by name so that these types can also travel through queued connections.
    qRegisterMetaType<Update::Release>();
    qRegisterMetaType<UpdateController::Origin>();
    connect(&m_checker, &Update::UpdateChecker::fetched, this, &UpdateController::onFetched);
    connect(&m_checker, &Update::UpdateChecker::failed, this,
            [this](const QString& error) { emit checkFailed(error, m_origin); });
}

void UpdateController::check(Origin origin)
{
    // Set before the download starts, because a bad address makes the checker emit failed() inside
    // check(), and that report already reads m_origin.
    m_origin = origin;
    m_checker.check();
}

void UpdateController::checkOnStartup()
{
    if (!m_page) {
        return;
    }
    if (Update::isCheckDue(m_page->versionCheckEnabled(), m_page->updateInterval(),
                           m_page->lastUpdateCheck(), todayUtc())) {
        check(Startup);
    }
}

void UpdateController::skipVersion(QString version)
{
    if (m_page) {
        m_page->setSkippedVersion(version);
    }
    save();
}

void UpdateController::onFetched(const QByteArray& feed)
{
    // Any completed download counts as answered, even if the feed turns out to be unreadable. A
    // failed one never gets here, so the next start-up can try again.
    if (m_page) {
        m_page->setLastUpdateCheck(todayUtc().toString(Qt::ISODate));
    }
    save();
    const std::optional<Update::Release> release =
        Update::parseFeed(feed, BuildInfo::productName().toLower());
    // An empty text means that no version is skipped.
    const QString skipped = m_page ? m_page->skippedVersion() : QString();
    const std::optional<Update::Release> picked =
        release ? Update::pickUpdate(BuildInfo::version(), BuildInfo::buildDate(),
                                     BuildInfo::channel(), *release, skipped)
                : std::nullopt;
    if (picked) {
        emit updateAvailable(*picked, m_origin);
    } else {
        emit upToDate(m_origin);
    }
}

void UpdateController::save()
{
    if (m_savePreferences) {
        m_savePreferences();
    }
}
