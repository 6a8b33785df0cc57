#include "ReportRepReader.h"

#include <QDataStream>
#include <QIODevice>

#include <algorithm>
#include <cmath>

namespace {

const QString Tag = QStringLiteral("REP");
// Files at or below this version carry neither the texts nor the arrow colours.
constexpr double TextsFromVersion = 1.99999;
// Coordinates beyond this are no page's: such an item is read past, not placed.
constexpr double CoordinateLimit = 1.0e5;

bool sane(double v) { return std::isfinite(v) && std::abs(v) <= CoordinateLimit; }

bool saneRect(const QRectF &r)
{
    return sane(r.x()) && sane(r.y()) && sane(r.width()) && sane(r.height()) && r.width() >= 0 && r.height() >= 0;
}

bool saneLine(const QLineF &l) { return sane(l.x1()) && sane(l.y1()) && sane(l.x2()) && sane(l.y2()); }

// Reads within the device: every length is compared with the bytes left before anything is
// allocated, and every read checks the stream.
class Stream
{
public:
    explicit Stream(QIODevice &device) : m_device(device), m_in(&device) { m_in.setVersion(QDataStream::Qt_5_9); }

    bool ok() const { return m_in.status() == QDataStream::Ok; }
    qint64 left() const { return m_device.size() - m_device.pos(); }

    bool readInt(qint32 *v)
    {
        if (left() < 4)
            return false;
        m_in >> *v;
        return ok();
    }
    bool readDouble(double *v)
    {
        if (left() < 8)
            return false;
        m_in >> *v;
        return ok();
    }
    bool readRect(QRectF *r)
    {
        if (left() < 32)
            return false;
        m_in >> *r;
        return ok();
    }
    bool readLine(QLineF *l)
    {
        if (left() < 32)
            return false;
        m_in >> *l;
        return ok();
    }
    bool readString(QString *s)
    {
        quint32 bytes = 0;
        if (left() < 4)
            return false;
        m_in >> bytes;
        if (!ok())
            return false;
        if (bytes == 0xFFFFFFFFu) {
            *s = QString();
            return true;
        }
        QByteArray raw;
        if ((bytes & 1u) || bytes > 0x7FFFFFFFu || !readBytes(qint32(bytes), &raw))
            return false;
        // UTF-16, big-endian code units.
        QString text(raw.size() / 2, Qt::Uninitialized);
        const auto *b = reinterpret_cast<const uchar *>(raw.constData());
        for (int i = 0; i < text.size(); ++i)
            text[i] = QChar(ushort((b[2 * i] << 8) | b[2 * i + 1]));
        *s = text;
        return true;
    }
    // A count of records of at least `recordSize` bytes each, limited to what the bytes left
    // can hold and to the cap; negative counts read none.
    bool readCount(int recordSize, int *count)
    {
        qint32 n = 0;
        if (!readInt(&n))
            return false;
        qint64 fit = left() / recordSize;
        qint64 c = n < 0 ? 0 : std::min<qint64>(n, std::min<qint64>(fit, ReportRepReader::MaxItemsPerSection));
        *count = int(c);
        return true;
    }
    bool readBytes(qint32 length, QByteArray *bytes)
    {
        if (length < 0 || qint64(length) > left())
            return false;
        bytes->resize(length);
        return m_in.readRawData(bytes->data(), length) == length;
    }

private:
    QIODevice &m_device;
    QDataStream m_in;
};

} // namespace

ReportRepReader::Result ReportRepReader::Read(QIODevice &in)
{
    m_pageSize = -1;
    m_whole = true;
    m_pages.clear();
    Stream r(in);
    QString tag;
    if (!r.readString(&tag) || tag != Tag)
        return Result::NotReport;
    double version = 0;
    qint32 size = 0;
    qint32 pages = 0;
    if (!r.readDouble(&version) || !r.readInt(&size) || !r.readInt(&pages))
        return Result::HeaderCut;
    if (size >= 0 && size <= 2)
        m_pageSize = size;
    const bool texts = version > TextsFromVersion;
    // Shortest records: a rectangle and a string length, a line and four colours, a rectangle
    // and a block length.
    const int tableRecord = texts ? 36 : 32;
    const int arrowRecord = texts ? 48 : 32;
    const int pictureRecord = 36;
    bool whole = true;
    for (int i = 0; whole && i < std::min<qint32>(pages, MaxPages); ++i) {
        if (r.left() <= 0)
            break;
        m_pages.append(Page());
        Page &page = m_pages.last();
        int count = 0;
        whole = r.readCount(tableRecord, &count);
        for (int k = 0; whole && k < count; ++k) {
            Box box;
            whole = r.readRect(&box.rect) && (!texts || r.readString(&box.text));
            if (whole && saneRect(box.rect))
                page.tables.append(box);
        }
        whole = whole && r.readCount(tableRecord, &count);
        for (int k = 0; whole && k < count; ++k) {
            Box box;
            whole = r.readRect(&box.rect) && (!texts || r.readString(&box.text));
            if (whole && saneRect(box.rect))
                page.texts.append(box);
        }
        whole = whole && r.readCount(arrowRecord, &count);
        for (int k = 0; whole && k < count; ++k) {
            QLineF line;
            qint32 c[4] = {255, 0, 0, 255};
            whole = r.readLine(&line);
            if (whole && texts)
                for (qint32 &v : c)
                    whole = whole && r.readInt(&v);
            if (whole && saneLine(line))
                page.arrows.append(
                    {line, qBound(0, c[0], 255), qBound(0, c[1], 255), qBound(0, c[2], 255), qBound(0, c[3], 255)});
        }
        whole = whole && r.readCount(pictureRecord, &count);
        for (int k = 0; whole && k < count; ++k) {
            Picture picture;
            picture.number = k + 1;
            qint32 length = 0;
            whole = r.readRect(&picture.rect) && r.readInt(&length);
            if (!whole)
                break;
            const bool placed = saneRect(picture.rect);
            if (length > 0) {
                // A length past the file's end leaves the box empty and ends the file's reading.
                QByteArray block;
                whole = r.readBytes(length, &block);
                if (whole && placed)
                    picture.block = block;
            }
            if (placed)
                page.pictures.append(picture);
        }
    }
    m_whole = whole;
    return Result::Pages;
}
