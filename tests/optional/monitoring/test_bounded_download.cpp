// Pictures fetched over HTTP with a size cap and a time limit: the download helper itself and
// its two users (a picture-wall cell's thread and an alarm tip), each against the Python picture
// server on loopback in the ways it answers - a picture, one exactly at the cap and one byte
// over, a gigabyte fast or slow with and without a declared length, silence, nobody listening,
// a non-http address - with the process's resident memory watched meanwhile.
#include "BoundedDownload.h"
#include "LogCapture.h"
#include "PictureServer.h"
#include "PictureWallTestSupport.h"
#include "ProcessFootprint.h"
#include "WidgetImgTip.h"
#include "WidgetIntelligentMonitoring_PictureItem.h"
#include "WidgetIntelligentMonitoring_PictureItemThread.h"
#include "JpgWidgetEx.h"

#include <QNetworkAccessManager>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

using Outcome = BoundedDownload::Outcome;

// Taken from the helper itself, so the cases at the cap and one byte over follow when the default
// changes.
constexpr qint64 kCap = BoundedDownload::kDefaultMaxBytes;
constexpr qint64 kGiB = qint64(1) << 30;
// 100 MiB expressed in kB, far below the gigabyte the server offers. A download that kept the
// whole body in memory would go well past it.
constexpr qint64 kMemoryMarginKb = 100 * 1024;
// Longer than the largest time limit in the cases, 120 s, so a download should end by its own
// limit before the test gives up on it.
constexpr int kWaitMs = 300000;

enum class Subject { Helper, Cell, Tip };

// Used only in the trace text; the return after the switch covers a value outside the enumeration.
const char *name(Subject s)
{
    switch (s) {
    case Subject::Helper:
        return "helper";
    case Subject::Cell:
        return "cell";
    case Subject::Tip:
        return "tip";
    }
    return "?";
}

// One address and what it should give. The same case runs through the helper, the cell and the
// tip; the outcome and byte count are compared for the helper, and the log line for the other two.
struct Case
{
    QString address;
    Outcome outcome;
    qint64 bytes; // the bytes a whole answer holds; -1: not checked
    QString error; // in the log line; empty: "true"
    // Reaches the helper through its constructor, the cell through setDownloadLimit and the tip
    // through its shared timing.
    int limitMs;
    quint16 tipServerPort = 0; // the tip's picture server when not the test's
    QString tipError = {};     // the tip's own error text when it differs
};

// What one download through one subject gave.
struct Seen
{
    bool picture = false;
    Outcome outcome = Outcome::Failed; // the helper's only
    qint64 bytes = -1;                 // the helper's only
};

