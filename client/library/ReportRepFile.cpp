#include "ReportRepFile.h"

#include "AtomicFileWrite.h"
#include "QNewLabel.h"
#include "QNewLineEdit2.h"
#include "QNewTextComment2.h"
#include "ReportGraphicsArrow.h"
#include "ReportGraphicsItemPage.h"
#include "ReportGraphicsProxyWidget.h"
#include "ReportGraphicsScene.h"

#include <QDataStream>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cmath>

namespace {

const QString Tag = QStringLiteral("REP");
constexpr double WrittenVersion = 2.0;
// Files at or below this version carry neither the texts nor the arrow colours.
constexpr double TextsFromVersion = 1.99999;
// Coordinates beyond this are no page's: such an item is read past, not placed.
constexpr double CoordinateLimit = 1.0e5;

template <typename T>
T *contentOf(QGraphicsItem *item)
{
    auto *frame = dynamic_cast<ReportGraphicsProxyWidget *>(item);
    QWidget *w = frame ? frame->widget() : nullptr;
    return (w && w->metaObject() == &T::staticMetaObject) ? static_cast<T *>(w) : nullptr;
}

bool sane(double v) { return std::isfinite(v) && std::abs(v) <= CoordinateLimit; }

bool saneRect(const QRectF &r)
{
    return sane(r.x()) && sane(r.y()) && sane(r.width()) && sane(r.height()) && r.width() >= 0 && r.height() >= 0;
}

bool saneLine(const QLineF &l) { return sane(l.x1()) && sane(l.y1()) && sane(l.x2()) && sane(l.y2()); }

// Reads within the file: every length is compared with the bytes left before anything is
// allocated, and every read checks the stream.
class Reader
{
public:
    Reader(QFile &file, QDataStream &in) : m_file(file), m_in(in) {}

    bool ok() const { return m_in.status() == QDataStream::Ok; }
    qint64 left() const { return m_file.size() - m_file.pos(); }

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
        qint64 c = n < 0 ? 0 : std::min<qint64>(n, std::min<qint64>(fit, ReportRepFile::MaxItemsPerSection));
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
    QFile &m_file;
    QDataStream &m_in;
};

} // namespace

bool ReportRepFile::Save(const ReportGraphicsScene &scene, const QString &path, int pageSize)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning().noquote() << QStringLiteral("Report file not written: %1 cannot be created (%2)")
                                    .arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    QDataStream out(&file);
    out.setVersion(QDataStream::Qt_5_9);
    out << Tag << WrittenVersion << qint32(pageSize) << qint32(scene.PageCount());
    for (int i = 0; i < scene.PageCount(); ++i) {
        ReportGraphicsItemPage *page = scene.Page(i);
        QList<QGraphicsItem *> byKind[4];
        const QList<QGraphicsItem *> children = page->childItems();
        for (QGraphicsItem *child : children) {
            const int kind = child->type();
            if (kind >= 4 && kind <= 7)
                byKind[kind - 4].append(child);
        }
        out << qint32(byKind[0].size());
        for (QGraphicsItem *item : qAsConst(byKind[0])) {
            auto *table = contentOf<QNewTextComment2>(item);
            // The string is always written: a reader of this version always reads one.
            out << static_cast<ReportGraphicsProxyWidget *>(item)->GetItemRect()
                << (table ? table->GetText() : QString());
        }
        out << qint32(byKind[1].size());
        for (QGraphicsItem *item : qAsConst(byKind[1])) {
            auto *text = contentOf<QNewLineEdit2>(item);
            out << static_cast<ReportGraphicsProxyWidget *>(item)->GetItemRect() << (text ? text->toHtml() : QString());
        }
        out << qint32(byKind[2].size());
        for (QGraphicsItem *item : qAsConst(byKind[2])) {
            auto *arrow = static_cast<ReportGraphicsArrow *>(item);
            const QColor c = arrow->GetColor();
            out << arrow->GetLine() << qint32(c.red()) << qint32(c.green()) << qint32(c.blue()) << qint32(c.alpha());
        }
        out << qint32(byKind[3].size());
        for (QGraphicsItem *item : qAsConst(byKind[3])) {
            out << static_cast<ReportGraphicsProxyWidget *>(item)->GetItemRect();
            int length = 0;
            const uint8_t *block = nullptr;
            if (auto *box = contentOf<QNewLabel>(item))
                block = box->GetMeasureBlock(&length);
            if (block && length > 0) {
                out << qint32(length);
                out.writeRawData(reinterpret_cast<const char *>(block), length);
            } else {
                out << qint32(0);
            }
        }
    }
    QString error;
    if (out.status() != QDataStream::Ok)
        file.cancelWriting();
    if (!AtomicFileWrite::finish(file, &error)) {
        qWarning().noquote() << QStringLiteral("Report file not written: %1 (%2)")
                                    .arg(QDir::toNativeSeparators(path), error);
        return false;
    }
    return true;
}

