#include "EditImageGraphicsItem.h"

#include "EditImageGraphicsScene.h"
#include "MeasureBlock.h"
#include "PictureColouring.h"
#include "TempUnits.h"

#include "DUZ_SDK_MT.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <future>

namespace {
constexpr qint64 kHeadBytes = 5 * 1024 * 1024;
// Turning a shape computes 1 - (1 - x): the tolerance keeps a shape on its pixel when that
// lands a hair below the pixel's edge.
constexpr double kPixelTolerance = 1e-6;

double pixelFloor(double size, double relative)
{
    return std::floor(size * relative + kPixelTolerance);
}
} // namespace

EditImageGraphicsItem::EditImageGraphicsItem()
{
    m_memorySize = qj_MTLibGetNeedMemSize();
    if (m_memorySize > 0)
        m_memory.assign((size_t(m_memorySize) + 7) / 8, 0);
}

EditImageGraphicsItem::~EditImageGraphicsItem() = default;

QRectF EditImageGraphicsItem::boundingRect() const
{
    return QRectF(0, 0, m_pictureWidth, m_pictureHeight);
}

void EditImageGraphicsItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_pixmap.isNull())
        painter->fillRect(boundingRect(), QColor(0, 0, 255));
    else
        painter->drawPixmap(QRect(0, 0, int(m_pictureWidth), int(m_pictureHeight)), m_pixmap);
}

void EditImageGraphicsItem::resetMeasurement()
{
    m_handle = nullptr;
    m_radiometricFile = false;
    if (auto *s = dynamic_cast<EditImageGraphicsScene *>(scene()))
        s->RemoveMtItems();
    m_image.Reset();
    m_image.SetMtObjects({}, {}, {});
    m_gray.release();
    m_raw.release();
    m_colour.release();
}

bool EditImageGraphicsItem::ReadFile(const QString &path)
{
    // Read first: a file that cannot be read keeps the picture (and its shapes) as they are.
    if (!scene())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug().noquote() << "Reruvere-VID: editor cannot open" << path;
        return false;
    }
    const QByteArray head = file.read(kHeadBytes);
    file.close();

    const QString suffix = QFileInfo(path).suffix().toLower();
    int position = 0;
    if ((suffix == QLatin1String("jpg") || suffix == QLatin1String("ir2")) && FindMeasureBlock(head, &position)) {
        JpgPlusImg loaded;
        if (loaded.Load(path, false, nullptr) && loaded.IsValid()) {
            resetMeasurement();
            m_filePath = path;
            loaded.CopyTo(&m_image);
            JpgPlusImg2ShowImg();
            m_radiometricFile = true;
            UpdatePixmap();
            return true;
        }
        qDebug().noquote() << "Reruvere-VID: editor reads" << path << "as a plain picture (its block is damaged)";
    }
    // Plain picture: shown, measures nothing.
    cv::Mat colour = cv::imread(QFile::encodeName(path).toStdString(), cv::IMREAD_COLOR);
    if (colour.empty()) {
        qDebug().noquote() << "Reruvere-VID: editor cannot decode" << path;
        return false;
    }
    resetMeasurement();
    m_filePath = path;
    m_colour = colour;
    UpdatePixmap();
    return true;
}

void EditImageGraphicsItem::SetJpgPlusImg(const JpgPlusImg &source)
{
    resetMeasurement();
    m_filePath.clear();
    if (scene() && source.IsValid()) {
        source.CopyTo(&m_image);
        JpgPlusImg2ShowImg();
        UpdatePixmap();
    }
}

void EditImageGraphicsItem::JpgPlusImg2ShowImg()
{
    m_handle = nullptr;
    int w = 0, h = 0;
    m_image.GetSize(&w, &h);
    m_block = QByteArray(reinterpret_cast<const char *>(m_image.GetMtData()), m_image.GetMtLength());
    int code = 0;
    if (!m_memory.empty() && m_block.size() >= 36) {
        code = qj_MTLibOpen(&m_handle, m_memory.data(), uint32_t(m_memorySize),
                            reinterpret_cast<const MtParamData *>(m_block.constData()));
        if (code != MT_RESULT_OK)
            m_handle = nullptr;
    }
    if (!m_handle)
        qDebug().noquote() << "Reruvere-VID: Warning abnormal Mt data(Fun-JpgPlusImg2ShowImg) " << code;
    if (w <= 0 || h <= 0 || m_image.GetRawLength() < w * h * 2) {
        m_handle = nullptr;
        return;
    }
    const auto *raw = reinterpret_cast<const int16_t *>(m_image.GetRawData());
    m_raw = Raw16ToMat(raw, w, h);
    m_gray = RawToGray8(raw, w, h, m_image.GetHistBuffer());
    m_colour = ApplyPalette(m_gray, m_image.GetPalette());
}

