// Feeds arbitrary bytes to the radiometric picture reader with the picture decoded: the block
// search behind the JPEG part, then the JPEG decoder straight into blue-green-red rows (and
// OpenCV for what it refuses); and to that decoder alone on the whole input. Nothing may be
// read or written outside the data or the picture, and a decoded picture is whole.
#include "JpegCodec.h"
#include "JpgPlusImg.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

namespace {
void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

void checkPicture(const cv::Mat &picture)
{
    if (!picture.empty() && (picture.type() != CV_8UC3 || picture.rows < 1 || picture.cols < 1))
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool init = [] {
        qInstallMessageHandler(quiet);
        return true;
    }();
    (void)init;

    // Exactly sized copies, so reads past the input are caught.
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    JpgPlusImg file;
    cv::Mat picture;
    if (file.LoadFromBytes(bytes, true, &picture) && file.GetJpegBytes().size() > bytes.size())
        std::abort();
    checkPicture(picture);

    cv::Mat direct;
    const bool decoded = JpegCodec::DecodeBgr(reinterpret_cast<const uint8_t *>(bytes.constData()), size, direct);
    if (decoded == direct.empty())
        std::abort();
    checkPicture(direct);
    return 0;
}