bool ReportRepFile::Load(ReportGraphicsScene &scene, const QString &path, int *pageSize)
{
    *pageSize = -1;
    scene.ClearReport();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_5_9);
    Reader r(file, in);
    QString tag;
    if (!r.readString(&tag) || tag != Tag) {
        qWarning().noquote() << QStringLiteral("Report file not read: %1 is not a report").arg(QDir::toNativeSeparators(path));
        return false;
    }
    double version = 0;
    qint32 size = 0;
    qint32 pages = 0;
    if (!r.readDouble(&version) || !r.readInt(&size) || !r.readInt(&pages))
        return true;
    if (size >= 0 && size <= 2)
        *pageSize = size;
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
        if (i >= scene.PageCount())
            scene.AppendPage();
        ReportGraphicsItemPage *page = scene.Page(i);
        int count = 0;
        whole = r.readCount(tableRecord, &count);
        for (int k = 0; whole && k < count; ++k) {
            QRectF rect;
            QString text;
            whole = r.readRect(&rect) && (!texts || r.readString(&text));
            if (whole && saneRect(rect))
                scene.AddTextCommentItem(page, rect, text);
        }
        whole = whole && r.readCount(tableRecord, &count);
        for (int k = 0; whole && k < count; ++k) {
            QRectF rect;
            QString text;
            whole = r.readRect(&rect) && (!texts || r.readString(&text));
            if (whole && saneRect(rect))
                scene.AddTextItem(page, rect, text);
        }
        // Arrows are placed after the page's pictures: an arrow drawn onto a picture points
        // at it again, rather than lying hidden below it.
        QList<QPair<QLineF, QColor>> arrows;
        whole = whole && r.readCount(arrowRecord, &count);
        for (int k = 0; whole && k < count; ++k) {
            QLineF line;
            qint32 c[4] = {255, 0, 0, 255};
            whole = r.readLine(&line);
            if (whole && texts)
                for (qint32 &v : c)
                    whole = whole && r.readInt(&v);
            if (whole && saneLine(line))
                arrows.append({line, QColor(qBound(0, c[0], 255), qBound(0, c[1], 255), qBound(0, c[2], 255),
                                            qBound(0, c[3], 255))});
        }
        whole = whole && r.readCount(pictureRecord, &count);
        for (int k = 0; whole && k < count; ++k) {
            QRectF rect;
            qint32 length = 0;
            whole = r.readRect(&rect) && r.readInt(&length);
            if (!whole)
                break;
            ReportGraphicsProxyWidget *frame = saneRect(rect) ? scene.AddBlankImageItem(page, rect) : nullptr;
            if (length <= 0)
                continue;
            QByteArray block;
            // A length past the file's end leaves the box empty and ends the file's reading.
            whole = r.readBytes(length, &block);
            if (!whole || !frame)
                continue;
            if (auto *box = contentOf<QNewLabel>(frame)) {
                if (box->SetMeasureBlock(reinterpret_cast<const uint8_t *>(block.constData()), block.size()))
                    box->RenderImage();
                else
                    qWarning().noquote() << QStringLiteral("Report picture %1 on page %2 not read: its block is damaged")
                                                .arg(k + 1)
                                                .arg(i + 1);
            }
        }
        for (const auto &arrow : qAsConst(arrows))
            scene.AddArrowItem(page, arrow.first, arrow.second);
    }
    if (!whole)
        qWarning().noquote() << QStringLiteral("Report file %1 ends early or is damaged: what read whole is shown")
                                    .arg(QDir::toNativeSeparators(path));
    scene.FinishLoadedPages();
    return true;
}
