// Picture tips and their alarm boxes: the box text read as the other system writes it, the
// boxes drawn into the picture, and the tips' downloads from the Python picture server on
// loopback in the ways it answers (picture, silence, HTML, text, 404, nobody listening).
#include "AlarmBoxList.h"
#include "LogCapture.h"
#include "RecordPictureServer.h"
#include "WidgetImgTip.h"

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QtConcurrent>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

namespace {

constexpr int kWaitMs = 60000;

bool isRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60; }
bool isBlack(QRgb c) { return qRed(c) < 10 && qGreen(c) < 10 && qBlue(c) < 10; }

// The widget as it paints itself.
QImage painted(QWidget *w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

bool settled(const WidgetImgTip &tip) { return !tip.isLoading() && !tip.isDownloading(); }

struct BoxCase
{
    const char *text;
    QVector<QRect> boxes;
};

TEST(AlarmBoxList, ReadsOnlyTextsThatMatchTheirCount)
{
    const BoxCase cases[] = {
        {"1 10 10 50 50", {QRect(QPoint(10, 10), QPoint(50, 50))}},
        {"2 10 20 110 220 300 40 360 90", {QRect(QPoint(10, 20), QPoint(110, 220)), QRect(QPoint(300, 40), QPoint(360, 90))}},
        {"1 10 10 50", {}},
        {"2 10 10 50 50", {}},
        {"1  10 10 50 50", {}}, // two spaces after the count: an empty token
        {"0", {}},
        {"", {}},
        {"1 50 10 10 50", {}},  // right left of left: skipped
        {"1 10 50 50 10", {}},  // bottom above top: skipped
        {"2 50 10 10 50 1 2 3 4", {QRect(QPoint(1, 2), QPoint(3, 4))}},
        {"1 a 10 50 50", {QRect(QPoint(0, 10), QPoint(50, 50))}}, // not a number reads 0
        {"-1", {}},
        {"1,10,10,20,20", {}},
        {"1 5 5 5 5", {QRect(QPoint(5, 5), QPoint(5, 5))}},
    };
    for (const BoxCase &c : cases)
        EXPECT_EQ(AlarmBoxList::parse(QString::fromLatin1(c.text)), c.boxes) << c.text;
}

TEST(AlarmBoxList, DrawsRedOutlinesOnTheInclusivePixels)
{
    struct Pixel
    {
        int x, y;
        bool red;
    };
    struct DrawCase
    {
        const char *text;
        std::vector<Pixel> pixels;
    };
    const DrawCase cases[] = {
        {"1 10 10 50 50",
         {{10, 10, true}, {50, 50, true}, {30, 10, true}, {10, 30, true}, {50, 30, true}, {30, 50, true},
          {9, 10, false}, {51, 50, false}, {30, 30, false}, {30, 51, false}, {30, 9, false}}},
        {"1 0 0 99 99", {{0, 0, true}, {99, 99, true}, {0, 99, true}, {99, 0, true}, {50, 50, false}}},
        {"1 10 10 50", {{10, 10, false}, {50, 50, false}}},
        {"1 50 10 10 50", {{10, 10, false}, {50, 50, false}, {50, 10, false}}},
        {"1 -1000000000 20 2000000000 30", {{0, 20, true}, {99, 30, true}, {50, 25, false}}},
    };
    for (const DrawCase &c : cases) {
        QImage picture(100, 100, QImage::Format_RGB32);
        picture.fill(Qt::white);
        AlarmBoxList::draw(&picture, QString::fromLatin1(c.text));
        for (const Pixel &p : c.pixels)
            EXPECT_EQ(isRed(picture.pixel(p.x, p.y)), p.red) << c.text << " at " << p.x << "," << p.y;
    }
}

TEST(WidgetImgTip, BorderOfALargePictureShowsInTheThumbnail)
{
    QTemporaryDir dir;
    QImage big(1280, 720, QImage::Format_RGB32);
    big.fill(QColor(128, 128, 128));
    const QString path = dir.path() + "/big.png";
    ASSERT_TRUE(big.save(path));
    WidgetImgTip tip;
    tip.setFixedSize(80, 80);
    tip.loadLocalPicture(path, "1 0 0 1279 719");
    ASSERT_EQ(tip.picture().size(), QSize(1280, 720));
    const QImage shown = painted(&tip);
    ASSERT_EQ(shown.size(), QSize(80, 80));
    // The outline runs along all four edges of the thumbnail; the inside stays grey.
    for (int i = 4; i < 76; i += 8) {
        EXPECT_GT(qRed(shown.pixel(i, 0)), qGreen(shown.pixel(i, 0)) + 40) << "top " << i;
        EXPECT_GT(qRed(shown.pixel(i, 79)), qGreen(shown.pixel(i, 79)) + 40) << "bottom " << i;
        EXPECT_GT(qRed(shown.pixel(0, i)), qGreen(shown.pixel(0, i)) + 40) << "left " << i;
        EXPECT_GT(qRed(shown.pixel(79, i)), qGreen(shown.pixel(79, i)) + 40) << "right " << i;
    }
    EXPECT_EQ(shown.pixel(40, 40), qRgb(128, 128, 128));
}

class Tips : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(server.port(), 0);
        WidgetImgTip::setTiming(ImgTipTiming{});
    }
    void TearDown() override { WidgetImgTip::setTiming(ImgTipTiming{}); }
    std::unique_ptr<WidgetImgTip> makeTip()
    {
        auto tip = std::make_unique<WidgetImgTip>();
        tip->setPictureServer(PictureServerAddress(QStringLiteral("127.0.0.1"), server.port()));
        tip->setFixedSize(80, 80);
        return tip;
    }
    RecordPictureServer server;
};