void EditImageGraphicsItem::UpdatePixmap()
{
    if (m_colour.empty())
        return;
    cv::Mat rgb;
    cv::cvtColor(m_colour, rgb, cv::COLOR_BGR2RGB);
    const QImage picture(rgb.data, rgb.cols, rgb.rows, int(rgb.step), QImage::Format_RGB888);
    m_pixmap = QPixmap::fromImage(picture.copy());
    prepareGeometryChange();
    m_pictureWidth = m_colour.cols;
    m_pictureHeight = m_colour.rows;
    if (m_viewWidth > 0 && m_viewHeight > 0) {
        FitToView(m_viewWidth, m_viewHeight);
        if (scene())
            scene()->update();
    }
}

void EditImageGraphicsItem::FitToView(int viewWidth, int viewHeight)
{
    m_viewWidth = viewWidth;
    m_viewHeight = viewHeight;
    if (m_pictureWidth <= 0 || m_pictureHeight <= 0)
        return;
    if (double(viewWidth) / m_pictureWidth > double(viewHeight) / m_pictureHeight)
        setScale((viewHeight - 10) / m_pictureHeight);
    else
        setScale((viewWidth - 10) / m_pictureWidth);
}

void EditImageGraphicsItem::SetPalette(int index)
{
    if (m_gray.empty())
        return;
    m_image.SetPalette(index);
    m_colour = ApplyPalette(m_gray, index);
    UpdatePixmap();
}

void EditImageGraphicsItem::Rotate90(bool counterClockwise)
{
    if (m_colour.empty())
        return;
    int w = 0, h = 0;
    m_image.GetSize(&w, &h);
    const int direction = counterClockwise ? 1 : 0;
    if (!m_raw.empty()) {
        m_image.SetSize(h, w);
        RotateMat90(m_raw, direction);
        RotateMat90(m_gray, direction);
        // The image keeps the turned frame, so what is measured and saved is what is shown.
        m_image.SetRawData(m_raw.data, int(m_raw.total() * m_raw.elemSize()));
    }
    RotateMat90(m_colour, direction);
    UpdatePixmap();
}

bool EditImageGraphicsItem::SaveFile(int kind)
{
    if (m_filePath.isEmpty() || kind != 0 || !m_radiometricFile)
        return false;
    if (!m_raw.empty())
        m_image.SetRawData(m_raw.data, int(m_raw.total() * m_raw.elemSize()));
    std::shared_future<bool> written;
    if (!m_image.Save(m_filePath, false, &written))
        return false;
    return written.valid() ? written.get() : false;
}

void EditImageGraphicsItem::SetMtObjects(const PointInfoList &spots, const LineInfoList &lines, const RectInfoList &boxes)
{
    m_image.SetMtObjects(spots, lines, boxes);
}

bool EditImageGraphicsItem::pixelOf(double rx, double ry, int *x, int *y) const
{
    int w = 0, h = 0;
    m_image.GetSize(&w, &h);
    if (!(rx >= 0.0 && ry >= 0.0))
        return false;
    const double fx = pixelFloor(w, rx);
    const double fy = pixelFloor(h, ry);
    if (fx >= w || fy >= h)
        return false;
    *x = int(fx);
    *y = int(fy);
    return true;
}

QPointF EditImageGraphicsItem::ToRawPoint(double rx, double ry) const
{
    int w = 0, h = 0;
    m_image.GetSize(&w, &h);
    return QPointF(pixelFloor(w, rx), pixelFloor(h, ry));
}

bool EditImageGraphicsItem::TempAtPoint(double rx, double ry, float *result, uint16_t emissX1000, float bkTemper,
                                        int distX10)
{
    if (!m_handle || m_raw.empty() || !result)
        return false;
    int x = 0, y = 0;
    if (!pixelOf(rx, ry, &x, &y) || x >= m_raw.cols || y >= m_raw.rows)
        return false;
    qj_MTLibSetEmissivity(m_handle, float(emissX1000) / 1000.0f);
    qj_MTLibSetBackgroundTemper(m_handle, bkTemper);
    qj_MTLibSetDistant(m_handle, distX10);
    float celsius = 0;
    if (qj_MTLibGrayToTemper(m_handle, &celsius, m_raw.at<int16_t>(y, x)) != MT_RESULT_OK)
        return false;
    *result = celsius;
    return true;
}
