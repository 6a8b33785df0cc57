// Feeds arbitrary bytes to the sequence player as a file, read whole and mapped: the header
// check, its own block walk and every listed frame parsed with the header applied. Nothing may
// be read outside the file, and both ways of opening must list the same frames.
#include "SeqVideoFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {
void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

struct Fixture
{
    Fixture() { qInstallMessageHandler(quiet); }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("in.seq"));
};

int walk(SeqVideoFile &file)
{
    const int n = file.GetFrameCount();
    if (n < 0)
        std::abort();
    for (int i = 0; i < n; ++i) {
        JpgPlusImg *frame = file.FrameAt(i);
        int w = 0, h = 0;
        if (frame)
            frame->GetSize(&w, &h);
        if (w < 0 || h < 0)
            std::abort();
    }
    if (file.FrameAt(n) || file.FrameAt(-1))
        std::abort();
    return n;
}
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
    SeqVideoFile loaded;
    const bool loadedOk = loaded.LoadFile(f.path);
    const int read = walk(loaded);
    SeqVideoFile mapped;
    mapped.MapFile(f.path);
    const int listed = walk(mapped);
    // A file both readers take lists the same blocks.
    if (loadedOk && listed > 0 && listed != read)
        std::abort();
    return 0;
}