TEST_F(Tips, ShowsOnlyPicturesAndIsBlackOtherwise)
{
    // A port nobody listens on: bound by the test and closed again.
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    struct Case
    {
        QString address;
        bool picture;
        QString logged;
        bool fetched;
        quint16 serverPort; // the tip's picture server; 0: the test's
    };
    const QString refused = QStringLiteral("http://127.0.0.1:%1/a.png").arg(closedPort);
    const QString ftp = "ftp://127.0.0.1:" + QString::number(server.port()) + "/a.png";
    const Case cases[] = {
        {server.url("/ok.png?w=64&h=48"), true, "Reruvere-VID: download ftp true " + server.url("/ok.png?w=64&h=48"), true, 0},
        {server.url("/silent/a.png"), false, "Reruvere-VID: download ftp false no answer within 500 ms " + server.url("/silent/a.png"), true, 0},
        {server.url("/html/a.png"), false, "Reruvere-VID: download ftp false not a picture " + server.url("/html/a.png"), true, 0},
        {server.url("/text/a.png"), false, "Reruvere-VID: download ftp false not a picture " + server.url("/text/a.png"), true, 0},
        {server.url("/missing/a.png"), false, "Reruvere-VID: download ftp false", true, 0},
        // Nobody listens on the configured server's port.
        {refused, false, "Reruvere-VID: download ftp false Connection refused " + refused, false, closedPort},
        // Addresses the database should never have held: not fetched at all.
        {refused, false, "Reruvere-VID: download ftp false not a picture server address " + refused, false, 0},
        {"file:///etc/passwd", false, "Reruvere-VID: download ftp false not a picture server address file:///etc/passwd", false, 0},
        {ftp, false, "Reruvere-VID: download ftp false not a picture server address " + ftp, false, 0},
    };
    ImgTipTiming timing;
    timing.downloadLimitMs = 500;
    WidgetImgTip::setTiming(timing);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        const int asked = server.requests().size();
        auto tip = makeTip();
        if (c.serverPort)
            tip->setPictureServer(PictureServerAddress(QStringLiteral("127.0.0.1"), c.serverPort));
        LogCapture log;
        tip->loadPicture(c.address, "1 1 1 10 10");
        ASSERT_TRUE(QTest::qWaitFor([&] { return settled(*tip); }, kWaitMs))
            << "not within " << kWaitMs << " ms";
        EXPECT_EQ(tip->picture().isNull(), !c.picture);
        EXPECT_TRUE(log.contains(c.logged)) << log.joined().toStdString();
        const QImage shown = painted(tip.get());
        if (c.picture) {
            // The box's left edge, picture column 1 in a 64-wide picture shown 80 wide.
            EXPECT_TRUE(isRed(shown.pixel(1, 5)));
            EXPECT_FALSE(isBlack(shown.pixel(40, 40)));
            EXPECT_FALSE(isRed(shown.pixel(40, 40)));
        } else {
            EXPECT_TRUE(isBlack(shown.pixel(40, 40)));
            EXPECT_TRUE(isBlack(shown.pixel(1, 5)));
        }
        if (c.fetched) {
            // The server's own log of the request, so the next case counts from after it.
            EXPECT_TRUE(QTest::qWaitFor([&] { return server.requests().size() > asked; }, kWaitMs))
                << "not within " << kWaitMs << " ms";
        } else {
            EXPECT_EQ(server.requests().size(), asked); // never sent to the test's server
        }
    }
}

TEST_F(Tips, BlackWhileLoadingAndDestructionWaitsForTheJob)
{
    auto tip = makeTip();
    tip->loadPicture(server.url("/first.png?w=64&h=48"), QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(*tip); }, kWaitMs)) << "not within " << kWaitMs << " ms";
    ASSERT_FALSE(tip->picture().isNull());
    ASSERT_FALSE(isBlack(painted(tip.get()).pixel(40, 40)));

    tip->loadPicture(server.url("/silent/b.png"), QString());
    EXPECT_TRUE(tip->isLoading());
    EXPECT_TRUE(isBlack(painted(tip.get()).pixel(40, 40)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().contains("/silent/b.png"); }, kWaitMs))
        << "not within " << kWaitMs << " ms";
    EXPECT_TRUE(tip->isDownloading());

    LogCapture log;
    tip.reset(); // returns only once the job has let go of the tip
    EXPECT_TRUE(log.contains("Reruvere-VID: Load Ftp Image ----waitForFinished"));
}

