#pragma once

#include "ImageEditor.h"
#include "JpgPlusImg.h"
#include "ReportBoxGrab.h"
#include "ReportDropTarget.h"

#include <QLabel>
#include <QPixmap>
#include <QString>

#include <opencv2/core.hpp>

#include <functional>

class QTimer;

// The picture box of a report page. A radiometric picture is rendered from its raw frame
// with its marks and information overlay at the box's own size (so they stay sharp at any
// size); any other picture file is shown stretched. The picture is kept in memory so a
// report file can store and restore it without the picture file.
class QNewLabel : public QLabel, public ReportDropTarget
{
    Q_OBJECT
public:
    explicit QNewLabel(QWidget *parent = nullptr);
    ~QNewLabel() override;

    // Loads and shows a picture file. A file that does not load leaves the box as it was.
    bool LoadFile(const QString &path);
    void RenderImage();
    void EditImage();
    // The picture's measurement block without a JPEG part; null and 0 when there is none.
    const uint8_t *GetMeasureBlock(int *length);
    // Fills the picture from a block of exactly `length` bytes; false when it is refused.
    bool SetMeasureBlock(const uint8_t *block, int length);
    JpgPlusImg *GetJpgPlusImg() { return &m_picture; }
    const QString &FilePath() const { return m_filePath; }
    const QPixmap &ShownPixmap() const { return m_pixmap; }
    QTimer *RedrawTimer() const { return m_timer; }
    // How many times marks and overlay were drawn at the box's size.
    int DrawCount() const { return m_drawCount; }

    bool DropPictureFile(const QString &path) override;

    // How the image analysis editor is run; exec() unless a test puts its own runner here.
    static std::function<int(ImageEditor &)> &editorRunner();
    // The editor the box opens its picture in (none without it).
    void setImageEditor(const ImageEditor::Maker &maker) { m_makeEditor = maker; }

signals:
    void widgetMove();

public slots:
    void slot_drawItem();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    ImageEditor::Maker m_makeEditor;
    // Gray and palette pictures from the raw frame.
    void ColourPicture(JpgPlusImg &picture, cv::Mat &gray, cv::Mat &palette);
    // Marks and overlay onto a copy of the palette picture at the box's size.
    void DrawAtBoxSize();
    void ShowDrawn();

    QString m_caption;
    JpgPlusImg m_picture;
    cv::Mat m_gray;
    cv::Mat m_palette;
    cv::Mat m_drawn;
    QPixmap m_pixmap;
    QTimer *m_timer = nullptr;
    QString m_filePath;
    ReportBoxGrab m_grab;
    int m_drawCount = 0;
};