// The tip's timing is static and so shared by all tips. It is put back to its defaults before and
// after each test, so a 500 ms limit from one case does not reach another test.
class BoundedDownloads : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_GT(server.port(), 0);
        server.put("red.jpg", QColor(220, 0, 0));
        WidgetImgTip::setTiming(ImgTipTiming{});
    }
    void TearDown() override { WidgetImgTip::setTiming(ImgTipTiming{}); }

    // Runs one download to its end through the chosen subject and reports what is left of it. The
    // objects doing the download are local, so they are gone before the next case measures memory.
    Seen run(Subject subject, const Case &c)
    {
        Seen seen;
        switch (subject) {
        case Subject::Helper: {
            QNetworkAccessManager manager;
            // get() blocks until the download has ended, so the result can be read without a
            // separate wait.
            BoundedDownload download(kCap, c.limitMs);
            const BoundedDownload::Result result = download.get(manager, c.address);
            seen.outcome = result.outcome;
            seen.bytes = result.bytes.size();
            // A complete answer is not enough, the bytes must also decode. This is how the case
            // padded to exactly the cap shows that nothing was cut off.
            seen.picture = result.outcome == Outcome::Complete && !QImage::fromData(result.bytes).isNull();
            // The error text must be empty for a complete download and filled for any other
            // outcome.
            EXPECT_EQ(result.error.isEmpty(), result.outcome == Outcome::Complete) << result.error.toStdString();
            break;
        }
        case Subject::Cell: {
            WidgetIntelligentMonitoring_PictureItem cell;
            state.handTo(cell);
            cell.resize(300, 230);
            cell.show();
            CameraInfoRecord camera;
            camera.cameraNo = 7;
            camera.name = QStringLiteral("cam7");
            cell.setCamera(camera);
            cell.setDownloadLimit(c.limitMs);
            // The address is handed over only once the cell's thread is running and its limit is
            // set.
            EXPECT_TRUE(waitFor([&] { return cell.downloadThread()->isRunning(); }, kWaitMs));
            EXPECT_TRUE(cell.downloadThread()->SetPicturePath(c.address));
            // Pending falls on failure as well as on success, so this wait ends in the refused and
            // too-large cases too.
            EXPECT_TRUE(waitFor([&] { return !cell.downloadThread()->isPending(); }, kWaitMs))
                    << "the cell's download did not end within " << kWaitMs << " ms";
            seen.picture = !cell.pictureArea()->picture().isNull();
            break;
        }
        case Subject::Tip: {
            ImgTipTiming timing;
            timing.downloadLimitMs = c.limitMs;
            // Set before the tip is built, so the tip never runs with the default limit.
            WidgetImgTip::setTiming(timing);
            WidgetImgTip tip;
            // In the refused case the address names the closed port. The tip is given that port as
            // its picture server, as otherwise it would turn the address down as foreign and never
            // try to connect.
            tip.setPictureServer(PictureServerAddress(QStringLiteral("127.0.0.1"),
                                                      c.tipServerPort ? c.tipServerPort : quint16(server.port())));
            tip.loadPicture(c.address, QString());
            EXPECT_TRUE(waitFor([&] { return !tip.isLoading() && !tip.isDownloading(); }, kWaitMs))
                    << "the tip's download did not end within " << kWaitMs << " ms";
            seen.picture = !tip.picture().isNull();
            break;
        }
        }
        return seen;
    }

    QString url(const QString &path) const { return server.url(path); }

    WallState state;
    PictureServer server;
};

// Builds the one log line a download must leave. For red.jpg the cell gives "Reruvere-VID:
// download Http true" and the address; the tip says "ftp" in place of "Http", and a failure puts
// "false" and the error text before the address.
QString expectedLine(Subject subject, const Case &c)
{
    const QString label = subject == Subject::Tip ? QStringLiteral("ftp") : QStringLiteral("Http");
    const QString error = subject == Subject::Tip && !c.tipError.isEmpty() ? c.tipError : c.error;
    if (error.isEmpty())
        return QStringLiteral("Reruvere-VID: download ") + label + QStringLiteral(" true ") + c.address;
    return QStringLiteral("Reruvere-VID: download ") + label + QStringLiteral(" false ") + error + QLatin1Char(' ')
            + c.address;
}

