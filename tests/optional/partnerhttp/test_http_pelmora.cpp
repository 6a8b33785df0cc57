// The partner HTTP client against a Python HTTP server on loopback (port picked by the
// server): a reply of a request through its manager is deleted once finished, and a direct
// call of the slot does nothing.
#include "HttpPelmora.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>

namespace {

const char *const kServer = R"(
import http.server, os, sys, threading, time
class H(http.server.BaseHTTPRequestHandler):
    def log_message(self, *a): pass
    def do_GET(self):
        body = b'{"partner":"ok"}'
        self.send_response(int(self.path.strip('/') or 200))
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)
s = http.server.ThreadingHTTPServer(('127.0.0.1', 0), H)
parent = os.getppid()
def watch():
    while os.getppid() == parent: time.sleep(0.5)
    os._exit(0)
threading.Thread(target=watch, daemon=True).start()
print('PORT %d' % s.server_address[1], flush=True)
s.serve_forever()
)";

TestWait::Outcome spin(const std::function<bool()> &condition)
{
    return TestWait::withEventLoopAndDeletes(condition, 60000);
}

TEST(HttpPelmora, FinishedRepliesAreDeletedAndADirectCallDoesNothing)
{
    QProcess server;
    server.start(MORAVEL_PYTHON, {"-c", kServer});
    ASSERT_TRUE(server.waitForStarted(30000)) << "not within 30 s";
    QByteArray line;
    ASSERT_TRUE(spin([&] {
        server.waitForReadyRead(50);
        line += server.readLine();
        return line.endsWith('\n');
    }));
    ASSERT_TRUE(line.startsWith("PORT "));
    const int port = line.mid(5).trimmed().toInt();

    HttpPelmora client;
    ASSERT_NE(client.networkAccessManager(), nullptr);
    EXPECT_EQ(client.networkAccessManager()->parent(), &client);
    client.slot_finished(); // no sender: nothing happens

    // A success and an error status alike: the reply goes once it has finished.
    for (const char *status : {"200", "500"}) {
        SCOPED_TRACE(status);
        QNetworkReply *reply = client.networkAccessManager()->get(
            QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(port).arg(status))));
        QPointer<QNetworkReply> watched(reply);
        QSignalSpy destroyed(reply, &QObject::destroyed);
        QSignalSpy finished(reply, &QNetworkReply::finished);
        QObject::connect(reply, &QNetworkReply::finished, &client, &HttpPelmora::slot_finished);
        ASSERT_TRUE(spin([&] { return destroyed.count() == 1; }));
        EXPECT_EQ(finished.count(), 1);
        EXPECT_TRUE(watched.isNull());
    }
    // Still usable after a direct call and the deletions.
    client.slot_finished();
    server.kill();
    server.waitForFinished(30000);
}

} // namespace
