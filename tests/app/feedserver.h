#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <memory>

// An HTTPS server on 127.0.0.1 that answers every request with one fixed reply, for the update
// check's tests. Its certificate is the fixture below tests/data/tls, for "localhost" and
// 127.0.0.1.
class FeedServer : public QObject
{
public:
    enum Mode { Answer, Silent };

    // Makes the fixture a trusted root of the default configuration, which requests built
    // afterwards take.
    static bool trustFixture()
    {
        const QList<QSslCertificate> certificates = QSslCertificate::fromPath(fixture("crt"));
        if (certificates.size() != 1) {
            return false;
        }
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.addCaCertificate(certificates.constFirst());
        QSslConfiguration::setDefaultConfiguration(configuration);
        return true;
    }

    bool start()
    {
        QFile keyFile(fixture("key"));
        if (!keyFile.open(QIODevice::ReadOnly)) {
            return false;
        }
        const QSslKey key(&keyFile, QSsl::Ec);
        const QList<QSslCertificate> certificates = QSslCertificate::fromPath(fixture("crt"));
        if (key.isNull() || certificates.size() != 1) {
            return false;
        }
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(certificates.constFirst());
        configuration.setPrivateKey(key);
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        m_server.setSslConfiguration(configuration);
        connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, &FeedServer::take);
        return m_server.listen(QHostAddress::LocalHost);
    }

    // By the address the certificate names, so that no name is looked up.
    QUrl url() const
    {
        return QUrl(
            QStringLiteral("https://127.0.0.1:%1/versions.json").arg(m_server.serverPort()));
    }

    void setReply(int status, const QByteArray& body)
    {
        m_status = status;
        m_body = body;
    }
    void setMode(Mode mode) { m_mode = mode; }
    // Sent as the "Location" header when not empty.
    void setLocation(const QByteArray& location) { m_location = location; }

    // The head of every request received, in order.
    QList<QByteArray> requests;

    // The value of the header in the request's head, empty when it has none.
    static QByteArray header(const QByteArray& head, const QByteArray& name)
    {
        for (const QByteArray& line : head.split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower()) {
                return line.mid(colon + 1).trimmed();
            }
        }
        return {};
    }

private:
    static QString fixture(const char* suffix)
    {
        return QStringLiteral(BRIMLARK_TEST_DATA "/tls/localhost.%1").arg(QLatin1String(suffix));
    }

    void take()
    {
        while (m_server.hasPendingConnections()) {
            QPointer<QTcpSocket> socket = m_server.nextPendingConnection();
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
                if (!socket) {
                    return;
                }
                *buffer += socket->readAll();
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                if (end < 0) {
                    return;
                }
                requests << buffer->left(end);
                buffer->clear();
                if (m_mode == Answer) {
                    answer(socket);
                }
            });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void answer(QTcpSocket* socket)
    {
        const QByteArray reason = m_status == 200 ? "OK" : m_status == 404 ? "Not Found" : "Error";
        QByteArray head = "HTTP/1.1 " + QByteArray::number(m_status) + ' ' + reason + "\r\n";
        head += "Content-Type: application/json\r\n";
        if (!m_location.isEmpty()) {
            head += "Location: " + m_location + "\r\n";
        }
        head += "Content-Length: " + QByteArray::number(m_body.size()) + "\r\n";
        head += "Connection: close\r\n\r\n";
        socket->write(head + m_body);
        socket->disconnectFromHost();
    }

    QSslServer m_server;
    Mode m_mode = Answer;
    int m_status = 200;
    QByteArray m_body;
    QByteArray m_location;
};

// Accepts connections and never says a word, not even the TLS handshake.
class MuteServer
{
public:
    bool start() { return m_server.listen(QHostAddress::LocalHost); }
    QUrl url() const
    {
        return QUrl(
            QStringLiteral("https://127.0.0.1:%1/versions.json").arg(m_server.serverPort()));
    }
    bool wasReached() const { return m_server.hasPendingConnections(); }

private:
    QTcpServer m_server;
};
