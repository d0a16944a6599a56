#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkReply;

namespace Update {

// Fetches the release feed over HTTPS, one request at a time. Certificates are always verified
// and the toolkit's redirect policy holds, so a redirect never leaves https.
class UpdateChecker : public QObject
{
    Q_OBJECT

public:
    // A longer body is cut off and the fetch fails.
    static constexpr qint64 maxFeedSize = 64 * 1024;

    explicit UpdateChecker(QObject* parent);
    // A pending fetch ends without a word.
    ~UpdateChecker() override;

    // Process-wide: checkers built afterwards fetch from `url`; an empty url gives the built-in
    // feed address back. Lets tests point the start-up check at a server of their own.
    static void setDefaultFeedUrl(const QUrl& url);
    static QUrl defaultFeedUrl();

    QUrl feedUrl() const { return m_feedUrl; }
    // Milliseconds without data (also while connecting) before a fetch fails.
    int transferTimeout() const { return m_transferTimeout; }
    void setTransferTimeout(int milliseconds) { m_transferTimeout = milliseconds; }
    bool isPending() const { return !m_reply.isNull(); }

    // Starts a fetch; a pending one is dropped first and never reports. An address that is no
    // https URL with a host, or whose host lies under ".invalid", fails at once, without a
    // request.
    void check();

signals:
    void fetched(QByteArray feed);
    void failed(QString error);

private:
    void onReadyRead();
    void onFinished();
    // Disconnects the pending reply before aborting it, so it reports nothing.
    void cutOff();
    // Reads what has arrived; false (after cutting the reply off) when the body is too long.
    bool takeBody();

    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_reply;
    QUrl m_feedUrl;
    int m_transferTimeout = 5000;
    QByteArray m_body;
};

} // namespace Update
