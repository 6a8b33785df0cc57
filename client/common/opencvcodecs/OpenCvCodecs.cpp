#include "OpenCvCodecs.h"

#include "LoadableModule.h"
#include "OpenCvCodecsModule.h"

#include <QDebug>
#include <QFile>
#include <QString>

#include <cstring>
#include <fstream>
#include <thread>

namespace {

// The picture files the client opens itself (library, reports, the editor) are JPEG, and
// BMP or PNG at most. OpenCV would decode many more from a file the user picks (TIFF, JPEG
// 2000, PNM, Radiance, OpenEXR, WebP, Sun raster, and DICOM and the rest through GDAL):
// decoders the program has no use for are not handed outside files.
bool isReadablePicture(const std::vector<uint8_t> &bytes)
{
    auto startsWith = [&bytes](const char *magic, size_t size) {
        return bytes.size() >= size && std::memcmp(bytes.data(), magic, size) == 0;
    };
    return startsWith("\xff\xd8\xff", 3) || startsWith("\x89PNG\r\n\x1a\n", 8) || startsWith("BM", 2);
}

} // namespace

OpenCvCodecsModule *OpenCvCodecs::module()
{
    static OpenCvCodecsModule *const loaded = LoadableModule::object<OpenCvCodecsModule>(
        "MORAVEL_OPENCV_CODECS_MODULE", MORAVEL_OPENCV_CODECS_MODULE, MORAVEL_OPENCV_CODECS_ENTRY,
        "OpenCV codecs (pictures and video files cannot be read or written)");
    return loaded;
}

void OpenCvCodecs::preload()
{
    std::thread([] { module(); }).detach();
}

cv::Mat OpenCvCodecs::imread(const std::string &path, int flags)
{
    OpenCvCodecsModule *m = module();
    if (!m)
        return cv::Mat();
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return cv::Mat();
    std::vector<uint8_t> head(8);
    file.read(reinterpret_cast<char *>(head.data()), std::streamsize(head.size()));
    head.resize(size_t(file.gcount()));
    if (!isReadablePicture(head)) {
        qWarning().noquote() << QStringLiteral("Picture file refused: %1 is no JPEG, PNG or BMP picture")
                                    .arg(QFile::decodeName(path.c_str()));
        return cv::Mat();
    }
    return m->imread(path, flags);
}

cv::Mat OpenCvCodecs::imdecode(const std::vector<uint8_t> &bytes, int flags)
{
    OpenCvCodecsModule *m = module();
    return m ? m->imdecode(bytes, flags) : cv::Mat();
}

bool OpenCvCodecs::imencode(const std::string &extension, const cv::Mat &picture, std::vector<uint8_t> &bytes)
{
    OpenCvCodecsModule *m = module();
    return m && m->imencode(extension, picture, bytes);
}

bool OpenCvCodecs::firstVideoFrame(const std::string &path, cv::Mat &frame)
{
    OpenCvCodecsModule *m = module();
    return m && m->firstVideoFrame(path, frame);
}
