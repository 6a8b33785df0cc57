#include "OpenCvCodecs.h"

#include "LoadableModule.h"
#include "OpenCvCodecsModule.h"

#include <thread>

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
    return m ? m->imread(path, flags) : cv::Mat();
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
