// The web pages against lighttpd on loopback (a port it was handed free, its access log read
// back): the page after construction, an address typed with blanks and Return loads there,
// switching four to two views and back keeps each page without a second request, an empty
// address loads nothing, and the empty page class.
#include "BrowserView.h"
#include "WebEngineSetup.h"
#include "WidgetWebPage.h"
#include "WidgetWebPageIE.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Before the test main makes the application object.
const bool g_prepared = [] {
    WebEngineSetup::prepareBeforeApplication();
    return true;
}();

class Lighttpd
{
public:
    Lighttpd()
    {
        QDir(m_dir.path()).mkdir("www");
        writeFile("www/index.html", "<html><body style='background:#2a7'><h1>Moravel page one</h1></body></html>");
        writeFile("www/two.html", "<html><body style='background:#a72'><h1>Page two</h1></body></html>");
        for (int attempt = 0; attempt < 20 && !ready; ++attempt) {
            QTcpServer probe;
            probe.listen(QHostAddress::LocalHost, 0);
            port = probe.serverPort();
            probe.close();
            writeFile("lighttpd.conf",
                      QStringLiteral("server.modules = (\"mod_accesslog\")\n"
                                     "server.document-root = \"%1/www\"\n"
                                     "server.bind = \"127.0.0.1\"\nserver.port = %2\n"
                                     "accesslog.filename = \"%1/access.log\"\n"
                                     "server.errorlog = \"%1/error.log\"\n"
                                     "index-file.names = (\"index.html\")\n"
                                     "mimetype.assign = (\".html\" => \"text/html\")\n")
                          .arg(m_dir.path())
                          .arg(port)
                          .toUtf8());
            // Ended with the test, also should the test crash.
            m_process.start("setpriv", {"--pdeathsig", "TERM", "lighttpd", "-D", "-f", m_dir.filePath("lighttpd.conf")});
            if (!m_process.waitForStarted(30000))
                continue;
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < 30000 && m_process.state() == QProcess::Running) {
                QTcpSocket s;
                s.connectToHost(QHostAddress::LocalHost, quint16(port));
                if (s.waitForConnected(500)) {
                    ready = true;
                    break;
                }
                QThread::msleep(50);
            }
            if (!ready)
                m_process.kill(), m_process.waitForFinished(30000); // the port was taken meanwhile
        }
    }
    ~Lighttpd()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(30000))
            m_process.kill();
    }
    QString url(const QString &path) const { return QStringLiteral("http://127.0.0.1:%1/%2").arg(port).arg(path); }
    // The requests for `path` in the access log.
    int requests(const QString &path) const
    {
        QFile f(m_dir.filePath("access.log"));
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        return f.readAll().count(QByteArray("GET /" + path.toUtf8() + " "));
    }

    bool ready = false;
    int port = 0;

private:
    void writeFile(const QString &name, const QByteArray &data)
    {
        QFile f(m_dir.filePath(name));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(data);
    }
    QTemporaryDir m_dir;
    QProcess m_process;
};

TestWait::Outcome waitUntil(const std::function<bool()> &condition, int capMs = 60000)
{
    return TestWait::withEventLoopAndDeletes(condition, capMs);
}

