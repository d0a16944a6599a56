#include "app/buildinfo.h"

namespace BuildInfo {

namespace {
// We run no server of our own: the addresses stay under the reserved ".invalid" domain, so no
// request can reach someone else's host.
constexpr char domain[] = "brimlark.invalid";
} // namespace

QString productName()
{
    return QStringLiteral("Brimlark");
}

QString version()
{
    return QStringLiteral("0.7.0.0");
}

QString buildDate()
{
    return QStringLiteral("2026-10-15");
}

QString organisationName()
{
    return QStringLiteral("Quenderly");
}

QString organisationDomain()
{
    return QString::fromLatin1(domain);
}

QString webAddress()
{
    return QStringLiteral("https://%1").arg(QLatin1String(domain));
}

QString updateFeedAddress()
{
    return QStringLiteral("https://updates.%1/versions.json").arg(QLatin1String(domain));
}

QString channelFromVersion(const QString& version)
{
    const qsizetype dash = version.indexOf(QLatin1Char('-'));
    if (dash < 0) {
        return QStringLiteral("stable");
    }
    const QString suffix = version.mid(dash + 1);
    for (const char* word : {"alpha", "beta", "rc"}) {
        if (suffix.startsWith(QLatin1String(word))) {
            return QString::fromLatin1(word);
        }
    }
    return QStringLiteral("stable");
}

QString channel()
{
    return channelFromVersion(version());
}

QString fullVersion()
{
    return QStringLiteral("%1 v%2 [%3]").arg(productName(), version(), buildDate());
}

} // namespace BuildInfo
