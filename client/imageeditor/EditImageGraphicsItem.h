#pragma once

#include "JpgPlusImg.h"

#include <QGraphicsItem>
#include <QPixmap>
#include <QPointF>
#include <QString>

#include <opencv2/core.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class SeqVideoMap;

// The picture of the image analysis editor: renders a radiometric picture from its raw frame
// (never from the JPEG stored in front of the block), measures single pixels for the spots,
// turns by quarter turns and writes the picture back to the file it came from.
class EditImageGraphicsItem : public QGraphicsItem
{
public:
    EditImageGraphicsItem();
    ~EditImageGraphicsItem() override;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return 0; }

    // Loads a file by its suffix (any case): a ".jpg"/".ir2" with a measurement block is
    // radiometric, anything else is tried as a plain picture. A file that cannot be read
    // leaves the previous picture shown. True when something new is shown.
    bool ReadFile(const QString &path);
    // Shows a copy of an in-memory picture.
    void SetJpgPlusImg(const JpgPlusImg &source);
    void JpgPlusImg2ShowImg();
    void UpdatePixmap();
    void FitToView(int viewWidth, int viewHeight);
    QSize GetViewSize() const { return QSize(m_viewWidth, m_viewHeight); }
    void SetPalette(int index);
    void Rotate90(bool counterClockwise);

    // Writes the picture back to its path (kind 0). Only a picture read radiometric from its
    // path is written; true once the file is on disk.
    bool SaveFile(int kind);
    void SetNote(const QString &note) { m_image.SetNote(note); }
    void SetInfoPairs(const QString &pairs) { m_image.SetInfoPairs(pairs); }
    void SetMtObjects(const PointInfoList &spots, const LineInfoList &lines, const RectInfoList &boxes);

    // Temperature (Celsius) of the raw pixel under a relative coordinate.
    bool TempAtPoint(double rx, double ry, float *result, uint16_t emissX1000, float bkTemper, int distX10);
    // The raw-frame pixel of a relative coordinate; the same pixel TempAtPoint measures.
    QPointF ToRawPoint(double rx, double ry) const;
    // The pixel edge nearest a relative coordinate: where a box's region starts or ends.
    QPointF ToRawEdge(double rx, double ry) const;
    // Maximum, minimum and average (Celsius) along the raw pixels from end 1 to end 2
    // (8-connected walk), with the record's emissivity, reflected temperature and distance.
    bool LineStats(double x1, double y1, double x2, double y2, LineInfo &record);
    // The same over the raw pixels of a rectangle; the average is the temperature of the
    // mean gray. Fails when the region is empty or leaves the frame.
    bool RectStats(double x, double y, double w, double h, RectInfo &record);
    // Colours the picture over a temperature window (Celsius): pixels colder than `lower`
    // take palette entry 0, pixels at or above `upper` entry 255, the rest their own colour.
    void RulerToGray(float upper, float lower);

    // Sequences (".seq", ".ir3"): opened by ReadFile, one frame shown at a time. Showing a
    // frame keeps the scene's shapes and the ruler's window; the map's header carries the
    // palette and measurement parameters to every frame read.
    SeqVideoMap *seqMap() const { return m_seq.get(); }
    int seqFrameCount() const;
    int seqCurrentIndex() const;
    void setSeqCurrentIndex(int index);
    bool ShowSeqFrame(int index);
    // Rewrites the sequence through a temporary file (header and every frame, the items of
    // `items` into frame 0) on a worker, then maps the new file and shows frame `showIndex`
    // again. `done` gets whether the file was written; it is never called once the sequence
    // was closed (the picture gone or another file read). False when nothing was started.
    bool SaveSequence(const JpgPlusImg &items, int showIndex, std::function<void(bool written)> done);

    JpgPlusImg *image() { return &m_image; }
    const QString &filePath() const { return m_filePath; }
    bool isRadiometric() const { return m_handle != nullptr && !m_raw.empty(); }
    bool isFromRadiometricFile() const { return m_radiometricFile; }
    double pictureWidth() const { return m_pictureWidth; }
    const QPixmap &pixmap() const { return m_pixmap; }
    double pictureHeight() const { return m_pictureHeight; }

private:
    void resetMeasurement();
    bool readSequence(const QString &path);
    // Pixel of a relative coordinate; false outside the frame.
    bool pixelOf(double rx, double ry, int *x, int *y) const;
    void setParameters(uint16_t emissX1000, float bkTemper, uint32_t distX10);
    // The smallest raw value whose temperature is at least `celsius`; false when the
    // library cannot convert.
    bool grayAtOrAbove(float celsius, int *gray);
    // Colours the picture over the window with `palette`; false (colours untouched) for a
    // flat frame or temperatures the library cannot convert.
    bool applyWindow(float upper, float lower, int palette);

    double m_pictureWidth = 640.0;
    double m_pictureHeight = 480.0;
    int m_viewWidth = 0;
    int m_viewHeight = 0;
    QPixmap m_pixmap;
    QString m_filePath;
    JpgPlusImg m_image;
    void *m_handle = nullptr;
    std::vector<uint64_t> m_memory;
    int m_memorySize = 0;
    QByteArray m_block; // the library reads the calibration block through the handle's life
    cv::Mat m_gray;
    cv::Mat m_colour;
    cv::Mat m_raw;
    bool m_radiometricFile = false;
    std::unique_ptr<SeqVideoMap> m_seq;
    // The ruler's window (Celsius), once one was laid on this picture.
    bool m_windowSet = false;
    float m_windowUpper = 0;
    float m_windowLower = 0;
};
