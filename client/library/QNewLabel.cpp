/*
 * Shows a report picture in stages: raw frame to gray, gray to palette, a copy of that with marks
 * and information drawn on, then the pixmap that paintEvent stretches over the box. Loading and
 * editing run all the stages, while a resize repeats only the drawing, from the stored palette
 * picture. An empty m_palette marks a plain picture, which has no drawing stage. m_filePath
 * decides whether EditImage works on the file or on the picture in memory.
 */
#include "QNewLabel.h"

#include "ImageEditor.h"
#include "OpenCvCodecs.h"
#include "PictureColouring.h"
#include "PictureOverlays.h"
#include "UiTextTable.h"

#include <QDebug>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <opencv2/imgproc.hpp>

namespace {
// A frame whose raw data covers its size; a block read from a file may claim more.
bool rawCoversSize(const JpgPlusImg &picture)
{
    int w = 0;
    int h = 0;
    picture.GetSize(&w, &h);
    // A sample takes two bytes, so 640 x 480 needs 614400 bytes. The product is taken in 64 bits
    // because a large claimed size could overflow int.
    return picture.IsValid() && w > 0 && h > 0 && int64_t(picture.GetRawLength()) >= int64_t(w) * int64_t(h) * 2;
}
} // namespace

QNewLabel::QNewLabel(QWidget *parent) : QLabel(parent)
{
    m_caption = UiTextTable::text(253); // "Image"
    setText(m_caption);
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    setStyleSheet(QStringLiteral("QNewLabel{ font-size: 20px; background: transparent;border:0px;}"));
    setScaledContents(true);
    m_timer = new QTimer(this);
    // One redraw after the last resize step, not one a second for as long as the box lives.
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &QNewLabel::slot_drawItem);
}

QNewLabel::~QNewLabel() { m_timer->stop(); }

std::function<int(ImageEditor &)> &QNewLabel::editorRunner()
{
    // The static is shared by all boxes and handed out by reference, so a runner put here stays in
    // use until it is replaced.
    static std::function<int(ImageEditor &)> runner = [](ImageEditor &editor) { return editor.exec(); };
    return runner;
}

void QNewLabel::ColourPicture(JpgPlusImg &picture, cv::Mat &gray, cv::Mat &palette)
{
    int w = 0;
    int h = 0;
    picture.GetSize(&w, &h);
    // RawToGray8 reads w * h samples by pointer, so callers check rawCoversSize first.
    gray = RawToGray8(reinterpret_cast<const int16_t *>(picture.GetRawData()), w, h, picture.GetHistBuffer());
    palette = ApplyPalette(gray, picture.GetPalette());
}

void QNewLabel::DrawAtBoxSize()
{
    // Drawing goes on a clone, so m_palette stays free of marks and a redraw does not paint over
    // the previous one.
    m_drawn = m_palette.clone();
    DrawMtObjectsScaled(m_picture, m_drawn, width(), height());
    DrawImageInfo(m_drawn, m_picture.GetPalette(), m_picture.GetMaxTemper(), m_picture.GetMinTemper(), true, true,
                  false, false, m_picture.GetTempUnit());
    ++m_drawCount;
}

void QNewLabel::ShowDrawn()
{
    if (m_drawn.empty())
        return;
    cv::Mat rgb;
    if (m_drawn.channels() == 3)
        cv::cvtColor(m_drawn, rgb, cv::COLOR_BGR2RGB);
    else if (m_drawn.channels() == 1)
        cv::cvtColor(m_drawn, rgb, cv::COLOR_GRAY2RGB);
    else if (m_drawn.channels() == 4)
        cv::cvtColor(m_drawn, rgb, cv::COLOR_BGRA2RGB);
    else
        return;
    // The image borrows the memory of the local rgb, hence the copy() below before the pixmap is
    // made.
    const QImage image(rgb.data, rgb.cols, rgb.rows, int(rgb.step), QImage::Format_RGB888);
    m_pixmap = QPixmap::fromImage(image.copy());
    update();
}

