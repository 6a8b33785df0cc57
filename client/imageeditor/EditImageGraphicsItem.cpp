/*
 * Holds one picture of the editor, from its file to the screen and to measured temperatures. A
 * loaded frame goes into m_image; JpgPlusImg2ShowImg derives the library handle, raw values, gray
 * picture and palette colours from it, and UpdatePixmap turns m_colour into what paint draws.
 * Measuring takes positions as fractions of the frame and reads m_raw, which stays empty for a
 * plain picture. The file readers check new content before resetMeasurement drops the old, so a
 * failed load keeps the current picture.
 */
#include "EditImageGraphicsItem.h"

#include "EditImageGraphicsScene.h"
#include "OpenCvCodecs.h"
#include "PaletteTable.h"
#include "MeasureBlock.h"
#include "PictureColouring.h"
#include "SeqVideoMap.h"
#include "TempUnits.h"

#include "DUZ_SDK_MT.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <future>

namespace {
// Only this much of a file is searched for the measurement block. A JPEG whose block is not found
// in it is shown as a plain picture.
constexpr qint64 kHeadBytes = 5 * 1024 * 1024;
// Turning a shape computes 1 - (1 - x): the tolerance keeps a shape on its pixel when that
// lands a hair below the pixel's edge.
constexpr double kPixelTolerance = 1e-6;

// For relative 0.1, 1 - (1 - 0.1) gives 0.09999999999999998; with a size of 10 a bare floor would
// yield pixel 0, while the tolerance yields pixel 1.
double pixelFloor(double size, double relative)
{
    return std::floor(size * relative + kPixelTolerance);
}
} // namespace

EditImageGraphicsItem::EditImageGraphicsItem()
{
    // The library works in memory supplied by this item, and m_handle is opened on it, so the
    // buffer must not be resized while a handle is in use. The size is rounded up to units of
    // eight: 20 bytes take 3 units. If the library reports no size, the buffer stays empty, no
    // handle is opened and measuring returns false.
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
    // Drawing is in picture pixels; the fit to the view comes from the item's scale.
    if (m_pixmap.isNull())
        painter->fillRect(boundingRect(), QColor(0, 0, 255));
    else
        painter->drawPixmap(QRect(0, 0, int(m_pictureWidth), int(m_pictureHeight)), m_pixmap);
}

// Clears what belongs to the former picture: its measuring state, sequence, ruler window and the
// scene's measuring items. Callers set m_filePath, m_seq and m_radiometricFile afterwards, because
// values set earlier would be lost or refer to the old picture.
void EditImageGraphicsItem::resetMeasurement()
{
    m_handle = nullptr;
    m_radiometricFile = false;
    m_windowSet = false;
    m_seq.reset();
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

    // The suffix is lowered first, so "JPG" and "jpg" take the same path.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("seq") || suffix == QLatin1String("ir3"))
        return readSequence(path);
    int position = 0;
    if ((suffix == QLatin1String("jpg") || suffix == QLatin1String("ir2")) && FindMeasureBlock(head, &position)) {
        JpgPlusImg loaded;
        // Loading goes into a local image, so a damaged block leaves m_image alone and falls
        // through to the plain reading below.
        if (loaded.Load(path, false, nullptr) && loaded.IsValid()) {
            resetMeasurement();
            m_filePath = path;
            loaded.CopyTo(&m_image);
            JpgPlusImg2ShowImg();
            // Set after the reset, which clears it. SaveFile depends on this flag.
            m_radiometricFile = true;
            UpdatePixmap();
            return true;
        }
        qDebug().noquote() << "Reruvere-VID: editor reads" << path << "as a plain picture (its block is damaged)";
    }
    // Plain picture: shown, measures nothing.
    cv::Mat colour = OpenCvCodecs::imread(QFile::encodeName(path).toStdString(), OpenCvCodecs::kReadColor);
    if (colour.empty()) {
        qDebug().noquote() << "Reruvere-VID: editor cannot decode" << path;
        return false;
    }
    resetMeasurement();
    m_filePath = path;
    // Only the colours are filled. With m_raw and m_gray empty, the measuring methods and
    // SetPalette return early.
    m_colour = colour;
    UpdatePixmap();
    return true;
}

