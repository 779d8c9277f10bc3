#include "platform/HttpsFeedbackTransport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <gtest/gtest.h>
#include <memory>

namespace {

QByteArray fixture(const char* name)
{
    QFile file(QStringLiteral(SORVANE_ABOUT_FIXTURES "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QSslCertificate testCertificate()
{
    return QSslCertificate(fixture("loopback-test.crt"), QSsl::Pem);
}

// A TLS server on 127.0.0.1 that answers every request with one status line, or stays silent.
class LoopbackServer {
public:
    explicit LoopbackServer(std::optional<int> status)
        : m_status(status)
    {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(testCertificate());
        tls.setPrivateKey(QSslKey(fixture("loopback-test.key"), QSsl::Ec, QSsl::Pem));
        m_server.setSslConfiguration(tls);
        QObject::connect(&m_server, &QTcpServer::pendingConnectionAvailable, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                QObject::connect(socket, &QIODevice::readyRead, socket, [this, socket] { respond(socket); });
        });
        m_server.listen(QHostAddress::LocalHost);
    }

    QUrl endpoint() const
    {
        return QUrl(QStringLiteral("https://127.0.0.1:%1/api/feedback").arg(m_server.serverPort()));
    }
    const QByteArray& received() const { return m_received; }

private:
    void respond(QTcpSocket* socket)
    {
        m_received += socket->readAll();
        if (!m_status || !m_received.contains("\r\n\r\n") || m_answered)
            return;
        m_answered = true;
        socket->write(QStringLiteral("HTTP/1.1 %1 Status\r\nContent-Length: 0\r\nConnection: close\r\n\r\n")
                          .arg(*m_status)
                          .toLatin1());
        socket->flush();
        socket->disconnectFromHost();
    }

    QSslServer m_server;
    std::optional<int> m_status;
    QByteArray m_received;
    bool m_answered { false };
};

QSslConfiguration trustingTheTestCertificate()
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates({ testCertificate() });
    return tls;
}

std::optional<std::optional<int>> postAndWait(HttpsFeedbackTransport& transport, const QUrl& endpoint)
{
    std::optional<std::optional<int>> outcome;
    transport.post(endpoint, R"({"message":"hi"})", [&](std::optional<int> status) { outcome = status; });
    QElapsedTimer waited;
    waited.start();
    while (!outcome && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return outcome;
}

class FeedbackTransportTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!QSslSocket::supportsSsl())
            GTEST_SKIP() << "no TLS backend";
        ASSERT_FALSE(testCertificate().isNull());
    }
};

// Each answer's status reaches the caller, which judges it; silence runs into the (short) timeout.
TEST_F(FeedbackTransportTest, reportsTheStatusOfEachAnswer)
{
    for (const int status : { 200, 204, 199, 300, 404, 500 }) {
        SCOPED_TRACE(status);
        LoopbackServer server(status);
        HttpsFeedbackTransport transport(2000, trustingTheTestCertificate());
        const auto outcome = postAndWait(transport, server.endpoint());
        ASSERT_TRUE(outcome.has_value());
        if (status == 199) {
            // An informational status is no answer; what follows it (here: a closed connection) decides.
            EXPECT_NE(outcome->value_or(0) / 100, 2);
            continue;
        }
        EXPECT_EQ(*outcome, status);
        EXPECT_TRUE(server.received().startsWith("POST /api/feedback "));
        EXPECT_TRUE(server.received().contains("Content-Type: application/json"));
        EXPECT_TRUE(server.received().endsWith(R"({"message":"hi"})"));
    }
}

TEST_F(FeedbackTransportTest, aRefusedOrSilentOrUntrustedServerGivesNoAnswer)
{
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const quint16 refusedPort = closed.serverPort();
    closed.close();
    HttpsFeedbackTransport transport(500, trustingTheTestCertificate());
    auto refused = postAndWait(transport, QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(refusedPort)));
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(*refused, std::nullopt);

    LoopbackServer silent(std::nullopt);
    auto timedOut = postAndWait(transport, silent.endpoint());
    ASSERT_TRUE(timedOut.has_value());
    EXPECT_EQ(*timedOut, std::nullopt);

    // Without the test authority the certificate is not trusted, and the post fails.
    LoopbackServer untrusted(200);
    HttpsFeedbackTransport strict(2000);
    auto rejected = postAndWait(strict, untrusted.endpoint());
    ASSERT_TRUE(rejected.has_value());
    EXPECT_EQ(*rejected, std::nullopt);

    auto plain = postAndWait(transport, QUrl(QStringLiteral("http://127.0.0.1:9/")));
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(*plain, std::nullopt);
}

}
