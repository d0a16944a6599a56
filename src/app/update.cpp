#include "app/update.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace Update {

namespace {

QString text(const QJsonObject& entry, const char* key)
{
    // A number or a list where text belongs reads as empty, like a missing key.
    return entry.value(QLatin1String(key)).toString();
}

// Only the strict yyyy-MM-dd form counts; "9" or "2026-1-5" are no dates.
QDate isoDate(const QString& text)
{
    static const QRegularExpression form(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{4}-[0-9]{2}-[0-9]{2}")));
    if (!form.match(text).hasMatch()) {
        return {};
    }
    return QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
}

// The numbers of "1.2.3" or "1.2.3-beta2"; nothing when the version has another form.
std::optional<QStringList> versionNumbers(const QString& version)
{
    static const QRegularExpression form(
        QRegularExpression::anchoredPattern(QStringLiteral("([0-9]+(?:\\.[0-9]+)*)(?:-.*)?")),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = form.match(version);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    QStringList numbers = match.captured(1).split(QLatin1Char('.'));
    for (QString& number : numbers) {
        // Compared as digit strings, so no number is too long to compare.
        while (number.size() > 1 && number.startsWith(QLatin1Char('0'))) {
            number.remove(0, 1);
        }
    }
    return numbers;
}

// <0, 0 or >0 as `a` is lower than, equal to or higher than `b`; missing parts count as 0.
int compareNumbers(const QStringList& a, const QStringList& b)
{
    const QString zero = QStringLiteral("0");
    for (qsizetype i = 0; i < qMax(a.size(), b.size()); ++i) {
        const QString& x = i < a.size() ? a.at(i) : zero;
        const QString& y = i < b.size() ? b.at(i) : zero;
        if (x.size() != y.size()) {
            return x.size() < y.size() ? -1 : 1;
        }
        if (const int order = x.compare(y); order != 0) {
            return order;
        }
    }
    return 0;
}

bool isDowngrade(const QString& runningVersion, const QString& latest)
{
    const std::optional<QStringList> running = versionNumbers(runningVersion);
    const std::optional<QStringList> offered = versionNumbers(latest);
    return running && offered && compareNumbers(*offered, *running) < 0;
}

} // namespace

std::optional<Release> parseFeed(const QByteArray& feed, const QString& toolKey)
{
    const QJsonObject tools = QJsonDocument::fromJson(feed).object().value("tools").toObject();
    const auto found = tools.constFind(toolKey);
    if (found == tools.constEnd()) {
        return std::nullopt;
    }
    const QJsonObject entry = found->toObject();
    return Release{text(entry, "latest"), text(entry, "channel"), text(entry, "released"),
                   text(entry, "notes_url"), text(entry, "downloads_url")};
}

std::optional<Release> pickUpdate(const QString& runningVersion, const QString& buildDate,
                                  const QString& runningChannel, const Release& release,
                                  const QString& skippedVersion)
{
    if (release.latest.isEmpty() || release.latest == runningVersion) {
        return std::nullopt;
    }
    if (!skippedVersion.isEmpty() && release.latest == skippedVersion) {
        return std::nullopt;
    }
    if (release.channel != runningChannel && release.channel != QLatin1String("stable")) {
        return std::nullopt;
    }
    // Compared as dates: as text, "9" or "z" would sort after any real date.
    const QDate released = isoDate(release.released);
    const QDate built = isoDate(buildDate);
    if (!released.isValid() || !built.isValid() || released <= built) {
        return std::nullopt;
    }
    if (isDowngrade(runningVersion, release.latest)) {
        return std::nullopt;
    }
    return release;
}

bool isCheckDue(bool enabled, const QString& interval, const QString& lastCheck, const QDate& today)
{
    if (!enabled) {
        return false;
    }
    const QDate last = isoDate(lastCheck);
    if (!last.isValid()) {
        return true;
    }
    const qint64 days = last.daysTo(today);
    if (interval == QLatin1String("daily")) {
        return days >= 1;
    }
    if (interval == QLatin1String("monthly")) {
        return days >= 28;
    }
    return days >= 7;
}

} // namespace Update
