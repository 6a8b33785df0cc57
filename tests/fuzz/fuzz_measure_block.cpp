// Feeds arbitrary bytes to the radiometric file reader: the block search, the header test
// and the block parser, and the whole-file reader that searches on behind refused candidates.
// Nothing may be read outside the data; a block that parses must write back as a block that
// the search finds at once and that parses again.
#include "JpgPlusImg.h"
#include "MeasureBlock.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

namespace {
void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool init = [] {
        qInstallMessageHandler(quiet);
        return true;
    }();
    (void)init;

    // The reader gets a copy of exactly the input, so reads past it are caught.
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    // The file reader searches on behind refused candidates.
    JpgPlusImg loaded;
    loaded.LoadFromBytes(bytes, false, nullptr);

    int position = -1;
    if (!FindMeasureBlock(bytes, &position))
        return 0;
    if (position < 0 || size_t(position) + 1024 > size)
        std::abort();

    JpgPlusImg picture;
    if (!picture.ParseMeasureBlock(reinterpret_cast<const uint8_t *>(bytes.constData()) + position,
                                   size - size_t(position)))
        return 0;

    int length = 0;
    const uint8_t *out = picture.BuildMeasureBlock(&length, nullptr);
    const QByteArray written(reinterpret_cast<const char *>(out), length);
    int again = -1;
    if (length > 256 && (!FindMeasureBlock(written, &again) || again != 0))
        std::abort();
    JpgPlusImg back;
    if (length > 256 && !back.ParseMeasureBlock(reinterpret_cast<const uint8_t *>(written.constData()), size_t(length)))
        std::abort();
    return 0;
}
