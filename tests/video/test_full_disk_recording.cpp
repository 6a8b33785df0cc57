// Every recorder on a small file system that fills during the recording, by the recording
// itself or by another writer taking the rest at once: the recorder stops by itself, logs
// one line saying how many pictures the file keeps, reports the low space, and the file
// decodes without an error and holds exactly those pictures; with room back, the next
// recording there says so. The file system is a tmpfs mounted in a mount namespace of the
// test's own (root).
#include "AviFileRepair.h"
#include "AviRecordingFile.h"
#include "FFmpeg2MP4.h"
#include "FreeSpaceProvider.h"
#include "LogCapture.h"
#include "MediaProbe.h"
#include "Mp4FileRecorder.h"
#include "Mp4ThreadV1.h"
#include "ProgramSettings.h"
#include "RecordQImage.h"
#include "RecordThread.h"
#include "RecordingSpaceNotice.h"
#include "RtpTestUtil.h"
#include "RtspPeerProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <functional>
#include <memory>
#include <mutex>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
// The RTP timestamps of CameraMp4 depend on this rate: 90000 ticks a second / 15 = 6000 a picture.
// Change both together.
constexpr int kFps = 15;
// Upper limit for each feeding loop, so a recorder that does not stop fails the test instead of
// hanging it.
constexpr int kStopWaitMs = 120000;

// Before main, while the process has one thread: the mounts below live and die with this
// process and nothing else on the machine sees them.
const bool g_ownMounts = [] {
    // unshare moves the calling thread alone, and threads started later inherit its namespace.
    // Called after other threads exist, it would leave those seeing the old mounts.
    if (::geteuid() != 0 || ::unshare(CLONE_NEWNS) != 0)
        return false;
    // A new namespace can still share mount events with the one it was copied from. Making the
    // whole tree private stops the tmpfs mounts from spreading there.
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}();