TEST_F(Tips, ALateOlderAnswerNeverReplacesTheNewerPicture)
{
    struct Case
    {
        QString first, second;
        QSize expected;
    };
    const Case cases[] = {
        {"/slow.png?w=64&h=48&delay=2", "/fast.png?w=32&h=32", QSize(32, 32)},
        {"/silent/slow.png", "/fast.png?w=40&h=20", QSize(40, 20)},
        {"/fast.png?w=40&h=20", "/silent/slow.png", QSize()},
    };
    for (const Case &c : cases) {
        auto tip = makeTip();
        tip->loadPicture(server.url(c.first), QString());
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().contains(c.first); }, kWaitMs))
            << "not within " << kWaitMs << " ms";
        tip->loadPicture(server.url(c.second), QString());
        if (c.expected.isValid()) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return settled(*tip); }, kWaitMs))
                << c.first.toStdString() << " not settled within " << kWaitMs << " ms";
            EXPECT_EQ(tip->picture().size(), c.expected) << c.first.toStdString();
        } else {
            // The newer address is the silent one: the tip stays black however the older ends.
            ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().contains(c.second); }, kWaitMs))
                << "not within " << kWaitMs << " ms";
            EXPECT_TRUE(tip->isLoading());
            EXPECT_TRUE(isBlack(painted(tip.get()).pixel(40, 40)));
        }
    }
}

TEST_F(Tips, PopupBesideTheTipTopOrBottomAligned)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QWidget window;
    window.setWindowFlags(Qt::FramelessWindowHint);
    window.setGeometry(screen.x(), screen.y(), 200, screen.height());
    auto *upper = new WidgetImgTip(&window);
    auto *lower = new WidgetImgTip(&window);
    upper->setGeometry(10, 20, 80, 80);
    lower->setGeometry(30, screen.height() - 100, 80, 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window)) << "not within 5 s";
    QImage a(64, 48, QImage::Format_RGB32);
    a.fill(Qt::green);
    QImage b(32, 32, QImage::Format_RGB32);
    b.fill(Qt::blue);
    upper->copyPicture(a);
    lower->copyPicture(b);

    struct Case
    {
        WidgetImgTip *tip;
        bool top;
        QColor colour;
    };
    const Case cases[] = {{upper, true, Qt::green}, {lower, false, Qt::blue}, {upper, true, Qt::green}};
    for (const Case &c : cases) {
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(c.tip, &enter);
        WidgetImgTip *popup = WidgetImgTip::popup();
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }, kWaitMs))
            << "not within " << kWaitMs << " ms";
        EXPECT_EQ(popup->size(), QSize(WidgetImgTip::kPopupWidth, WidgetImgTip::kPopupHeight));
        const QPoint topRight = c.tip->mapToGlobal(QPoint(c.tip->width() - 1, 0));
        const QPoint bottomRight = c.tip->mapToGlobal(QPoint(c.tip->width() - 1, c.tip->height() - 1));
        EXPECT_EQ(popup->pos().x(), topRight.x() + 5);
        if (c.top)
            EXPECT_EQ(popup->pos().y(), topRight.y());
        else
            EXPECT_EQ(popup->pos().y(), bottomRight.y() - popup->height());
        EXPECT_EQ(QColor(painted(popup).pixel(240, 180)), c.colour);
        EXPECT_EQ(c.tip->cursor().shape(), Qt::PointingHandCursor);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(c.tip, &leave);
        EXPECT_FALSE(popup->isVisible());
    }
}

TEST_F(Tips, FiftyStuckTipsLeaveQtsGlobalPoolFree)
{
    ImgTipTiming timing;
    timing.downloadLimitMs = 600000; // silence outlasts the test: the tips stay stuck
    WidgetImgTip::setTiming(timing);
    std::vector<std::unique_ptr<WidgetImgTip>> tips;
    for (int i = 0; i < 50; ++i) {
        tips.push_back(makeTip());
        tips.back()->loadPicture(server.url(QStringLiteral("/silent/%1.png").arg(i)), "1 1 1 5 5");
    }
    // The tips' pool is busy with as many as it runs at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() >= WidgetImgTip::downloadPool()->maxThreadCount(); },
                                kWaitMs)) << "not within " << kWaitMs << " ms";
    std::atomic<bool> started{false};
    QFuture<void> probe = QtConcurrent::run([&started] { started = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.load(); }, kWaitMs))
        << "not within " << kWaitMs << " ms";
    probe.waitForFinished();
    for (const auto &tip : tips) {
        EXPECT_TRUE(tip->isDownloading());
        EXPECT_TRUE(tip->isLoading());
    }
    // Queued downloads are taken back and running ones let go: destroying all fifty ends.
    LogCapture log;
    tips.clear();
    EXPECT_GE(log.count("Reruvere-VID: Load Ftp Image ----waitForFinished"), 1);
}

} // namespace