// Opens a sequence and shows its first frame. m_radiometricFile stays false, so SaveFile refuses a
// sequence; SaveSequence writes it.
bool EditImageGraphicsItem::readSequence(const QString &path)
{
    auto map = std::make_unique<SeqVideoMap>();
    if (!map->OpenSeqFile(path) || map->GetFrameCount() < 1) {
        qDebug().noquote() << "Reruvere-VID: editor cannot read the sequence" << path;
        return false;
    }
    JpgPlusImg *first = map->FrameAt(0);
    if (!first || !first->IsValid()) {
        qDebug().noquote() << "Reruvere-VID: editor cannot read the first frame of" << path;
        return false;
    }
    resetMeasurement();
    m_filePath = path;
    first->CopyTo(&m_image);
    // The map is handed over after resetMeasurement, which would otherwise release it.
    m_seq = std::move(map);
    JpgPlusImg2ShowImg();
    UpdatePixmap();
    return true;
}

int EditImageGraphicsItem::seqFrameCount() const
{
    return m_seq ? m_seq->GetFrameCount() : 0;
}

int EditImageGraphicsItem::seqCurrentIndex() const
{
    return m_seq ? m_seq->GetCurrentIndex() : 0;
}

void EditImageGraphicsItem::setSeqCurrentIndex(int index)
{
    if (m_seq)
        m_seq->SetCurrentIndex(index);
}

bool EditImageGraphicsItem::ShowSeqFrame(int index)
{
    if (!m_seq || index < 0 || index >= m_seq->GetFrameCount())
        return false;
    JpgPlusImg *frame = m_seq->FrameAt(index);
    if (!frame || !frame->IsValid()) {
        qDebug().noquote() << "Reruvere-VID: editor cannot read frame" << index << "of" << m_filePath;
        return false;
    }
    // The index moves on only once the frame has proved readable, so the shown picture and the
    // current index stay together.
    m_seq->SetCurrentIndex(index);
    frame->CopyTo(&m_image);
    // This rebuilds the plain palette colours. If the ruler's window can be laid over them,
    // applyWindow updates the pixmap itself; otherwise the plain colours are shown.
    JpgPlusImg2ShowImg();
    // The ruler's window stays on every frame, as it does when the palette changes.
    if (!(m_windowSet && PaletteRow(m_image.GetPalette())
          && applyWindow(m_windowUpper, m_windowLower, m_image.GetPalette())))
        UpdatePixmap();
    return true;
}

// True means only that writing has started; the outcome comes later through done. When false is
// returned, done is not called.
bool EditImageGraphicsItem::SaveSequence(const JpgPlusImg &items, int showIndex, std::function<void(bool written)> done)
{
    if (!m_seq || m_filePath.isEmpty())
        return false;
    SeqVideoMap *map = m_seq.get();
    const QString path = m_filePath;
    // The map lives no longer than this picture: its signal never reaches a picture gone.
    auto ended = std::make_shared<QMetaObject::Connection>();
    *ended = QObject::connect(map, &SeqVideoMap::signal_SeqFileWritten, map,
                              [this, map, path, showIndex, done, ended](bool written, bool readable) {
        // One signal answers one save. Left connected, this handler would also run after the next
        // save and call an old done again. The connection sits in a shared pointer because the
        // handler is built before connect returns it.
        QObject::disconnect(*ended);
        // The map was released for the rename and maps whichever file is there now.
        if (!readable || map->GetFrameCount() < 1) {
            qDebug().noquote() << "Reruvere-VID: editor cannot read the sequence again" << path;
            done(false);
            return;
        }
        // The file may now hold fewer frames than before, so the index is clamped: 12 of 10 frames
        // shows frame 9, and -1 shows frame 0.
        ShowSeqFrame(std::min(std::max(showIndex, 0), map->GetFrameCount() - 1));
        done(written);
    });
    // The handler is connected before the start, so a quick answer cannot be missed; a failed
    // start takes it away again.
    if (!map->StartWriteSeqFile(path, &items)) {
        QObject::disconnect(*ended);
        return false;
    }
    return true;
}

