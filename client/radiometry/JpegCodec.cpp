/*
 * Compresses RGB32 rows into an OutputBuffer and decompresses JPEG data into an OpenCV matrix,
 * with a header-only size check beside them. Each of the three paths sets up its own ErrorManager
 * and calls setjmp before creating its libjpeg object, because a libjpeg error comes back there by
 * longjmp; the object is then destroyed and failure returned. The libjpeg state lives on the stack
 * of the call, so calls share nothing but the buffers their callers pass in.
 */
#include "JpegCodec.h"

#include <QDebug>
#include <QtGlobal>

#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#ifndef JCS_EXTENSIONS
#error "libjpeg-turbo's extended colour spaces are needed (JCS_EXT_BGRX, JCS_EXT_BGR)"
#endif

namespace JpegCodec {

namespace {

// Decoded pictures larger than this are refused before anything is allocated for them.
constexpr uint64_t MaxDecodedPixels = uint64_t(1) << 26;
// Rows handed to libjpeg per call.
constexpr int RowBatch = 16;

// libjpeg's default error handler ends the process; this one logs the message and jumps
// back to the call that set `jump`.
struct ErrorManager
{
    // Must stay the first member: libjpeg knows only this part, and errorExit casts its address
    // back to the whole ErrorManager.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

void logMessage(j_common_ptr info)
{
    char text[JMSG_LENGTH_MAX];
    info->err->format_message(info, text);
    qWarning().noquote() << QStringLiteral("Reruvere-VID: JPEG: ") + QString::fromLatin1(text);
}

[[noreturn]] void errorExit(j_common_ptr info)
{
    logMessage(info);
    std::longjmp(reinterpret_cast<ErrorManager *>(info->err)->jump, 1);
}

void installErrors(ErrorManager &errors)
{
    // Fills in all the default handlers, so the two replacements have to come after it.
    jpeg_std_error(&errors.pub);
    errors.pub.error_exit = errorExit;
    errors.pub.output_message = logMessage;
}

// Destination writing into an OutputBuffer, doubling it when full.
struct Destination
{
    // First member for the same reason as in ErrorManager: the callbacks cast info->dest back to
    // Destination.
    jpeg_destination_mgr pub;
    OutputBuffer *out;
};

void initDestination(j_compress_ptr info)
{
    auto *d = reinterpret_cast<Destination *>(info->dest);
    d->pub.next_output_byte = d->out->data();
    d->pub.free_in_buffer = d->out->capacity();
}

// libjpeg calls this when the buffer is full, so the whole capacity counts as written. A full
// 65536 bytes asks for 131072 and goes on at byte 65536; the pointer is taken anew because growing
// may move the memory.
boolean emptyOutputBuffer(j_compress_ptr info)
{
    auto *d = reinterpret_cast<Destination *>(info->dest);
    const size_t used = d->out->capacity();
    d->out->reserve(used * 2, used);
    d->pub.next_output_byte = d->out->data() + used;
    d->pub.free_in_buffer = d->out->capacity() - used;
    return TRUE;
}

void termDestination(j_compress_ptr) {}

// Qt's RGB32 is one 32-bit word 0xffRRGGBB per pixel: its byte order in memory follows the
// machine's.
constexpr J_COLOR_SPACE Rgb32Space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;

} // namespace

size_t EncodeRgb32(const uint8_t *pixels, int width, int height, size_t stride, int quality, OutputBuffer &out)
{
    if (!pixels || width < 1 || height < 1 || width > JPEG_MAX_DIMENSION || height > JPEG_MAX_DIMENSION)
        return 0;
    // The doubling in emptyOutputBuffer needs a capacity above zero to start from.
    out.reserve(65536, 0);
    // Nothing below may need a destructor: an error jumps back to the setjmp.
    jpeg_compress_struct info;
    ErrorManager errors;
    Destination destination;
    info.err = &errors.pub;
    installErrors(errors);
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return 0;
    }
    jpeg_create_compress(&info);
    destination.pub.init_destination = initDestination;
    destination.pub.empty_output_buffer = emptyOutputBuffer;
    destination.pub.term_destination = termDestination;
    destination.out = &out;
    info.dest = &destination.pub;
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 4;
    info.in_color_space = Rgb32Space;
    // Reads in_color_space to choose the JPEG's own colour space and sampling, so the input fields
    // are set before it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    JSAMPROW rows[RowBatch];
    while (info.next_scanline < info.image_height) {
        // Taken from libjpeg's own row counter on every turn: 40 rows go in as 16, 16 and 8.
        const JDIMENSION first = info.next_scanline;
        const JDIMENSION n = std::min<JDIMENSION>(RowBatch, info.image_height - first);
        for (JDIMENSION i = 0; i < n; ++i)
            rows[i] = const_cast<JSAMPROW>(pixels + (first + i) * stride);
        jpeg_write_scanlines(&info, rows, n);
    }
    // Writes out what is still held back and the end marker, so the length can only be measured
    // after it.
    jpeg_finish_compress(&info);
    const size_t length = size_t(destination.pub.next_output_byte - out.data());
    jpeg_destroy_compress(&info);
    return length;
}

namespace {

// The decoding proper; `picture` is only sized and filled here, never destroyed.
bool decodeInto(const uint8_t *data, size_t size, cv::Mat &picture)
{
    jpeg_decompress_struct info;
    ErrorManager errors;
    info.err = &errors.pub;
    installErrors(errors);
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // Reading the header sets a default output colour space, so this choice has to follow it.
    info.out_color_space = JCS_EXT_BGR;
    jpeg_calc_output_dimensions(&info);
    // Multiplied in 64 bits so the product cannot wrap: 8192 x 8192 is exactly the limit and
    // passes.
    if (uint64_t(info.output_width) * info.output_height > MaxDecodedPixels) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    bool allocated = true;
    try {
        picture.create(int(info.output_height), int(info.output_width), CV_8UC3);
    } catch (const cv::Exception &) {
        allocated = false;
    }
    if (!allocated) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_start_decompress(&info);
    JSAMPROW rows[RowBatch];
    while (info.output_scanline < info.output_height) {
        const JDIMENSION first = info.output_scanline;
        // libjpeg may return fewer rows than asked for; the next turn resumes at output_scanline.
        const JDIMENSION n = std::min<JDIMENSION>(RowBatch, info.output_height - first);
        for (JDIMENSION i = 0; i < n; ++i)
            rows[i] = picture.ptr<uint8_t>(int(first + i));
        jpeg_read_scanlines(&info, rows, n);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

bool FitsDecodeLimit(const uint8_t *data, size_t size)
{
    if (!data || size < 3 || data[0] != 0xFF || data[1] != 0xD8 || data[2] != 0xFF)
        return false;
    jpeg_decompress_struct info;
    ErrorManager errors;
    info.err = &errors.pub;
    jpeg_std_error(&errors.pub);
    // Replaces errorExit to jump back without logging.
    errors.pub.error_exit = [](j_common_ptr common) {
        std::longjmp(reinterpret_cast<ErrorManager *>(common->err)->jump, 1);
    };
    errors.pub.output_message = [](j_common_ptr) {};
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // decodeInto requests no scaling, so its output size equals the header's size and both checks
    // agree.
    const bool fits = uint64_t(info.image_width) * info.image_height <= MaxDecodedPixels;
    jpeg_destroy_decompress(&info);
    return fits;
}

bool DecodeBgr(const uint8_t *data, size_t size, cv::Mat &picture)
{
    const bool ok = data && size > 0 && decodeInto(data, size, picture);
    // An error midway can leave the picture allocated and partly filled.
    if (!ok)
        picture.release();
    return ok;
}

} // namespace JpegCodec
