#pragma once

#include <QDate>
#include <QMetaType>
#include <QString>

#include <optional>

class QByteArray;

// The release feed and the rules that decide whether a check is due and which release to offer.
namespace Update {

// One tool's entry of the feed; every field is text as the feed gives it.
struct Release
{
    QString latest;
    QString channel;
    // ISO date, yyyy-MM-dd.
    QString released;
    QString notesUrl;
    QString downloadsUrl;

    friend bool operator==(const Release& a, const Release& b)
    {
        return a.latest == b.latest && a.channel == b.channel && a.released == b.released &&
               a.notesUrl == b.notesUrl && a.downloadsUrl == b.downloadsUrl;
    }
    friend bool operator!=(const Release& a, const Release& b) { return !(a == b); }
};

// The entry named `toolKey` (case-sensitive) below "tools"; nothing when there is none. Bytes
// that are no JSON object read as an empty feed; a missing or non-string field reads as "".
std::optional<Release> parseFeed(const QByteArray& feed, const QString& toolKey);

// The release when it should be offered to the running build: a new version that is not
// skipped, on the build's channel or "stable", released on a valid date after the build date,
// and no lower in its numbers than the running version when both are dotted numbers.
std::optional<Release> pickUpdate(const QString& runningVersion, const QString& buildDate,
                                  const QString& runningChannel, const Release& release,
                                  const QString& skippedVersion);

// Whether the start-up check should ask now. `lastCheck` is the ISO date of the last answered
// check; empty or malformed means never. `interval` is "daily", "weekly" or "monthly"; any
// other text counts as weekly.
bool isCheckDue(bool enabled, const QString& interval, const QString& lastCheck,
                const QDate& today);

} // namespace Update

Q_DECLARE_METATYPE(Update::Release)
