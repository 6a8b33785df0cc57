#pragma once

#include "MtItems.h"
#include "MtRecords.h"
#include "OutputBuffer.h"

#include <QByteArray>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QFuture>
#include <QString>

#include <opencv2/core.hpp>

#include <array>
#include <cstdint>
#include <future>
#include <vector>

// The program-wide overlay font ("SimSun", 12 pixels once the first picture is constructed).
extern QFont OverlayFont;
// Marker byte strings; no block carries them and no reader looks for them.
extern const QByteArray MeasureBeginMarker; // "QRVB_MTBEGIN"
extern const QByteArray MeasureEndMarker;   // "QRVB_MTEND"
bool EndsWithMeasureEndMarker(const QByteArray &bytes);

// Camera and capture description of a picture.
struct JpgPlusImageInfo
{
    int32_t width = 0;
    int32_t height = 0;
    QString model;
    QString serial;
    QString lens = QStringLiteral("/");
    QString created = QStringLiteral("2017/05/24 18:45:27");
};

// One radiometric picture: a raw 16-bit frame with the camera's calibration block, the
// measurement parameters, the spots, lines and boxes with their results, and two texts.
//
// All temperatures held by the picture (frame results, item results, the reflected
// temperature) are degrees Celsius. The picture's temperature unit only says in which unit
// the picture is shown: its burnt-in overlay and its file header use it, and the file's
// temperature fields are converted to and from it at the file boundary.
//
// A picture is used by one thread at a time; background saves work on a private copy.
class JpgPlusImg
{
public:
    using FileParams = std::array<float, 7>;

    JpgPlusImg();
    ~JpgPlusImg() = default;
    JpgPlusImg(const JpgPlusImg &) = delete;
    JpgPlusImg &operator=(const JpgPlusImg &) = delete;

    void Reset();
    bool CopyTo(JpgPlusImg *other) const;
    bool IsValid() const;

    void SetSize(int width, int height);
    void GetSize(int *width, int *height) const;
    void SetRawData(const void *data, int length);
    const uint8_t *GetRawData() const;
    int GetRawLength() const { return m_raw.size(); }
    void SetMtData(const void *data, int length);
    const uint8_t *GetMtData() const;
    int GetMtLength() const { return m_calibration.size(); }
    void SetImageParams(const MT_IMG_INFO &record) { m_image = record; }
    MT_IMG_INFO GetImageParams() const { return m_image; }
    void SetEmissivity(float emissivity) { m_image.stMtPara.Emissivity = emissivity; }
    void SetBackgroundTemper(float celsius) { m_image.stMtPara.BKTemper = celsius; }
    void SetDistant(int distanceX10) { m_image.stMtPara.ObjDistX10 = uint32_t(distanceX10); }
    void SetPalette(int index);
    int GetPalette() const { return int(m_image.enColorRule); }
    int GetFilePalette() const { return m_filePalette; }
    float GetMaxTemper() const { return m_image.MaxTemper; }
    float GetMinTemper() const { return m_image.MinTemper; }
    float GetHistMaxTemper() const { return m_image.HistMaxTemper; }
    float GetHistMinTemper() const { return m_image.HistMinTemper; }
    void SetTempUnit(int unit);
    int GetTempUnit() const { return m_tempUnit; }
    void SetImageInfo(const JpgPlusImageInfo &info);
    JpgPlusImageInfo GetImageInfo() const;
    void SetNote(const QString &note) { m_note = note; }
    QString GetNote() const { return m_note; }
    void SetInfoPairs(const QString &pairs) { m_infoPairs = pairs; }
    QString GetInfoPairs() const { return m_infoPairs; }
    void SetFileParams(const FileParams &params) { m_fileParams = params; }
    FileParams GetFileParams() const { return m_fileParams; }
    int GetReservedWord() const { return m_reservedWord; }
    void SetReservedWord(int word) { m_reservedWord = word; }
    QString ModelText() const;
    QString SerialText() const;
    void SetSerialText(const QString &text) { m_serial = text; }
    uint16_t *GetHistBuffer() { return m_histogram.data(); }
    const QByteArray &GetJpegBytes() const { return m_jpeg; }

    // Items: replaced as a whole, except while the picture is being saved.
    void SetMtObjects(const PointInfoList &spots, const LineInfoList &lines, const RectInfoList &boxes);
    const PointInfoList &Spots() const { return m_spots; }
    const LineInfoList &Lines() const { return m_lines; }
    const RectInfoList &Boxes() const { return m_boxes; }

