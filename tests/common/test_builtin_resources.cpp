// The resources made at build time: the alarm sounds decode as WAV (read here and by
// ffprobe, and fetched by the URL form the sound effect is given), and every picture the
// lock bar, the layout picker and the thermal panel's icon buttons name is there and drawn.

#include "CommonResources.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtEndian>

#include <cmath>

namespace {

// Checks the sounds and pictures built into the program by reading them through their ":/"
// resource paths. The sounds are parsed here chunk by chunk and their tone bursts counted, then
// probed by ffprobe from a temporary copy, and one is fetched through Qt's network access. The
// pictures are loaded and compared with a table of sizes. Each test registers the resources first,
// so it can run on its own.
struct Wav
{
    quint16 format = 0, channels = 0, bits = 0;
    quint32 rate = 0;
    QByteArray data;
};

// The RIFF chunks of a PCM file; an empty optional-like result (format 0) when malformed.
Wav parseWav(const QByteArray &bytes)
{
    Wav wav;
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return wav;
    // The RIFF size leaves out the first 8 bytes, so a file cut short or with bytes added at the
    // end is refused.
    if (qFromLittleEndian<quint32>(bytes.constData() + 4) != quint32(bytes.size() - 8))
        return wav;
    int at = 12;
    bool haveFormat = false;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        // A chunk that claims more bytes than remain makes the whole file malformed, even if a
        // format chunk was already read. The loop condition keeps the subtraction from going below
        // zero.
        if (size > quint32(bytes.size() - at - 8))
            return Wav();
        const char *body = bytes.constData() + at + 8;
        // Sixteen bytes are needed because the last field read, the bit depth, lies at offset 14.
        // Longer format chunks are accepted and their extra bytes passed over.
        if (id == "fmt " && size >= 16) {
            wav.format = qFromLittleEndian<quint16>(body);
            wav.channels = qFromLittleEndian<quint16>(body + 2);
            wav.rate = qFromLittleEndian<quint32>(body + 4);
            wav.bits = qFromLittleEndian<quint16>(body + 14);
            haveFormat = true;
        } else if (id == "data") {
            wav.data = QByteArray(body, int(size));
        }
        // Chunks start at even offsets: one of 5 bytes is followed by a pad byte, so the step is 8
        // + 5 + 1 = 14.
        at += 8 + int(size) + int(size & 1);
    }
    // The chunks may come in either order, so whether both were there is only known after the
    // loop.
    if (!haveFormat || wav.data.isEmpty())
        return Wav();
    return wav;
}

// Tone bursts: runs of 10 ms windows loud enough to hear, separated by quiet ones.
int countBursts(const Wav &wav, int *peak)
{
    const auto *samples = reinterpret_cast<const qint16 *>(wav.data.constData());
    const int count = wav.data.size() / 2;
    // At 44100 Hz a window is 441 samples. The rate must be at least 100, or the window would be
    // empty and the loop below would not advance.
    const int window = int(wav.rate / 100);
    int bursts = 0;
    bool loud = false;
    *peak = 0;
    // A last stretch shorter than one window is left out of both the count and the peak.
    for (int start = 0; start + window <= count; start += window) {
        double sum = 0;
        for (int i = start; i < start + window; ++i) {
            sum += double(samples[i]) * samples[i];
            *peak = std::max(*peak, std::abs(int(samples[i])));
        }
        // Compares the window's root mean square, not single samples, so one stray spike does not
        // make a window loud.
        const bool now = std::sqrt(sum / window) > 2000.0;
        if (now && !loud)
            ++bursts;
        // Only a step from quiet to loud counts: quiet, loud, loud, quiet, loud gives 2. A sound
        // that is loud from its first window counts too, since the state starts as quiet.
        loud = now;
    }
    return bursts;
}

// A resource that cannot be opened gives an empty array, the same as an empty file, so callers
// have to check for that themselves.
QByteArray resource(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(BuiltinResources, AlarmSoundsArePcmWavWithTheirBursts)
{
    initCommonResources();
    const struct
    {
        const char *path;
        int bursts;
    } cases[] = {{":/res/alarmSound.wav", 1}, {":/res/alarmSoundThreeTimes.wav", 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        const QByteArray bytes = resource(QString::fromLatin1(c.path));
        ASSERT_FALSE(bytes.isEmpty());
        const Wav wav = parseWav(bytes);
        // Format 0 marks a failed parse, so stopping here keeps the rate and the samples below
        // from being used unset.
        ASSERT_EQ(wav.format, 1); // PCM
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.bits, 16);
        EXPECT_EQ(wav.rate, 44100u);
        // Two bytes a sample and one channel: 88200 bytes at 44100 Hz last one second.
        const double seconds = double(wav.data.size()) / 2 / wav.rate;
        EXPECT_GT(seconds, 0.2);
        EXPECT_LT(seconds, 2.5);
        int peak = 0;
        EXPECT_EQ(countBursts(wav, &peak), c.bursts);
        // The peak is an absolute value, so a sample of -32768 fails here as well as one of 32767.
        EXPECT_LT(peak, 32767); // not clipped
    }
}

TEST(BuiltinResources, FfprobeDecodesTheAlarmSound)
{
    initCommonResources();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char *name : {"alarmSound.wav", "alarmSoundThreeTimes.wav"}) {
        SCOPED_TRACE(name);
        const QString file = dir.filePath(QString::fromLatin1(name));
        {
            // ffprobe is a separate process and cannot open a Qt resource path, hence the copy on
            // disk. The inner scope closes the file, which flushes it before ffprobe reads it.
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(resource(QStringLiteral(":/res/") + QString::fromLatin1(name)));
        }
        QProcess probe;
        probe.start(QStringLiteral("ffprobe"),
                    {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                     QStringLiteral("format=format_name:stream=codec_name,sample_rate,channels"),
                     QStringLiteral("-of"), QStringLiteral("default=noprint_wrappers=1"), file});
        ASSERT_TRUE(probe.waitForFinished(60000)) << "not within 60 s";
        const QString out = QString::fromUtf8(probe.readAllStandardOutput());
        EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().constData();
        EXPECT_TRUE(out.contains(QStringLiteral("format_name=wav"))) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("codec_name=pcm_s16le"))) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("sample_rate=44100"))) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("channels=1"))) << out.toStdString();
    }
}

