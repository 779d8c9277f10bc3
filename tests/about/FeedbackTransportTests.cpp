#include "about/FeedbackSheet.h"
#include "platform/HttpsFeedbackTransport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace {

// A transport that is to get its answer waits as long as the app's does, which a loaded machine stays
// well within; the test waits for the transport's word longer still. Both only decide when to give up.
constexpr int answerTimeoutMs = HttpsFeedbackTransport::defaultTimeoutMs;
constexpr int outcomeLimitMs = 2 * answerTimeoutMs;

bool waitUntil(const std::function<bool()>& condition)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition() && waited.elapsed() < outcomeLimitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

QByteArray fixture(const char* name)
{
    QFile file(QStringLiteral(SORVANE_ABOUT_FIXTURES "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QSslCertificate testCertificate()
{
    return QSslCertificate(fixture("loopback-test.crt"), QSsl::Pem);
}

// A TLS server on 127.0.0.1 that answers the first request, once it has read it whole, with one status
// line, or stays silent. A streaming server follows its status with a body of streamedBodySize bytes,
// sent as fast as the client takes it (never more than a little ahead), so the server itself buffers
// next to nothing.
class LoopbackServer {
public:
    static constexpr qint64 streamedBodySize = qint64(512) << 20;

    explicit LoopbackServer(std::optional<int> status, bool streams = false)
        : m_status(status)
        , m_streams(streams)
    {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(testCertificate());
        tls.setPrivateKey(QSslKey(fixture("loopback-test.key"), QSsl::Ec, QSsl::Pem));
        m_server.setSslConfiguration(tls);
        QObject::connect(&m_server, &QTcpServer::pendingConnectionAvailable, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QIODevice::readyRead, socket, [this, socket] { respond(socket); });
                QObject::connect(socket, &QAbstractSocket::disconnected, socket, [this] { m_connectionClosed = true; });
            }
        });
        m_server.listen(QHostAddress::LocalHost);
    }

    QUrl endpoint() const
    {
        return QUrl(QStringLiteral("https://127.0.0.1:%1/api/feedback").arg(m_server.serverPort()));
    }
    const QByteArray& received() const { return m_received; }
    qint64 bodyBytesSent() const { return m_bodySent; }
    // A connection ended, closed by either side.
    bool connectionClosed() const { return m_connectionClosed; }

private:
    // The headers and as much body as they announce. Answered and closed earlier, the connection would
    // be reset over the unread rest, and the client might never read the answer.
    bool hasWholeRequest() const
    {
        const qsizetype headersEnd = m_received.indexOf("\r\n\r\n");
        if (headersEnd < 0)
            return false;
        qint64 bodySize = 0;
        for (const QByteArray& line : m_received.left(headersEnd).split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length")
                bodySize = line.mid(colon + 1).trimmed().toLongLong();
        }
        return m_received.size() - (headersEnd + 4) >= bodySize;
    }

    void respond(QTcpSocket* socket)
    {
        m_received += socket->readAll();
        if (!m_status || m_answered || !hasWholeRequest())
            return;
        m_answered = true;
        if (m_streams) {
            socket->write(QStringLiteral("HTTP/1.1 %1 Status\r\nContent-Length: %2\r\n\r\n")
                              .arg(*m_status)
                              .arg(streamedBodySize)
                              .toLatin1());
            auto* tls = static_cast<QSslSocket*>(socket);
            QObject::connect(tls, &QSslSocket::encryptedBytesWritten, tls, [this, tls] { stream(tls); });
            stream(tls);
            return;
        }
        socket->write(QStringLiteral("HTTP/1.1 %1 Status\r\nContent-Length: 0\r\nConnection: close\r\n\r\n")
                          .arg(*m_status)
                          .toLatin1());
        socket->flush();
        socket->disconnectFromHost();
    }

    void stream(QSslSocket* socket)
    {
        static const QByteArray chunk(64 * 1024, 'x');
        while (socket->state() == QAbstractSocket::ConnectedState && m_bodySent < streamedBodySize
            && socket->encryptedBytesToWrite() + socket->bytesToWrite() < 4 * chunk.size()) {
            socket->write(chunk);
            m_bodySent += chunk.size();
        }
    }

    QSslServer m_server;
    std::optional<int> m_status;
    bool m_streams { false };
    QByteArray m_received;
    bool m_answered { false };
    qint64 m_bodySent { 0 };
    bool m_connectionClosed { false };
};

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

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
    waitUntil([&] { return outcome.has_value(); });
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

// Each answer's status reaches the caller, which judges it.
TEST_F(FeedbackTransportTest, reportsTheStatusOfEachAnswer)
{
    for (const int status : { 200, 204, 199, 300, 404, 500 }) {
        SCOPED_TRACE(status);
        LoopbackServer server(status);
        HttpsFeedbackTransport transport(answerTimeoutMs, trustingTheTestCertificate());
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
    // Silence runs into this (short) timeout; every other failure here comes without waiting.
    HttpsFeedbackTransport transport(500, trustingTheTestCertificate());
    auto refused = postAndWait(transport, QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(refusedPort)));
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(*refused, std::nullopt);

    LoopbackServer silent(std::nullopt);
    auto timedOut = postAndWait(transport, silent.endpoint());
    ASSERT_TRUE(timedOut.has_value());
    EXPECT_EQ(*timedOut, std::nullopt);

    // Without the test authority the certificate is not trusted, and the post fails before anything
    // is sent.
    LoopbackServer untrusted(200);
    HttpsFeedbackTransport strict(answerTimeoutMs);
    auto rejected = postAndWait(strict, untrusted.endpoint());
    ASSERT_TRUE(rejected.has_value());
    EXPECT_EQ(*rejected, std::nullopt);
    EXPECT_TRUE(untrusted.received().isEmpty());

    auto plain = postAndWait(transport, QUrl(QStringLiteral("http://127.0.0.1:9/")));
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(*plain, std::nullopt);
}

// An endpoint that answers 200 and then keeps sending: the form says "sent" at once, the reply is
// aborted once its status is in, and the process's memory stays where it was.
TEST_F(FeedbackTransportTest, anAnswerThatKeepsSendingIsCutOffOnceItsStatusIsIn)
{
    LoopbackServer server(200, true);
    HttpsFeedbackTransport transport(answerTimeoutMs, trustingTheTestCertificate());
    FeedbackSheet sheet(&transport);
    sheet.setEndpoint(server.endpoint());
    sheet.setMessage(QStringLiteral("The stream test"));
    const qint64 before = residentBytes();
    sheet.send();
    waitUntil([&] { return sheet.status() != FeedbackSheet::Status::sending; });
    // The body stops only once the server has seen the aborted connection end.
    waitUntil([&] { return server.connectionClosed(); });

    EXPECT_EQ(sheet.status(), FeedbackSheet::Status::sent);
    EXPECT_TRUE(server.connectionClosed()) << "the reply was not aborted";
    // A run takes about 2 MB and 12 MB of memory; reading the whole body takes 512 MB and 1.5 GB. The
    // bounds leave room for a loaded machine.
    EXPECT_LT(server.bodyBytesSent(), qint64(64) << 20) << "the body was read on";
    EXPECT_LT(residentBytes() - before, qint64(128) << 20);
}

}