TEST_F(BoundedDownloads, CapTimeLimitAndAddressesForTheHelperAndBothUsers)
{
    // A port nobody listens on: bound by the test and closed again.
    quint16 closedPort = 0;
    {
        // Listening on port 0 lets the system pick a free port. The socket closes at the end of
        // the block, so a connection to the noted port is refused.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    const QString tooLarge = QStringLiteral("picture larger than %1 bytes").arg(kCap);
    const QString big = QStringLiteral("big/a.jpg?bytes=%1").arg(kGiB);
    const QString refused = QStringLiteral("http://127.0.0.1:%1/red.jpg").arg(closedPort);
    const QString ftp = QStringLiteral("ftp://127.0.0.1:%1/red.jpg").arg(server.port());
    // The cap is inclusive: kCap bytes are complete and kCap + 1 are too large. The gigabyte must
    // be stopped at the cap in all three ways it is sent. The silent address gets only 500 ms, and
    // that number comes back in its error text.
    const Case cases[] = {
        {url("red.jpg"), Outcome::Complete, -1, {}, 60000},
        {url(QStringLiteral("pad/red.jpg?size=%1").arg(kCap)), Outcome::Complete, kCap, {}, 120000},
        {url(QStringLiteral("pad/red.jpg?size=%1").arg(kCap + 1)), Outcome::TooLarge, -1, tooLarge, 120000},
        {url(big), Outcome::TooLarge, -1, tooLarge, 120000},
        {url(big + QStringLiteral("&length=1")), Outcome::TooLarge, -1, tooLarge, 120000},
        {url(big + QStringLiteral("&pace=0.002")), Outcome::TooLarge, -1, tooLarge, 120000},
        {url("hang/a.jpg"), Outcome::TimedOut, 0, QStringLiteral("no answer within 500 ms"), 500},
        {refused, Outcome::Failed, 0, QStringLiteral("Connection refused"), 60000, closedPort},
        {ftp, Outcome::NotHttp, 0, QStringLiteral("not an http address"), 60000, 0,
         QStringLiteral("not a picture server address")},
    };
    for (const Subject subject : {Subject::Helper, Subject::Cell, Subject::Tip}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(name(subject)) + " " + c.address.toStdString());
            LogCapture log;
            // The peak is reset before the run, so the highest value read afterwards belongs to
            // this download and not to an earlier case.
            ASSERT_TRUE(ProcessFootprint::resetPeak());
            const qint64 before = ProcessFootprint::read().residentKb;
            const Seen seen = run(subject, c);
            const qint64 peak = ProcessFootprint::read().peakResidentKb;
            // The comparison is made only where the resident figure reflects what the process
            // really holds; elsewhere the memory check is left out and the other checks still run.
            if (ProcessFootprint::residentIsWhatIsHeld()) {
                EXPECT_LT(peak - before, kMemoryMarginKb)
                        << "resident " << before << " kB before, at most " << peak << " kB during";
            }
            EXPECT_EQ(seen.picture, c.outcome == Outcome::Complete);
            if (subject == Subject::Helper) {
                EXPECT_EQ(int(seen.outcome), int(c.outcome));
                // Holds for refused answers too: a download that is too large may not hand back
                // more than the cap.
                EXPECT_LE(seen.bytes, kCap);
                if (c.bytes >= 0) {
                    EXPECT_EQ(seen.bytes, c.bytes);
                }
            } else {
                // Exactly one line, so a download that was tried or reported twice fails as well
                // as a silent one.
                EXPECT_EQ(log.count(expectedLine(subject, c)), 1) << log.joined().toStdString();
            }
        }
    }
}

// get() waits in the test's thread on an address that never answers while a second thread calls
// abandon(). The ten-minute limit rules out a time-out as the reason for its return.
TEST_F(BoundedDownloads, AbandonFromAnotherThreadEndsTheWaitAtOnce)
{
    BoundedDownload download(kCap, 600000); // the limit outlasts the test
    std::atomic<bool> stop{false};
    std::thread other([&] {
        // Waits until the server has seen the request, so abandon() meets a download that is
        // already waiting. The stop flag ends the loop if get() returns before any request was
        // seen.
        while (!stop && server.requestCount(QStringLiteral("hang/b.jpg")) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        download.abandon();
    });
    QNetworkAccessManager manager;
    const BoundedDownload::Result result = download.get(manager, url("hang/b.jpg"));
    // Set before join(), as otherwise a thread still waiting for the request would never finish.
    stop = true;
    other.join();
    EXPECT_EQ(int(result.outcome), int(Outcome::Abandoned));
    EXPECT_EQ(result.error, QStringLiteral("abandoned"));
    // An abandoned download stays so: the next get sends nothing.
    EXPECT_EQ(int(download.get(manager, url("red.jpg")).outcome), int(Outcome::Abandoned));
    EXPECT_EQ(server.requestCount(QStringLiteral("red.jpg")), 0);
}

} // namespace