TEST(WebPages, AfterConstructionOneViewAndTheControlAreaHidden)
{
    WidgetWebPageIE page;
    page.resize(1168, 582);
    page.show();
    EXPECT_EQ(page.tabTitle(), "Web Page");
    EXPECT_EQ(page.viewCount(), 1);
    EXPECT_FALSE(page.findChild<QWidget *>("_widgetControlArea")->isVisible());
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(page.titleBar(n)->isVisible(), n == 0);
        EXPECT_EQ(page.browser(n)->isVisible(), n == 0);
        EXPECT_TRUE(page.addressField(n)->text().isEmpty());
        EXPECT_EQ(page.addressField(n)->placeholderText(), "Enter the URL");
        EXPECT_EQ(page.browser(n)->view(), nullptr) << "no browser before an address is loaded";
        EXPECT_EQ(page.findChild<QPushButton *>(QStringLiteral("_pushButtonRefresh%1").arg(n))->text(), "Load");
    }
    QTest::mouseClick(page.findChild<QPushButton *>("_btnShowControlArea"), Qt::LeftButton);
    EXPECT_TRUE(page.findChild<QWidget *>("_widgetControlArea")->isVisible());
    struct Case
    {
        const char *button;
        int views;
    };
    for (const Case &c : {Case{"_pushButtonFour", 4}, Case{"_pushButtonTwo", 2}, Case{"_pushButtonOne", 1}}) {
        QTest::mouseClick(page.findChild<QPushButton *>(c.button), Qt::LeftButton);
        EXPECT_EQ(page.viewCount(), c.views);
        for (int n = 0; n < 4; ++n)
            EXPECT_EQ(page.titleBar(n)->isVisible() && page.browser(n)->isVisible(), n < c.views) << c.button << n;
    }
    QTest::mouseClick(page.findChild<QPushButton *>("_btnShowControlArea"), Qt::LeftButton);
    EXPECT_FALSE(page.findChild<QWidget *>("_widgetControlArea")->isVisible());

    WidgetWebPage empty;
    EXPECT_TRUE(empty.children().isEmpty());
}

TEST(WebPages, TypedAddressLoadsAndSwitchingViewsKeepsThePages)
{
    Lighttpd server;
    ASSERT_TRUE(server.ready) << "lighttpd did not start";
    WidgetWebPageIE page;
    page.resize(1168, 582);
    page.show();

    QSignalSpy loaded0(page.browser(0), &BrowserView::loadFinished);
    QTest::keyClicks(page.addressField(0), "  " + server.url("index.html") + "  ");
    QTest::keyClick(page.addressField(0), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return loaded0.count() >= 1; }));
    EXPECT_TRUE(loaded0.first().first().toBool());
    EXPECT_EQ(page.browser(0)->view()->property("url").toUrl().toString(), server.url("index.html"));
    // lighttpd writes its access log in batches: wait for the line.
    EXPECT_TRUE(waitUntil([&] { return server.requests("index.html") == 1; }));

    QTest::mouseClick(page.findChild<QPushButton *>("_pushButtonFour"), Qt::LeftButton);
    QSignalSpy loaded1(page.browser(1), &BrowserView::loadFinished);
    page.addressField(1)->setText(server.url("two.html"));
    QTest::mouseClick(page.findChild<QPushButton *>("_pushButtonRefresh1"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return loaded1.count() >= 1; }));
    EXPECT_TRUE(waitUntil([&] { return server.requests("two.html") == 1; }));

    // An empty address (blanks only) loads nothing.
    page.addressField(3)->setText("   ");
    QTest::mouseClick(page.findChild<QPushButton *>("_pushButtonRefresh3"), Qt::LeftButton);
    EXPECT_EQ(page.browser(3)->view(), nullptr);

    QTest::mouseClick(page.findChild<QPushButton *>("_pushButtonTwo"), Qt::LeftButton);
    QTest::mouseClick(page.findChild<QPushButton *>("_pushButtonFour"), Qt::LeftButton);
    QTest::qWait(300);
    EXPECT_EQ(page.browser(0)->view()->property("url").toUrl().toString(), server.url("index.html"));
    EXPECT_EQ(page.browser(1)->view()->property("url").toUrl().toString(), server.url("two.html"));
    EXPECT_EQ(loaded0.count(), 1);
    EXPECT_EQ(loaded1.count(), 1);

    // LoadUrl puts the address into view 0 and loads it there. Once its request is in the
    // log, every earlier one is too: switching the views asked for nothing again.
    page.LoadUrl(server.url("two.html"));
    ASSERT_TRUE(waitUntil([&] { return loaded0.count() >= 2; }));
    EXPECT_EQ(page.addressField(0)->text(), server.url("two.html"));
    EXPECT_TRUE(waitUntil([&] { return server.requests("two.html") == 2; }));
    EXPECT_EQ(server.requests("index.html"), 1) << "switching views must not load again";
}

} // namespace