bool QNewLabel::LoadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << QStringLiteral("Report picture not loaded: %1 cannot be read")
                                    .arg(QDir::toNativeSeparators(path));
        return false;
    }
    file.close();
    // Loaded aside first: a file that loads as neither kind leaves the box's picture whole,
    // so what the box shows is still what a report save keeps.
    JpgPlusImg loaded;
    // A picture whose raw data is too short for its size is not rendered from it; the file is then
    // tried as a plain picture.
    if (loaded.Load(path, false, nullptr) && rawCoversSize(loaded)) {
        loaded.CopyTo(&m_picture);
        m_filePath = path;
        ColourPicture(m_picture, m_gray, m_palette);
        DrawAtBoxSize();
        ShowDrawn();
        return true;
    }
    cv::Mat plain = OpenCvCodecs::imread(QFile::encodeName(path).toStdString(), OpenCvCodecs::kReadColor);
    if (plain.empty()) {
        qWarning().noquote() << QStringLiteral("Report picture not loaded: %1 is not a picture")
                                    .arg(QDir::toNativeSeparators(path));
        return false;
    }
    // A plain picture has no radiometric data: shown stretched, nothing drawn over it.
    m_picture.Reset();
    // The empty palette also tells slot_drawItem that there is nothing to redraw after a resize.
    m_gray.release();
    m_palette.release();
    m_filePath = path;
    m_drawn = plain;
    ShowDrawn();
    return true;
}

void QNewLabel::RenderImage()
{
    if (!rawCoversSize(m_picture))
        return;
    ColourPicture(m_picture, m_gray, m_palette);
    DrawAtBoxSize();
    ShowDrawn();
}

const uint8_t *QNewLabel::GetMeasureBlock(int *length)
{
    int n = 0;
    const uint8_t *block = m_picture.BuildMeasureBlock(&n, nullptr);
    // length is written on success and on failure alike, so it must not be null.
    if (!block || n < 1) {
        *length = 0;
        return nullptr;
    }
    *length = n;
    return block;
}

bool QNewLabel::SetMeasureBlock(const uint8_t *block, int length)
{
    if (!block || length < 1)
        return false;
    JpgPlusImg parsed;
    if (!parsed.ParseMeasureBlock(block, size_t(length)))
        return false;
    parsed.CopyTo(&m_picture);
    // The picture no longer comes from a file, so EditImage must take its in-memory path. Nothing
    // is redrawn here; the new picture shows after RenderImage.
    m_filePath.clear();
    return true;
}

bool QNewLabel::DropPictureFile(const QString &path) { return !path.isEmpty() && LoadFile(path); }

void QNewLabel::EditImage()
{
    if (!m_filePath.isEmpty()) {
        if (!QFileInfo::exists(m_filePath))
            return;
        const std::unique_ptr<ImageEditor> editor = ImageEditor::make(m_makeEditor);
        if (!editor)
            return;
        editor->SetFileModeBySuffix(m_filePath);
        editor->SetFileList({m_filePath}, 0);
        // The editor was given only the path, so an accepted edit is read back from the file.
        if (editorRunner()(*editor) == QDialog::Accepted)
            LoadFile(m_filePath);
        return;
    }
    if (!m_picture.IsValid())
        return;
    const std::unique_ptr<ImageEditor> editor = ImageEditor::make(m_makeEditor);
    if (!editor)
        return;
    editor->SetFileMode(0);
    // The editor gets a pointer to the box's own picture; it is a local here and ends before the
    // box does.
    editor->SetJpgPlusImg(&m_picture);
    if (editorRunner()(*editor) != QDialog::Accepted)
        return;
    if (JpgPlusImg *edited = editor->GetJpgPlusImg()) {
        edited->CopyTo(&m_picture);
        RenderImage();
    }
}

void QNewLabel::slot_drawItem()
{
    if (!m_picture.IsValid() || m_palette.empty()) {
        m_timer->stop();
        return;
    }
    DrawAtBoxSize();
    ShowDrawn();
}

void QNewLabel::mousePressEvent(QMouseEvent *event)
{
    m_grab.press(*this, event);
}

void QNewLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    QWidget::mouseDoubleClickEvent(event);
    EditImage();
}

void QNewLabel::mouseMoveEvent(QMouseEvent *event)
{
    if (m_grab.drag(*this, event))
        emit widgetMove();
}

void QNewLabel::paintEvent(QPaintEvent *event)
{
    if (!m_pixmap.isNull() && !rect().isEmpty()) {
        QPainter painter(this);
        // The empty source rectangle stands for the whole pixmap. Until a picture is loaded,
        // QLabel paints the caption instead.
        painter.drawPixmap(QRect(0, 0, width(), height()), m_pixmap, QRect());
        return;
    }
    QLabel::paintEvent(event);
}

void QNewLabel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Starting a running timer again restarts its second, so a drag of the frame leads to one
    // redraw after it stops. Meanwhile the old pixmap is shown stretched.
    m_timer->start(1000);
}
