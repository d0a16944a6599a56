#pragma once

#include <QString>

// The program's identity, fixed at build time. Every name, number and address the program
// gives of itself comes from here.
namespace BuildInfo {

QString productName();
QString version();
// ISO date, year-month-day.
QString buildDate();
QString organisationName();
QString organisationDomain();
// The product's web address, as the update request names it.
QString webAddress();
// The HTTPS address of the release feed.
QString updateFeedAddress();

// "alpha", "beta" or "rc" after the first "-" of the version, else "stable".
QString channelFromVersion(const QString& version);
QString channel();
// "Brimlark v0.7.0.0 [2026-10-15]".
QString fullVersion();

} // namespace BuildInfo
