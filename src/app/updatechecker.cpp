/*
 * Downloads a small document over https into memory and hands it on through one signal, or reports
 * an error text through another. check() validates the address and starts the request,
 * onReadyRead() and onFinished() collect bytes through takeBody(), and each way out runs cutOff()
 * before it emits. m_reply and m_body describe the one pending request, so cutOff() resets them
 * together.
 */
#include "app/updatechecker.h"

#include "app/buildinfo.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace Update {

namespace {

// A function-local static is built on first use, so the override exists however early
// setDefaultFeedUrl() is called.
QUrl& feedUrlOverride()
{
    static QUrl url;
    return url;
}

QString tooLarge()
{
    return UpdateChecker::tr("The update feed is larger than %1 KiB")
        .arg(UpdateChecker::maxFeedSize / 1024);
}

bool isFetchable(const QUrl& url)
{
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

// A name under ".invalid" never resolves: asking the name server for it would only send a
// query off the machine.
bool isReserved(const QUrl& url)
{
    // The leading dot in the suffix test keeps ordinary names out: "feed.invalid" matches,
    // "notinvalid" does not. The last form covers a fully qualified name with its closing dot.
    const QString host = url.host().toLower();
    return host == QLatin1String("invalid") || host.endsWith(QLatin1String(".invalid")) ||
           host.endsWith(QLatin1String(".invalid."));
}

} // namespace

UpdateChecker::UpdateChecker(QObject* parent)
    : QObject(parent)
    , m_feedUrl(defaultFeedUrl())
{}

UpdateChecker::~UpdateChecker()
{
    // Before the network manager goes, which would otherwise finish the reply during teardown.
    cutOff();
}

void UpdateChecker::setDefaultFeedUrl(const QUrl& url)
{
    feedUrlOverride() = url;
}

QUrl UpdateChecker::defaultFeedUrl()
{
    const QUrl& url = feedUrlOverride();
    return url.isEmpty() ? QUrl(BuildInfo::updateFeedAddress(), QUrl::TolerantMode) : url;
}

void UpdateChecker::check()
{
    // Runs before the address tests, so a pending fetch is dropped even when the new one fails at
    // once. Those failures are emitted before check() returns, so listeners must be connected by
    // then.
    cutOff();
    if (!isFetchable(m_feedUrl)) {
        emit failed(tr("The update feed address is not an https address"));
        return;
    }
    if (isReserved(m_feedUrl)) {
        emit failed(tr("No update server is set up"));
        return;
    }
    QNetworkRequest request(m_feedUrl);
    request.setHeader(
        QNetworkRequest::UserAgentHeader,
        QStringLiteral("Brimlark/%1 (+%2)").arg(BuildInfo::version(), BuildInfo::webAddress()));
    request.setTransferTimeout(m_transferTimeout);
    m_reply = m_network.get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &UpdateChecker::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &UpdateChecker::onFinished);
}

void UpdateChecker::onReadyRead()
{
    if (!takeBody()) {
        emit failed(tooLarge());
    }
}

void UpdateChecker::onFinished()
{
    QNetworkReply* reply = m_reply;
    // Work only on the reply that is still current; after cutOff() m_reply is null or belongs to a
    // newer request.
    if (!reply || reply != sender()) {
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        const QString error = reply->errorString();
        cutOff();
        emit failed(error);
        return;
    }
    // Picks up bytes that arrived since the last readyRead, which also enforces the limit on the
    // final piece.
    if (!takeBody()) {
        emit failed(tooLarge());
        return;
    }
    // Copied first because cutOff() clears m_body. Emitting last lets a slot call check() again
    // without its new request being cut off here.
    const QByteArray body = m_body;
    cutOff();
    emit fetched(body);
}

void UpdateChecker::cutOff()
{
    m_body.clear();
    QNetworkReply* reply = m_reply;
    // Cleared before abort(), which can emit finished() synchronously; with the signals
    // disconnected too, nothing re-enters this object.
    m_reply = nullptr;
    if (!reply) {
        return;
    }
    disconnect(reply, nullptr, this, nullptr);
    if (reply->isRunning()) {
        reply->abort();
    }
    // Deletion is deferred because this can run inside one of the reply's own signals.
    reply->deleteLater();
}

bool UpdateChecker::takeBody()
{
    // One byte past the limit is enough to know the body is too long.
    m_body += m_reply->read(maxFeedSize + 1 - m_body.size());
    // With 65000 bytes held, the read above takes at most 537 more; a total of 65537 proves the
    // excess, while exactly 65536 is accepted.
    if (m_body.size() > maxFeedSize) {
        cutOff();
        return false;
    }
    return true;
}

} // namespace Update
