// Feeds arbitrary bytes to the sequence listing as the readers use it: the header check, the
// block walk from offset 256, the search for a first block in a later window, and the frame
// decode with the header applied. Nothing may be read outside the data, and every listed
// block must lie wholly inside it and parse or be refused without harm.
#include "JpgPlusImg.h"
#include "MeasureBlock.h"
#include "SeqFileFormat.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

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

    // An exactly sized copy, so reads past the input are caught.
    const std::vector<uint8_t> bytes(data, data + size);
    const int64_t n = int64_t(size);
    SeqFileHeader header{};
    if (n > int64_t(SeqFileHeader::Size) && IsSeqFileHeader(bytes.data()))
        std::copy(bytes.begin(), bytes.begin() + SeqFileHeader::Size, header.bytes);

    JpgPlusImg frame;
    auto visit = [&](int64_t position, uint32_t length) {
        if (position < 0 || int64_t(length) < 1024 || position + int64_t(length) > n)
            std::abort();
        if (frame.ParseMeasureBlock(bytes.data() + position, length))
            ApplySeqHeader(header, &frame);
        return true;
    };
    ListSeqBlocks(bytes.data(), n, SeqFileHeader::Size, n, visit);
    const int64_t first = FindSeqBlock(bytes.data(), n);
    if (first >= 0) {
        if (first + 1024 > n)
            std::abort();
        ListSeqBlocks(bytes.data(), n, first, n, visit);
    }
    return 0;
}