// An 8 MiB tmpfs mounted over a temporary directory for the lifetime of the object. A failed mount
// is not reported here: the user must ask mounted() before writing, or the files land on the
// ordinary disk.
class SmallTmpfs
{
public:
    SmallTmpfs()
    {
        m_mounted = m_dir.isValid()
                    && ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, "size=8m,mode=0700") == 0;
    }
    // The body runs before m_dir is destroyed, so the mount is gone when QTemporaryDir removes the
    // directory.
    ~SmallTmpfs()
    {
        // MNT_DETACH takes the mount out of the tree even while a file on it is still open, where
        // a plain unmount would fail as busy.
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }

    // Fills the file system up to all but `leave` bytes.
    void fill(off_t leave)
    {
        // O_APPEND lets a second call go on from an existing filler instead of overwriting its
        // start.
        const int fd = ::open(QFile::encodeName(filler()).constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        ASSERT_GE(fd, 0);
        static const char chunk[4096] = {};
        // A write that finds some room left may be short and still counts as progress; the loop
        // ends at the first one that stores nothing.
        while (::write(fd, chunk, sizeof chunk) > 0) {
        }
        const off_t size = ::lseek(fd, 0, SEEK_END);
        // Room is made by cutting the full filler back: if it took all 8 MiB, a leave of 1.5 MiB
        // shrinks it to 6.5 MiB. With leave 0 the disk stays full.
        if (leave > 0) {
            ASSERT_EQ(::ftruncate(fd, size > leave ? size - leave : 0), 0);
        }
        ::close(fd);
    }
    void release() { QFile::remove(filler()); }

private:
    QString filler() const { return path() + QStringLiteral("/.filler"); }
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

// Noisy H.264 (some 70 KB a picture), one slice a picture, a key frame a second, as
// Annex-B pictures.
const std::vector<QByteArray> &h264Pictures()
{
    // Built once for the whole process, as the encoding is slow. When ffmpeg fails the list stays
    // empty, which SetUp turns into a failed assertion before a recorder divides by its size.
    static const std::vector<QByteArray> pictures = [] {
        std::vector<QByteArray> out;
        QTemporaryDir dir;
        const QString path = dir.path() + "/noise.h264";
        QProcess ff;
        // Six seconds at 15 pictures a second make 90 pictures. Without B-frames the decoding
        // order is the display order, so a file cut off after any picture has no gap before it.
        ff.start("ffmpeg", {"-nostdin", "-v", "error", "-f", "lavfi", "-i",
                            QString("testsrc=size=%1x%2:rate=%3").arg(kWidth).arg(kHeight).arg(kFps), "-vf",
                            "noise=alls=60:allf=t+u", "-t", "6", "-c:v", "libx264", "-g", QString::number(kFps), "-bf",
                            "0", "-qp", "18", "-f", "h264", path});
        ff.waitForFinished(120000);
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return out;
        const QByteArray s = f.readAll();
        // Cut after every slice (NAL types 1 and 5): what precedes it belongs to its picture.
        int start = 0;
        // The bound keeps the NAL header byte at i + 3 inside the data.
        for (int i = 0; i + 3 < s.size(); ++i) {
            if (s[i] != 0 || s[i + 1] != 0 || s[i + 2] != 1)
                continue;
            // The low five bits of the header are the NAL type. Parameter sets and other types are
            // passed over without a cut, so they stay in front of the slice that follows them.
            const int type = s[i + 3] & 0x1F;
            if (type == 1 || type == 5) {
                // The next start code ends this picture. If a zero stands right before it, the
                // code is the four-byte form and the cut moves back by one, so the whole code goes
                // to the next picture.
                int next = s.indexOf(QByteArray("\x00\x00\x01", 3), i + 3);
                if (next < 0)
                    next = s.size();
                else if (next > 0 && s[next - 1] == 0)
                    --next;
                out.push_back(s.mid(start, next - start));
                start = next;
                // The loop's ++i then continues exactly at the next picture's first byte.
                i = next - 1;
            }
        }
        return out;
    }();
    return pictures;
}

// The NAL units of an Annex-B picture, without start codes.
std::vector<QByteArray> nalUnits(const QByteArray &picture)
{
    std::vector<QByteArray> out;
    int at = picture.indexOf(QByteArray("\x00\x00\x01", 3));
    while (at >= 0) {
        const int begin = at + 3;
        int next = picture.indexOf(QByteArray("\x00\x00\x01", 3), begin);
        int end = next < 0 ? picture.size() : next;
        // A NAL unit does not end in a zero byte, so trailing zeros are padding or the first byte
        // of a four-byte start code.
        while (end > begin && picture[end - 1] == 0)
            --end;
        out.push_back(picture.mid(begin, end - begin));
        at = next;
    }
    return out;
}

// One picture as RTP datagrams (payload type 96): single NAL units, FU-A for large ones,
// the marker on the picture's last packet.
std::vector<Bytes> rtpPicture(const QByteArray &picture, uint16_t &sequence, uint32_t timestamp)
{
    std::vector<Bytes> out;
    // Puts the 12-byte RTP header before the payload. The sequence number is the caller's
    // variable, so it runs on from picture to picture and wraps from 65535 to 0 as RTP expects.
    auto packet = [&](const Bytes &payload) {
        Bytes d(12);
        // Version 2, without padding, extension or contributing sources.
        d[0] = 0x80;
        d[1] = 96;
        d[2] = uint8_t(sequence >> 8);
        d[3] = uint8_t(sequence);
        for (int i = 0; i < 4; ++i)
            d[size_t(4 + i)] = uint8_t(timestamp >> (24 - 8 * i));
        // The same source identifier in each packet makes them one stream for the receiver.
        d[8] = 0x12, d[9] = 0x34, d[10] = 0x56, d[11] = 0x78;
        d.insert(d.end(), payload.begin(), payload.end());
        ++sequence;
        out.push_back(std::move(d));
    };
    // Limits the NAL bytes in a packet; the 12-byte RTP header and the two FU-A bytes come on top,
    // so a fragment is at most 1214 bytes long.
    constexpr int kMtu = 1200;
    for (const QByteArray &nal : nalUnits(picture)) {
        const auto *n = reinterpret_cast<const uint8_t *>(nal.constData());
        if (nal.size() <= kMtu) {
            packet(Bytes(n, n + nal.size()));
            continue;
        }
        // Starts at 1 because the NAL header byte is not sent as data; the receiver rebuilds it
        // from the two FU-A bytes. A NAL unit of 3000 bytes goes out as 1200, 1200 and 599 bytes,
        // from offsets 1, 1201 and 2401.
        for (int at = 1; at < nal.size(); at += kMtu) {
            const int len = std::min(kMtu, int(nal.size()) - at);
            // The first byte keeps the top three bits of the NAL header and sets type 28 (FU-A).
            // The second holds the start bit 0x80, the end bit 0x40 and the original type. In the
            // 3000-byte example the end bit is set at 2401 + 599 = 3000.
            Bytes p = {uint8_t((n[0] & 0xE0) | 28),
                       uint8_t((at == 1 ? 0x80 : 0) | (at + len == nal.size() ? 0x40 : 0) | (n[0] & 0x1F))};
            p.insert(p.end(), n + at, n + at + len);
            packet(p);
        }
    }
    // Which packet is the last is known only now, so the marker bit is added afterwards. A picture
    // without NAL units gives no packets.
    if (!out.empty())
        out.back()[1] |= 0x80;
    return out;
}

// Noise pictures for the AVI recorders (some 35 KB a picture in MPEG-4 v2).
const std::vector<cv::Mat> &noiseFrames()
{
    static const std::vector<cv::Mat> frames = [] {
        std::vector<cv::Mat> out;
        cv::RNG rng(1234);
        for (int i = 0; i < 8; ++i) {
            // The Mat is made inside the loop because copies of a cv::Mat share their pixels: one
            // Mat refilled each time would leave eight entries with the same picture.
            cv::Mat m(kHeight, kWidth, CV_8UC3);
            rng.fill(m, cv::RNG::UNIFORM, 0, 256);
            out.push_back(m);
        }
        return out;
    }();
    return frames;
}

// Answers 100 GiB for whichever folder is asked, so a recorder that looks at the free space
// through it sees room on the 8 MiB tmpfs and goes on until its writes meet the full disk.
class PlentyOfSpace : public FreeSpaceProvider
{
public:
    std::optional<int64_t> AvailableBytes(const QString &) override { return 100LL << 30; }
};

// One recorder kind: starts recording into a folder, takes one more picture, tells whether
// it still records and which file it wrote.
class Recorder
{
public:
    virtual ~Recorder() = default;
    virtual bool start(const QString &folder) = 0;
    virtual void feed(int n) = 0;
    virtual bool recording() = 0;
    virtual void stop() = 0;
    virtual QString file() = 0;
    // The folder it reports as low on space.
    virtual QString reportedFolder() = 0;
};

// Empty when there is no match or more than one. The feeding loop may ask before the file exists:
// an empty path has size 0, so it simply keeps feeding.
QString onlyFile(const QString &folder, const QString &pattern)
{
    const QStringList names = QDir(folder).entryList({pattern}, QDir::Files);
    return names.size() == 1 ? folder + "/" + names.first() : QString();
}

class WindowAvi : public Recorder
{
public:
    bool start(const QString &dir) override
    {
        folder = dir;
        r.SetFreeSpaceProvider(&space);
        r.SetFilePath(dir + "/window.avi");
        r.SetVideoSize(kWidth, kHeight);
        r.SetFps(kFps);
        r.BeginRecord();
        // The writer opens on the recorder's thread, so start waits for it and a writer that does
        // not open is reported as a failed start.
        return waitFor([&] { return r.IsWriterOpen(); }, 30000);
    }
    void feed(int n) override
    {
        // Pushes only while the queue has more than two entries free; otherwise it gives the
        // writer a millisecond, so the feeding loop does not outrun the encoder. The picture
        // number n is then skipped, which noise does not show.
        if (r.QueuedFrameCount() < RecordThread::kQueueEntries - 2)
            r.PushFrame(noiseFrames()[size_t(n) % noiseFrames().size()]);
        else
            QThread::msleep(1);
    }
    bool recording() override { return r.isRunning(); }
    void stop() override { r.StopRecord(); }
    QString file() override { return onlyFile(folder, "*.avi"); }
    QString reportedFolder() override { return folder; }

    // Declared before r, so the provider is still there while the recorder is destroyed.
    PlentyOfSpace space;
    RecordThread r;
    QString folder;
};

class SidePanelAvi : public Recorder
{
public:
    bool start(const QString &dir) override
    {
        path = dir + "/panel.avi";
        folder = dir;
        r.Setup(path, QSize(kWidth, kHeight), kFps);
        r.Start();
        return true;
    }
    void feed(int n) override
    {
        const cv::Mat &m = noiseFrames()[size_t(n) % noiseFrames().size()];
        // The QImage only wraps the Mat's memory, which lives in a static list and so outlasts it.
        // The step is passed because rows need not be packed. The Mat's blue-green-red order does
        // not matter for noise.
        const QImage image(m.data, m.cols, m.rows, int(m.step), QImage::Format_RGB888);
        // A refused picture is offered again until the recorder takes it. The run flag ends the
        // wait when the recorder has given up on the full disk, where no push would succeed any
        // more.
        waitFor([&] { return r.PushImage(image) || !r.IsRunFlagSet(); }, 10000);
    }
    bool recording() override { return r.isRunning(); }
    void stop() override { r.Stop(); }
    QString file() override { return path; }
    QString reportedFolder() override { return folder; }

    RecordQImage r;
    QString path;
    QString folder;
};

class CameraMp4 : public Recorder
{
public:
    bool start(const QString &dir) override
    {
        folder = dir;
        path = dir + "/camera.mp4";
        r.SetFilePath(path);
        r.SetVideoSize(kWidth, kHeight);
        r.StartRecord();
        return waitFor([&] { return r.IsReady(); }, 30000);
    }
    void feed(int n) override
    {
        const std::vector<QByteArray> &pictures = h264Pictures();
        // The timestamp steps by 6000, one picture at 15 a second on the 90 kHz video clock. After
        // the last picture the list starts over at its first, a key frame, while sequence numbers
        // and timestamps run on.
        for (const Bytes &d : rtpPicture(pictures[size_t(n) % pictures.size()], sequence, uint32_t(n) * 6000))
            r.FeedVideoPacket(reinterpret_cast<const char *>(d.data()), int(d.size()));
        // The recorder's queue holds 25 pictures; it is given the time to write them.
        waitFor([&] { return r.QueuedVideoUnits() == 0 || !r.IsRecording(); }, 10000);
    }
    bool recording() override { return r.isRunning(); }
    void stop() override { r.StopRecord(); }
    QString file() override { return path; }
    QString reportedFolder() override { return folder; }

    Mp4ThreadV1 r;
    QString path;
    QString folder;
    uint16_t sequence = 1;
};

class RollingMp4 : public Recorder
{
public:
    bool start(const QString &dir) override
    {
        folder = dir;
        return r.Start(dir, 60, kFps, kWidth, kHeight);
    }
    void feed(int n) override
    {
        const std::vector<QByteArray> &pictures = h264Pictures();
        const QByteArray &p = pictures[size_t(n) % pictures.size()];
        // One call takes one whole Annex-B picture with its start codes. A refusal is retried
        // until the recorder accepts it or stops recording.
        waitFor([&] { return r.PushBytes(reinterpret_cast<const uint8_t *>(p.constData()), int(p.size())) || !r.IsRecording(); },
                10000);
    }
    bool recording() override { return r.IsRecording(); }
    void stop() override { r.Stop(); }
    QString file() override { return onlyFile(folder, "*.mp4"); }
    QString reportedFolder() override { return folder; }

    Mp4FileRecorder r;
    QString folder;
};

// The scheduled remux against GStreamer's RTSP server sending noise at about 2 Mbit/s.
class ScheduledMp4 : public Recorder
{
public:
    bool start(const QString &dir) override
    {
        if (!server.start({"--auth", "digest", "--pattern", "snow", "--no-audio"})) {
            ADD_FAILURE() << server.error().toStdString();
            return false;
        }
        // The target folder is a program-wide setting, so it is set and published before
        // StartRecord. Each start overwrites it with the folder of its own tmpfs.
        ScheduledRecordingDir = dir;
        ProgramSettings::publish();
        // The recorder writes into a subfolder named after the camera, so it reports this folder
        // as low and not the root of the tmpfs.
        folder = dir + "/cam";
        r.SetFreeSpaceProvider(&space);
        r.SetTiming(RemuxTiming{600000, 30000000, 5000});
        r.SetRecordParams("cam", QString("rtsp://127.0.0.1:%1/mainstream").arg(server.port()), "admin", "secret");
        r.StartRecord();
        return waitFor([&] { return r.IsRecording(); }, 90000);
    }
    // The pictures come from the RTSP server by themselves; the pause merely paces the test's
    // loop.
    void feed(int) override { QThread::msleep(20); }
    bool recording() override { return r.isRunning(); }
    void stop() override { r.StopRecord(); }
    QString file() override { return r.LastFilePath(); }
    QString reportedFolder() override { return folder; }

    // Members are destroyed in reverse order, so the recorder goes first, while its server and
    // space provider still exist.
    RtspPeerProcess server;
    PlentyOfSpace space;
    FFmpeg2MP4 r;
    QString folder;
};

// Holds a factory and not a recorder, since each test needs two fresh ones: one for the full disk
// and one for the time after it.
struct Kind
{
    const char *name;
    std::function<std::unique_ptr<Recorder>()> make;
};

const Kind kKinds[] = {
    {"WindowAvi", [] { return std::make_unique<WindowAvi>(); }},
    {"SidePanelAvi", [] { return std::make_unique<SidePanelAvi>(); }},
    {"CameraMp4", [] { return std::make_unique<CameraMp4>(); }},
    {"RollingMp4", [] { return std::make_unique<RollingMp4>(); }},
    {"ScheduledMp4", [] { return std::make_unique<ScheduledMp4>(); }},
};

// How the disk fills: the recording takes the last 1.5 MiB itself, or another writer takes
// all that is left once the file has grown past 512 KiB.
enum class Fill { ByTheRecording, ByAnotherWriter };

// The int is an index into kKinds. The file system is a fixture member, so each test has a tmpfs
// of its own and the recorders, local to the test body, are destroyed before it is unmounted.
class FullDiskRecording : public ::testing::TestWithParam<std::tuple<int, Fill>>
{
protected:
    // A skip or a failed assertion in SetUp keeps the test body from running, so the body may rely
    // on a mounted tmpfs and a non-empty picture list.
    void SetUp() override
    {
        if (!g_ownMounts)
            GTEST_SKIP() << "needs root for a tmpfs in a mount namespace of its own";
        ASSERT_TRUE(m_fs.mounted()) << "the tmpfs did not mount";
        ASSERT_GT(h264Pictures().size(), size_t(50)) << "ffmpeg made no test stream";
    }
    SmallTmpfs m_fs;
};

TEST_P(FullDiskRecording, StopsAndKeepsAFileThatPlaysToItsLastWholePicture)
{
    const Kind &kind = kKinds[std::get<0>(GetParam())];
    const Fill fill = std::get<1>(GetParam());
    std::unique_ptr<Recorder> recorder = kind.make();

    std::mutex lock;
    QStringList lowFolders, roomFolders;
    // The connection has no receiver object, so the lambda runs directly on whichever thread emits
    // the signal. That is why the lists are guarded by the mutex.
    const QMetaObject::Connection told = QObject::connect(
        &RecordingSpaceNotice::instance(), &RecordingSpaceNotice::changed, [&](const QString &folder, bool enough) {
            std::lock_guard<std::mutex> guard(lock);
            (enough ? roomFolders : lowFolders) << folder;
        });
    // The lambda refers to locals of this test while the notice object outlives it. A failed
    // ASSERT returns early, so the disconnection sits in a destructor; declared after the lists,
    // it runs before they go.
    struct Disconnect
    {
        QMetaObject::Connection c;
        ~Disconnect() { QObject::disconnect(c); }
    } disconnect{told};

    LogCapture log;
    // Must come before start: the recording then finds 1.5 MiB, room for some 22 pictures of 70
    // KB.
    if (fill == Fill::ByTheRecording)
        m_fs.fill(1536 * 1024);
    ASSERT_TRUE(recorder->start(m_fs.path())) << kind.name << " did not start";
    bool filled = fill == Fill::ByTheRecording;
    int fed = 0;
    QElapsedTimer waited;
    waited.start();
    while (recorder->recording() && waited.elapsed() < kStopWaitMs) {
        recorder->feed(fed++);
        // Waiting for 512 KiB makes sure that whole pictures are in the file before the other
        // writer takes the rest.
        if (!filled && QFileInfo(recorder->file()).size() > 512 * 1024) {
            m_fs.fill(0);
            filled = true;
        }
    }
    // Read before stop(), which would end the recording in any case and hide that it had not
    // stopped by itself.
    const bool stoppedByItself = !recorder->recording();
    recorder->stop();
    ASSERT_TRUE(stoppedByItself) << kind.name << " still records " << kStopWaitMs << " ms into a full disk";
    EXPECT_TRUE(filled) << kind.name << "'s file never grew past 512 KiB";

    // Exactly one line is wanted: none means a silent stop, and several mean the failure was
    // logged again for later pictures.
    const QStringList lines = log.lines().filter("recording ended early");
    ASSERT_EQ(lines.size(), 1) << kind.name << " logs:\n" << log.joined().toStdString();
    const QRegularExpressionMatch keeps = QRegularExpression("keeps (\\d+) pictures").match(lines.first());
    ASSERT_TRUE(keeps.hasMatch()) << lines.first().toStdString();
    const int kept = keeps.captured(1).toInt();
    EXPECT_GT(kept, 0) << kind.name;
    {
        std::lock_guard<std::mutex> guard(lock);
        // Comparing with a one-element list checks the folder and also that it was reported once,
        // not for each failed write.
        EXPECT_EQ(lowFolders, QStringList{recorder->reportedFolder()}) << kind.name << " did not report the full disk";
    }

    const QString path = recorder->file();
    ASSERT_TRUE(QFile::exists(path)) << kind.name << " left no file";
    const QString errors = MediaProbe::DecodeErrors(path);
    EXPECT_TRUE(errors.isEmpty()) << kind.name << " " << path.toStdString() << ":\n" << errors.toStdString();
    // With -count_frames ffprobe decodes the stream and counts, so the number does not rest on
    // what the header claims. It arrives as a JSON string, hence the detour over toString.
    const QJsonObject video = MediaProbe::Stream(MediaProbe::Probe(path, {"-count_frames"}), "video");
    EXPECT_EQ(video.value("nb_read_frames").toString().toInt(), kept) << kind.name << " " << path.toStdString();

    // With room back, the next recording into the folder says so.
    m_fs.release();
    std::unique_ptr<Recorder> again = kind.make();
    ASSERT_TRUE(again->start(m_fs.path())) << kind.name << " did not start again";
    // Takes the lock on each call, because the notice may arrive from a recorder thread while the
    // loop below is asking.
    auto roomTold = [&] {
        std::lock_guard<std::mutex> guard(lock);
        return roomFolders.contains(again->reportedFolder());
    };
    waited.restart();
    // Keeps feeding because start alone need not bring the notice. The loop also ends if this
    // second recording stops or the time runs out, and the check after it then fails.
    for (int n = 0; !roomTold() && again->recording() && waited.elapsed() < kStopWaitMs; ++n)
        again->feed(n);
    again->stop();
    EXPECT_TRUE(roomTold()) << kind.name << " did not tell that there is room again";
}

// Five kinds times two ways to fill give ten tests, with names such as
// CameraMp4_FilledByAnotherWriter. Range excludes its upper bound, so a kind added to kKinds is
// covered without a change here.
INSTANTIATE_TEST_SUITE_P(Disk, FullDiskRecording,
                         ::testing::Combine(::testing::Range(0, int(std::size(kKinds))),
                                            ::testing::Values(Fill::ByTheRecording, Fill::ByAnotherWriter)),
                         [](const ::testing::TestParamInfo<std::tuple<int, Fill>> &info) {
                             return std::string(kKinds[std::get<0>(info.param)].name)
                                    + (std::get<1>(info.param) == Fill::ByTheRecording ? "_FilledByTheRecording"
                                                                                       : "_FilledByAnotherWriter");
                         });

// An AVI torn by the full disk whose index no longer fits: mended without one, the header
// no longer claims an index and the file still plays every whole picture.
TEST(FullDiskAviMend, WithoutRoomForTheIndexTheFileStillPlays)
{
    if (!g_ownMounts)
        GTEST_SKIP() << "needs root for a tmpfs in a mount namespace of its own";
    SmallTmpfs fs;
    ASSERT_TRUE(fs.mounted());
    // 1000 small pictures: an index of 16 KB, more than the cut frees.
    const QString path = fs.path() + "/torn.avi";
    {
        AviRecordingFile file;
        ASSERT_TRUE(file.Open(path, kFps, 64, 48));
        cv::RNG rng(7);
        cv::Mat picture(48, 64, CV_8UC3);
        for (int i = 0; i < 1000; ++i) {
            rng.fill(picture, cv::RNG::UNIFORM, 0, 256);
            ASSERT_TRUE(file.Write(picture));
        }
        file.Close();
    }
    const QJsonObject whole = MediaProbe::Stream(MediaProbe::Probe(path), "video");
    ASSERT_EQ(whole.value("nb_frames").toString().toInt(), 1000);
    // Cut in the middle of the movi list, then nothing left on the disk.
    const qint64 cut = QFileInfo(path).size() / 2 + 3;
    // The cut has to come before the filling, so that the filler also takes the room the cut gives
    // back. About 500 pictures remain, and at 16 bytes each their index needs some 8000 bytes.
    ASSERT_TRUE(QFile::resize(path, cut));
    fs.fill(0);

    AviFileRepair::Result r;
    // Mend succeeds even though the index cannot be written; the missing index shows in r.indexed
    // alone.
    ASSERT_TRUE(AviFileRepair::Mend(path, r));
    EXPECT_TRUE(r.mended);
    EXPECT_FALSE(r.indexed) << "the index found room after all: the test lost its point";
    // Half the file holds about 500 of the 1000 pictures. The wide range allows for noise pictures
    // that are not all the same size.
    EXPECT_GT(r.pictures, 300);
    EXPECT_LT(r.pictures, 700);
    fs.release();
    const QString errors = MediaProbe::DecodeErrors(path);
    EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
    const QJsonObject video = MediaProbe::Stream(MediaProbe::Probe(path, {"-count_frames"}), "video");
    // The first count is what decodes and the second what the file declares. Both must equal the
    // repair's own count, so the header was corrected to the shortened file.
    EXPECT_EQ(video.value("nb_read_frames").toString().toInt(), int(r.pictures));
    EXPECT_EQ(video.value("nb_frames").toString().toInt(), int(r.pictures));
    // avih's flags: AVIF_HASINDEX cleared.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray head = f.read(4096);
    const int avih = head.indexOf("avih");
    ASSERT_GT(avih, 0);
    // After the four letters of avih come four bytes of chunk size, then the flags as the fourth
    // 32-bit field, 12 bytes in. They are little-endian, so bit 0x10 is in the first byte.
    EXPECT_EQ(uint8_t(head[avih + 8 + 12]) & 0x10, 0) << "the header still claims an index";
}

} // namespace
