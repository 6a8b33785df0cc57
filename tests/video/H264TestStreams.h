#pragma once
// H.264 test streams made by ffmpeg, and ffmpeg's own per-picture md5s of them, for
// comparing our decoding paths picture by picture.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace H264TestStreams {

// Encodes `frames` pictures of ffmpeg's moving test pattern at width x height into an
// Annex-B file under `dir` (libx264, 4:2:0, B-pictures as x264 chooses unless `extra`
// says otherwise). Empty on failure, with the reason in `error`.
QString make(const QString &dir, int width, int height, int frames, const QStringList &extra = {},
             QString *error = nullptr);

// The md5 of every picture of the file as `ffmpeg -i f -f framemd5 -pix_fmt yuv420p` gives it.
QStringList frameMd5s(const QString &path, QString *error = nullptr);

QByteArray readAll(const QString &path);

// Every picture of the file decoded by ffmpeg as tight I420 (`-f rawvideo -pix_fmt yuv420p`).
std::vector<QByteArray> rawI420Frames(const QString &path, int width, int height, QString *error = nullptr);

// Byte offsets of the pictures' first slices (NAL types 1 and 5) in an Annex-B stream with
// one slice per picture.
std::vector<int> pictureOffsets(const QByteArray &stream);

QString md5Hex(const uint8_t *bytes, size_t size);

// Packs a 4:2:0 picture given by plane pointers and strides into tight I420.
std::vector<uint8_t> packI420(const uint8_t *y, const uint8_t *u, const uint8_t *v, int width, int height,
                              int lumaStride, int chromaStride);

// Chunk sizes from 1 to `largest` in a fixed pseudo-random order that covers `total` bytes.
std::vector<int> randomChunks(size_t total, int largest, unsigned seed);

} // namespace H264TestStreams
