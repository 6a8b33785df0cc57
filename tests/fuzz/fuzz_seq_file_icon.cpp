// Feeds arbitrary bytes to the thumbnail reader of sequences as a file: the header and first
// block tests, the block parser and the icon made from the first frame. It must never read
// outside the bytes it took from the file, and an icon it makes has the asked size.
#include "SeqFileIcon.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

// The application lives as long as the fuzzer: what Qt's offscreen platform and fontconfig
// (the video mark's text) set up once for it stays.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\n"
           "leak:QScreen::QScreen\n"
           "leak:QPlatformScreen::QPlatformScreen\n"
           "leak:QWindowSystemInterface::handleScreenAdded\n"
           "leak:QtSharedPointer::ExternalRefCountData::getAndRef\n"
           "leak:QObject::QObject\n"
           "leak:libfontconfig.so\n";
}

namespace {
void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

struct Fixture
{
    Fixture()
    {
        qInstallMessageHandler(quiet);
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz_seq_file_icon";
        static char *argv[] = {name, nullptr};
        app = new QGuiApplication(argc, argv);
    }
    QGuiApplication *app = nullptr;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("in.seq"));
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Fixture f;
    {
        QFile out(f.path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        if (size)
            out.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    const QIcon icon = MakeSeqFileIcon(f.path, 40, 30);
    if (!icon.isNull() && icon.availableSizes() != QList<QSize>{QSize(40, 30)})
        std::abort();
    return 0;
}
