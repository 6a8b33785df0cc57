/*
 * Forwards each call to a writer taken from the codecs module at construction. Without one, open()
 * and isOpened() return false and the other calls do nothing.
 */
#include "OpenCvVideoWriter.h"

#include "OpenCvCodecs.h"

// The first use may load the module and wait for it.
OpenCvVideoWriter::OpenCvVideoWriter()
{
    if (OpenCvCodecsModule *module = OpenCvCodecs::module())
        m_writer = module->newVideoWriter();
}

OpenCvVideoWriter::~OpenCvVideoWriter() = default;

bool OpenCvVideoWriter::open(const std::string &path, int fourcc, double fps, cv::Size size, bool isColor)
{
    return m_writer && m_writer->open(path, fourcc, fps, size, isColor);
}

bool OpenCvVideoWriter::isOpened() const
{
    return m_writer && m_writer->isOpened();
}

void OpenCvVideoWriter::write(const cv::Mat &frame)
{
    if (m_writer)
        m_writer->write(frame);
}

void OpenCvVideoWriter::release()
{
    if (m_writer)
        m_writer->release();
}
