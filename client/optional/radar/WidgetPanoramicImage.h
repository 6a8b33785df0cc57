#pragma once

#include "PanoramaCrop.h"

#include <QImage>
#include <QMutex>
#include <QRect>
#include <QVector>
#include <QWidget>

// The radar panorama: a grid of rows x columns slots, each holding the last picture of
// one sector, optionally cropped at its left and right edge so that neighbours join, with
// optional yellow grid lines. Pictures are placed from the player's thread; painting and
// placing exclude each other with the slot lock.
class WidgetPanoramicImage : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kCropRecords = 255;

    explicit WidgetPanoramicImage(QWidget *parent = nullptr);

    // Values outside 1..254 are ignored.
    void setRows(int rows);
    void setColumns(int columns);
    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    void rebuildSlots();
    void setShowGrid(bool on) { m_showGrid = on; }
    bool showGrid() const { return m_showGrid; }
    void setClipEnabled(bool on) { m_clipOn = on; }
    bool clipEnabled() const { return m_clipOn; }
    // index 0..254 changes that record, any other index (-1: "All") every record; a crop
    // never goes below 0.
    void clipLeft(int index, int delta);
    void clipRight(int index, int delta);
    void resetClip();
    PanoramaCrop crop(int index) const;

    // From any thread: copies the RGB888 picture (rows of width x 3 bytes) into the slot.
    void placeFrame(int slot, const unsigned char *rgb, int width, int height);
    int slotCount() const;
    QImage slotImage(int slot) const;

    // The part of a w x h picture that a slot with this crop shows.
    static QRect sourceRect(const PanoramaCrop &crop, int width, int height);

signals:
    void signalRequestUpdate();

public slots:
    void slotRequestUpdate();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_rows = 2;
    int m_columns = 5;
    bool m_showGrid = true;
    mutable QMutex m_slotLock;
    QVector<QImage> m_slots;
    bool m_clipOn = false;
    QVector<PanoramaCrop> m_crops;
};