    bool IsMaxAboveHighAlarm(const MT_IMG_INFO &record) const;
    bool FindBoxAboveHighAlarm(const MT_RECT *boxes, int i, float *maximum) const;

    // Recomputes the frame results and the item results from the raw frame with the
    // measurement library. Does nothing when the raw frame is shorter than the size says.
    void RefreshTemperatures();

    // Radiometric block and files (JpgPlusBlock.cpp).
    // [jpeg][block] in the output buffer, valid until the next build; null (length 0) only
    // for a result beyond 2 GiB.
    const uint8_t *BuildMeasureBlock(int *length, const QByteArray *jpeg);
    bool ParseMeasureBlock(const uint8_t *block, size_t available);
    // The bytes of the picture's file, [JPEG][block], in the output buffer (valid until the
    // next build): stretch, refresh when asked, colouring, items and information overlay,
    // JPEG encoding, block. Null when the raw frame does not cover the size or encoding fails.
    const uint8_t *BuildFileBytes(bool refresh, int *length);
    // Builds the file's bytes on the caller's thread and queues the durable write (temporary
    // file, flush to disk, rename) on the picture file writer; `written`, when given, tells
    // how that write ended. False, with the target untouched, for an invalid picture, a
    // ".tmp" companion that cannot be created or a failed encoding. Load waits for a write
    // still queued for its path.
    bool Save(const QString &path, bool refresh, std::shared_future<bool> *written = nullptr);
    bool Load(const QString &path, bool decode, cv::Mat *picture);
    // Load on the bytes of a whole file: the first block the reader accepts (candidates it
    // refuses are passed over), its JPEG part kept and, when asked, decoded into `picture`.
    bool LoadFromBytes(const QByteArray &data, bool decode, cv::Mat *picture);
    // Save a copy on the application's thread pool; the future tells the result (the
    // live picture may change meanwhile).
    QFuture<bool> SaveAsync(const QString &path);
    QFuture<bool> SaveAsyncNoRefresh(const QString &path);

    // Burns the items into a 3-channel picture, or a Qt image (PictureOverlays.cpp).
    void DrawMtObjects(cv::Mat &picture) const;
    void DrawMtObjects(QImage &picture) const;

    bool IsBusy() const { return m_busy; }
    void SetBusy(bool busy) { m_busy = busy; }

private:
    // True when the raw frame holds width x height values.
    bool rawCoversSize() const;
    // Writes the block behind the `jpegLength` bytes already at the start of the output buffer.
    const uint8_t *writeBlockBehind(size_t jpegLength, int *length);

    std::vector<uint16_t> m_histogram;
    QByteArray m_jpeg;
    int32_t m_reservedWord = 0;
    int32_t m_filePalette = -1;
    int32_t m_width = 0;
    int32_t m_height = 0;
    QString m_model;
    QString m_serial;
    QString m_lens;
    QString m_created;
    // A picture read from a file, or given its time, is written again with that time; one
    // made here is stamped when its block is written.
    bool m_createdKept = false;
    FileParams m_fileParams{};
    MT_IMG_INFO m_image{};
    QString m_note;
    QString m_infoPairs;
    QByteArray m_raw;
    QByteArray m_calibration;
    int32_t m_tempUnit = 0;
    PointInfoList m_spots;
    LineInfoList m_lines;
    RectInfoList m_boxes;
    bool m_busy = false;
    OutputBuffer m_output;
    // The save's work picture, kept from one save to the next.
    QImage m_canvas;
};

// The background save jobs: save the copy, log a failure, destroy the copy.
bool SaveCopyJob(JpgPlusImg *copy, const QString &path);
bool SaveCopyJobNoRefresh(JpgPlusImg *copy, const QString &path);

// Thumbnail of a picture: its raw frame stretched, coloured with the file palette and scaled;
// `videoFlag` 1 adds the video mark. A null icon without size, raw frame or calibration block.
QIcon MakeJpgPlusImgIcon(JpgPlusImg *picture, int width, int height, int videoFlag);
// The same as a picture (null for a null icon); safe on any thread for a picture of its own.
QImage MakeJpgPlusImgImage(JpgPlusImg *picture, int width, int height, int videoFlag);