// The sound effect is given the resource as a local-file address ("file::/res/...") and
// fetches it through Qt's network access; that fetch yields the resource's bytes.
TEST(BuiltinResources, AlarmSoundLoadsByItsLocalFileAddress)
{
    initCommonResources();
    QNetworkAccessManager manager;
    QNetworkReply *reply = manager.get(QNetworkRequest(QUrl::fromLocalFile(QStringLiteral(":/res/alarmSound.wav"))));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Ends the loop after 60 s if the reply never finishes; the check after the loop tells the two
    // ways out apart.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    // If the reply is already finished, its signal has passed and the loop would wait for the
    // timer instead.
    if (!reply->isFinished())
        loop.exec();
    ASSERT_TRUE(reply->isFinished());
    EXPECT_EQ(reply->error(), QNetworkReply::NoError) << reply->errorString().toStdString();
    EXPECT_EQ(reply->readAll(), resource(QStringLiteral(":/res/alarmSound.wav")));
    // The caller deletes the reply; if an assertion returns earlier, the manager, its parent, does
    // so.
    delete reply;
}

TEST(BuiltinResources, NamedPicturesExistWithTheirSizes)
{
    initCommonResources();
    const QString lock = QStringLiteral(":/Image/res/锁/");
    const QString unlock = QStringLiteral(":/Image/res/解锁/");
    const QString picker = QStringLiteral(":/Image/res/在线预览 画图工具栏/");
    const QString thermal = QStringLiteral(":/Image/res/热像仪控制/");
    // Names must match to the character, including the space before ".png" in some of them.
    const struct
    {
        QString path;
        QSize size;
    } cases[] = {
        {lock + QStringLiteral("底图.png"), {427, 56}},
        {lock + QStringLiteral("Icon.png"), {29, 41}},
        {lock + QStringLiteral("Icon_unlock.png"), {24, 32}},
        {lock + QStringLiteral("button_normal.png"), {58, 49}},
        {lock + QStringLiteral("button_over.png"), {58, 49}},
        {lock + QStringLiteral("button_down.png"), {58, 49}},
        {lock + QStringLiteral("button_disable .png"), {58, 49}},
        {unlock + QStringLiteral("底图.png"), {427, 76}},
        {unlock + QStringLiteral("文本底图.png"), {120, 24}},
        {picker + QStringLiteral("视频分割窗口_菜单项底图 .png"), {141, 42}},
        {picker + QStringLiteral("线.png"), {2, 23}},
        {picker + QStringLiteral("WndCountSelect_Icon_over.png"), {29, 39}},
        {picker + QStringLiteral("WndCountSelect_Icon_down.png"), {29, 39}},
        {picker + QStringLiteral("WndCount1_Icon_normal.png"), {21, 21}},
        {picker + QStringLiteral("WndCount4_Icon_down.png"), {21, 21}},
        {picker + QStringLiteral("WndCount9_Icon_normal.png"), {21, 21}},
        {picker + QStringLiteral("WndCount16_Icon_down.png"), {21, 21}},
        {thermal + QStringLiteral("校准_normal.png"), {23, 24}},
        {thermal + QStringLiteral("远程配置_over.png"), {23, 24}},
        {thermal + QStringLiteral("保存_down.png"), {23, 24}},
        {thermal + QStringLiteral("自动聚焦_normal.png"), {23, 24}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const QImage image(c.path);
        // A missing or undecodable picture gives a null image, and the pixel reads below need a
        // real one.
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), c.size);
        // Drawn, not blank: more than one colour.
        const QRgb first = image.pixel(0, 0);
        // Both loops stop at the first pixel that differs from the top left one; the comparison
        // includes alpha.
        bool varied = false;
        for (int y = 0; y < image.height() && !varied; ++y)
            for (int x = 0; x < image.width() && !varied; ++x)
                varied = image.pixel(x, y) != first;
        EXPECT_TRUE(varied);
    }
    // The pictogram of n panes differs from that of m panes, and each from its selected form.
    const QImage two(picker + QStringLiteral("WndCount1_Icon_normal.png"));
    const QImage four(picker + QStringLiteral("WndCount4_Icon_normal.png"));
    EXPECT_NE(two, four);
    EXPECT_NE(four, QImage(picker + QStringLiteral("WndCount4_Icon_down.png")));
}