void EditImageGraphicsItem::SetJpgPlusImg(const JpgPlusImg &source)
{
    resetMeasurement();
    // A picture given this way has no file, and with an empty path SaveFile and SaveSequence
    // refuse.
    m_filePath.clear();
    if (scene() && source.IsValid()) {
        source.CopyTo(&m_image);
        JpgPlusImg2ShowImg();
        UpdatePixmap();
    }
}

// Rebuilds everything derived from m_image: first the handle, then the raw, gray and colour
// pictures. It does not touch the pixmap, so callers follow it with UpdatePixmap or applyWindow.
void EditImageGraphicsItem::JpgPlusImg2ShowImg()
{
    m_handle = nullptr;
    int w = 0, h = 0;
    m_image.GetSize(&w, &h);
    // The library is given a pointer into this copy, so the bytes are kept in a member beside the
    // handle rather than in a local.
    m_block = QByteArray(reinterpret_cast<const char *>(m_image.GetMtData()), m_image.GetMtLength());
    int code = 0;
    if (!m_memory.empty() && m_block.size() >= 36) {
        code = qj_MTLibOpen(&m_handle, m_memory.data(), uint32_t(m_memorySize),
                            reinterpret_cast<const MtParamData *>(m_block.constData()));
        if (code != MT_RESULT_OK)
            m_handle = nullptr;
    }
    // Failing to open the library does not stop the display: the pictures are still built, and
    // just the measuring is off.
    if (!m_handle)
        qDebug().noquote() << "Reruvere-VID: Warning abnormal Mt data(Fun-JpgPlusImg2ShowImg) " << code;
    // Each raw value takes two bytes, so a 640 x 480 frame needs 614400. With less there is
    // nothing to measure, and the handle is dropped as well.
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
    // m_colour is in OpenCV's blue-green-red order, while the QImage format expects red first.
    cv::cvtColor(m_colour, rgb, cv::COLOR_BGR2RGB);
    const QImage picture(rgb.data, rgb.cols, rgb.rows, int(rgb.step), QImage::Format_RGB888);
    // The QImage refers to the local matrix's memory; the copy gives it pixels of its own.
    m_pixmap = QPixmap::fromImage(picture.copy());
    // boundingRect is computed from the two sizes set below, so the scene has to hear of the
    // change first.
    prepareGeometryChange();
    m_pictureWidth = m_colour.cols;
    m_pictureHeight = m_colour.rows;
    // A turned picture has swapped sides and needs a new scale. Before the first FitToView there
    // is no view size to fit to.
    if (m_viewWidth > 0 && m_viewHeight > 0) {
        FitToView(m_viewWidth, m_viewHeight);
        if (scene())
            scene()->update();
    }
}

void EditImageGraphicsItem::FitToView(int viewWidth, int viewHeight)
{
    // The view size is kept even without a picture, so that UpdatePixmap can fit one that is
    // loaded later.
    m_viewWidth = viewWidth;
    m_viewHeight = viewHeight;
    if (m_pictureWidth <= 0 || m_pictureHeight <= 0)
        return;
    // The tighter side decides, with 10 view pixels left over. For a 640 x 480 picture in an 810 x
    // 610 view the width ratio 1.266 is below 1.271, so the scale is 800 / 640 = 1.25.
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
    // The sequence gets the palette too, not just the frame on screen.
    if (m_seq)
        m_seq->SetPalette(index);
    // A temperature window set on the ruler stays when the palette changes, so the picture
    // keeps matching the ruler.
    if (m_windowSet && PaletteRow(index) && applyWindow(m_windowUpper, m_windowLower, index))
        return;
    // Reached without a ruler window or when it cannot be laid, for example on a flat frame.
    m_colour = ApplyPalette(m_gray, index);
    UpdatePixmap();
}

