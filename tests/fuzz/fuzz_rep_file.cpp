// Feeds arbitrary bytes to the ".rep" report reader as a report file: it must never read
// outside the file, allocate by a count it has not checked against the bytes there, give
// more pages or items than a report can have, or an item off every page, or crash; and what
// it read, written again in the file's own encoding, must read back to the same records.
// The reader builds no widget, so this runs without an application.
#include "ReportRepReader.h"

#include <QBuffer>
#include <QDataStream>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

using Reader = ReportRepReader;

bool onPage(double v) { return std::isfinite(v) && std::abs(v) <= 1.0e5; }

void check(bool ok)
{
    if (!ok)
        std::abort();
}

Reader::Result read(const QByteArray &bytes, Reader *reader)
{
    QBuffer buffer;
    buffer.setData(bytes);
    check(buffer.open(QIODevice::ReadOnly));
    return reader->Read(buffer);
}

// The records as a writer of the current version lays them out.
QByteArray write(const Reader &reader)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_9);
    out << QStringLiteral("REP") << 2.0 << qint32(reader.PageSize()) << qint32(reader.Pages().size());
    for (const Reader::Page &page : reader.Pages()) {
        for (const QVector<Reader::Box> *boxes : {&page.tables, &page.texts}) {
            out << qint32(boxes->size());
            for (const Reader::Box &b : *boxes)
                out << b.rect << b.text;
        }
        out << qint32(page.arrows.size());
        for (const Reader::Arrow &a : page.arrows)
            out << a.line << qint32(a.red) << qint32(a.green) << qint32(a.blue) << qint32(a.alpha);
        out << qint32(page.pictures.size());
        for (const Reader::Picture &p : page.pictures) {
            out << p.rect << qint32(p.block.size());
            out.writeRawData(p.block.constData(), p.block.size());
        }
    }
    return bytes;
}

bool sameBoxes(const QVector<Reader::Box> &a, const QVector<Reader::Box> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (a[i].rect != b[i].rect || a[i].text != b[i].text)
            return false;
    return true;
}

bool samePages(const QVector<Reader::Page> &a, const QVector<Reader::Page> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        const Reader::Page &p = a[i], &q = b[i];
        if (!sameBoxes(p.tables, q.tables) || !sameBoxes(p.texts, q.texts) || p.arrows.size() != q.arrows.size()
            || p.pictures.size() != q.pictures.size())
            return false;
        for (int k = 0; k < p.arrows.size(); ++k) {
            const Reader::Arrow &x = p.arrows[k], &y = q.arrows[k];
            if (x.line != y.line || x.red != y.red || x.green != y.green || x.blue != y.blue || x.alpha != y.alpha)
                return false;
        }
        for (int k = 0; k < p.pictures.size(); ++k)
            if (p.pictures[k].rect != q.pictures[k].rect || p.pictures[k].block != q.pictures[k].block)
                return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Not copied: the reader reads the fuzzer's own buffer of exactly the input's size.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    Reader reader;
    const Reader::Result result = read(bytes, &reader);
    if (result != Reader::Result::Pages) {
        check(reader.Pages().isEmpty() && reader.PageSize() == -1);
        return 0;
    }
    check(reader.PageSize() >= -1 && reader.PageSize() <= 2);
    check(reader.Pages().size() <= Reader::MaxPages);
    // Texts and blocks together come from the file's bytes, never from a count alone.
    qint64 carried = 0;
    for (const Reader::Page &page : reader.Pages()) {
        for (const QVector<Reader::Box> *boxes : {&page.tables, &page.texts}) {
            check(boxes->size() <= Reader::MaxItemsPerSection);
            for (const Reader::Box &b : *boxes) {
                check(onPage(b.rect.x()) && onPage(b.rect.y()) && onPage(b.rect.width()) && onPage(b.rect.height()));
                check(b.rect.width() >= 0 && b.rect.height() >= 0);
                carried += 2 * qint64(b.text.size());
            }
        }
        check(page.arrows.size() <= Reader::MaxItemsPerSection);
        for (const Reader::Arrow &a : page.arrows) {
            check(onPage(a.line.x1()) && onPage(a.line.y1()) && onPage(a.line.x2()) && onPage(a.line.y2()));
            for (int c : {a.red, a.green, a.blue, a.alpha})
                check(c >= 0 && c <= 255);
        }
        check(page.pictures.size() <= Reader::MaxItemsPerSection);
        int previous = 0;
        for (const Reader::Picture &p : page.pictures) {
            check(onPage(p.rect.x()) && onPage(p.rect.y()) && onPage(p.rect.width()) && onPage(p.rect.height()));
            check(p.rect.width() >= 0 && p.rect.height() >= 0);
            check(p.number > previous);
            previous = p.number;
            carried += p.block.size();
        }
    }
    check(carried <= qint64(size));

    Reader again;
    check(read(write(reader), &again) == Reader::Result::Pages);
    check(again.IsWhole() && again.PageSize() == reader.PageSize() && samePages(again.Pages(), reader.Pages()));
    return 0;
}