// Turns the pictures by a quarter without recomputing them from the raw values. A plain picture
// has only its colours to turn. Shapes are not moved here.
void EditImageGraphicsItem::Rotate90(bool counterClockwise)
{
    if (m_colour.empty())
        return;
    int w = 0, h = 0;
    m_image.GetSize(&w, &h);
    const int direction = counterClockwise ? 1 : 0;
    if (!m_raw.empty()) {
        // The sides are swapped before the turned values are stored, so 640 x 480 becomes 480 x
        // 640 and later fractions are resolved against the new frame.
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
    // Save passes its result through a future; get waits for it, so this call blocks until the
    // outcome is known. A future that was never set counts as not written.
    return written.valid() ? written.get() : false;
}

void EditImageGraphicsItem::SetMtObjects(const PointInfoList &spots, const LineInfoList &lines, const RectInfoList &boxes)
{
    m_image.SetMtObjects(spots, lines, boxes);
}

// Turns fractions of the frame into a pixel. In a 640-pixel width 0.5 gives 320, while 1.0 gives
// 640, which is past the last pixel and returns false. The outputs are written only on success.
bool EditImageGraphicsItem::pixelOf(double rx, double ry, int *x, int *y) const
{
    int w = 0, h = 0;
    m_image.GetSize(&w, &h);
    // Written as a negated test so that NaN, which fails every comparison, is refused too.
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

QPointF EditImageGraphicsItem::ToRawEdge(double rx, double ry) const
{
    int w = 0, h = 0;
    m_image.GetSize(&w, &h);
    // Edges round to the nearest boundary between pixels, while ToRawPoint takes the pixel a point
    // lies in: with a width of 100, 0.256 gives edge 26 but pixel 25.
    return QPointF(std::floor(w * rx + 0.5), std::floor(h * ry + 0.5));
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
    // The handle is shared by all measurements and keeps its settings, so they are set again
    // before this conversion. Emissivity comes in thousandths: 950 becomes 0.95.
    qj_MTLibSetEmissivity(m_handle, float(emissX1000) / 1000.0f);
    qj_MTLibSetBackgroundTemper(m_handle, bkTemper);
    qj_MTLibSetDistant(m_handle, distX10);
    float celsius = 0;
    if (qj_MTLibGrayToTemper(m_handle, &celsius, m_raw.at<int16_t>(y, x)) != MT_RESULT_OK)
        return false;
    *result = celsius;
    return true;
}

void EditImageGraphicsItem::setParameters(uint16_t emissX1000, float bkTemper, uint32_t distX10)
{
    qj_MTLibSetEmissivity(m_handle, float(emissX1000) / 1000.0f);
    qj_MTLibSetBackgroundTemper(m_handle, bkTemper);
    qj_MTLibSetDistant(m_handle, int(distX10));
}

// Reads the emissivity, background temperature and distance from the record and writes the
// extremes and average back into it. On failure the record is left as it was.
bool EditImageGraphicsItem::LineStats(double x1, double y1, double x2, double y2, LineInfo &record)
{
    if (!m_handle || m_raw.empty())
        return false;
    int ax = 0, ay = 0, bx = 0, by = 0;
    if (!pixelOf(x1, y1, &ax, &ay) || !pixelOf(x2, y2, &bx, &by) || ax >= m_raw.cols || bx >= m_raw.cols
        || ay >= m_raw.rows || by >= m_raw.rows)
        return false;
    MT_LINE &line = record.line;
    setParameters(line.EmissX1000, line.BKTemper, line.ObjDistX10);
    // The walk includes both end pixels and may step diagonally: from (2, 3) to (6, 5) it visits 5
    // pixels. Two ends in one pixel give a count of 1 and no line to measure.
    cv::LineIterator walk(m_raw, cv::Point(ax, ay), cv::Point(bx, by), 8, false);
    if (walk.count < 2)
        return false;
    // Extremes and average over the pixels the library converts; one that fails is left
    // out rather than counted as 0 degrees.
    float maxC = 0, minC = 0;
    double sum = 0;
    int converted = 0;
    for (int i = 0; i < walk.count; ++i, ++walk) {
        int16_t gray = 0;
        // The iterator yields a byte pointer, so the 16-bit value is copied out rather than read
        // through a cast.
        std::memcpy(&gray, *walk, sizeof gray);
        float c = 0;
        if (qj_MTLibGrayToTemper(m_handle, &c, gray) != MT_RESULT_OK)
            continue;
        // The first converted value sets both extremes. Starting from 0 would report a false
        // maximum on a line that is below zero throughout.
        if (converted == 0) {
            maxC = minC = c;
        } else {
            maxC = std::max(maxC, c);
            minC = std::min(minC, c);
        }
        sum += double(c);
        ++converted;
    }
    if (converted == 0)
        return false;
    line.MaxTemper = maxC;
    line.MinTemper = minC;
    line.AvgTemper = float(sum / converted);
    return true;
}

// Measures a rectangle given by its corner and size as fractions of the frame. The record supplies
// the settings and receives the results.
bool EditImageGraphicsItem::RectStats(double x, double y, double w, double h, RectInfo &record)
{
    if (!m_handle || m_raw.empty())
        return false;
    if (!(x >= 0.0 && y >= 0.0 && w >= 0.0 && h >= 0.0))
        return false;
    int fw = 0, fh = 0;
    m_image.GetSize(&fw, &fh);
    // Each edge goes to its nearest pixel edge (as the stored corners do, and as a quarter
    // turn keeps); the region must lie inside the frame with at least one pixel.
    const QPointF topLeft = ToRawEdge(x, y), bottomRight = ToRawEdge(x + w, y + h);
    // In a 640-pixel width, x = 0.25 and w = 0.5 give edges 160 and 480, a region of 320 pixels.
    // The right and bottom edges are exclusive, so they may equal the frame's size.
    const double left = topLeft.x(), top = topLeft.y(), right = bottomRight.x(), bottom = bottomRight.y();
    if (left < 0 || top < 0 || right > std::min(fw, m_raw.cols) || bottom > std::min(fh, m_raw.rows) || right - left < 1 || bottom - top < 1)
        return false;
    const cv::Rect region(int(left), int(top), int(right - left), int(bottom - top));
    const cv::Mat area = m_raw(region);
    // The average is the temperature of the mean raw value, cut to a whole number, not the mean of
    // the temperatures as in LineStats.
    const auto meanGray = int16_t(cv::mean(area)[0]);
    double lo = 0, hi = 0;
    cv::minMaxLoc(area, &lo, &hi);
    MT_RECT &box = record.box;
    setParameters(box.EmissX1000, box.BKTemper, box.ObjDistX10);
    float avgC = 0, maxC = 0, minC = 0;
    if (qj_MTLibGrayToTemper(m_handle, &avgC, meanGray) != MT_RESULT_OK
        || qj_MTLibGrayToTemper(m_handle, &maxC, int16_t(hi)) != MT_RESULT_OK
        || qj_MTLibGrayToTemper(m_handle, &minC, int16_t(lo)) != MT_RESULT_OK)
        return false;
    // The results are stored together after the three conversions succeeded, so a record never
    // mixes new and old values.
    box.MaxTemper = maxC;
    box.MinTemper = minC;
    box.AvgTemper = avgC;
    return true;
}

bool EditImageGraphicsItem::grayAtOrAbove(float celsius, int *gray)
{
    int16_t g = 0;
    if (qj_MTLibTemperToGray(m_handle, &g, celsius) != MT_RESULT_OK)
        return false;
    // The library gives the nearest raw value; step to the first one at or above the
    // temperature so the window's edge falls between the right pixels.
    auto tempOf = [&](int v, float *c) {
        // The candidate is held as an int, and the range is tested before the cast, so stepping
        // past either end of the 16-bit values stops instead of wrapping round.
        return v >= -32768 && v <= 32767 && qj_MTLibGrayToTemper(m_handle, c, int16_t(v)) == MT_RESULT_OK;
    };
    int v = g;
    float c = 0;
    // First down while the value below is still warm enough, then up while the current one is too
    // cold. If raw 499 reads 29.9 and 500 reads 30.0, a target of 29.95 ends at 500 from either
    // start. Each direction is limited to 64 steps.
    for (int step = 0; step < 64 && tempOf(v - 1, &c) && c >= celsius; ++step)
        --v;
    for (int step = 0; step < 64 && tempOf(v, &c) && c < celsius; ++step)
        ++v;
    *gray = v;
    return true;
}

void EditImageGraphicsItem::RulerToGray(float upper, float lower)
{
    if (m_gray.empty() || !m_handle || m_raw.empty())
        return;
    // The limits are remembered only once they could be applied; SetPalette and ShowSeqFrame then
    // lay the same window again.
    if (applyWindow(upper, lower, m_image.GetPalette())) {
        m_windowSet = true;
        m_windowUpper = upper;
        m_windowLower = lower;
    }
}

// Colours the frame so that values outside the temperature window take the end colours of the
// palette. The conversion uses the image's own parameters, not those of a measuring shape. Until
// the new picture is complete, a false return leaves m_colour untouched.
bool EditImageGraphicsItem::applyWindow(float upper, float lower, int palette)
{
    // A flat frame has no window to lay: its colours stay.
    double lo = 0, hi = 0;
    cv::minMaxLoc(m_raw, &lo, &hi);
    if (lo == hi)
        return false;
    // The window is laid on the raw values themselves: the gray picture is a histogram
    // stretch, so a linear map of the temperatures onto gray levels would mark the wrong
    // pixels.
    setParameters(uint16_t(std::lround(double(m_image.GetImageParams().stMtPara.Emissivity) * 1000.0)),
                  m_image.GetImageParams().stMtPara.BKTemper, m_image.GetImageParams().stMtPara.ObjDistX10);
    int upperGray = 0, lowerGray = 0;
    if (!grayAtOrAbove(upper, &upperGray) || !grayAtOrAbove(lower, &lowerGray))
        return false;
    // Starting from fresh palette colours keeps traces of an earlier window out of the picture.
    cv::Mat colour = ApplyPalette(m_gray, palette);
    const uint8_t *row = PaletteRow(palette);
    // A palette row holds three bytes per entry, so entry 255 starts at byte 765. Without a row,
    // black and white stand in for the two ends.
    const cv::Vec3b first = row ? cv::Vec3b(row[0], row[1], row[2]) : cv::Vec3b(0, 0, 0);
    const cv::Vec3b last = row ? cv::Vec3b(row[765], row[766], row[767]) : cv::Vec3b(255, 255, 255);
    for (int y = 0; y < m_raw.rows && y < colour.rows; ++y) {
        const auto *raw = m_raw.ptr<int16_t>(y);
        auto *out = colour.ptr<cv::Vec3b>(y);
        for (int x = 0; x < m_raw.cols && x < colour.cols; ++x) {
            // The lower limit belongs to the window and the upper one does not: with limits 100
            // and 200, raw 99 gets the first colour, 100 to 199 keep theirs, and 200 gets the
            // last.
            if (raw[x] < lowerGray)
                out[x] = first;
            else if (raw[x] >= upperGray)
                out[x] = last;
        }
    }
    m_colour = colour;
    UpdatePixmap();
    return true;
}
