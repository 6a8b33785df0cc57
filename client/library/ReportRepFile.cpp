/*
 * Converts between a report scene and its ".rep" stream. Save walks the pages in order and writes
 * each page's items in four counted sections, sorted by item type, into a temporary file that
 * becomes the target at the end. Load clears the scene first, lets ReportRepReader turn the bytes
 * into records, then creates the items through the scene's own Add methods. The section order and
 * field widths written here must match what the reader expects, as the stream holds no field
 * names.
 */
#include "ReportRepFile.h"

#include "AtomicFileWrite.h"
#include "QNewLabel.h"
#include "QNewLineEdit2.h"
#include "QNewTextComment2.h"
#include "ReportGraphicsArrow.h"
#include "ReportGraphicsItemPage.h"
#include "ReportGraphicsProxyWidget.h"
#include "ReportGraphicsScene.h"
#include "ReportRepReader.h"

#include <QDataStream>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <utility>

namespace {

const QString Tag = QStringLiteral("REP");
// Above the reader's 1.99999 threshold, so it expects a string after each table and text rectangle
// and four colour numbers after each arrow line.
constexpr double WrittenVersion = 2.0;

template <typename T>
T *contentOf(QGraphicsItem *item)
{
    auto *frame = dynamic_cast<ReportGraphicsProxyWidget *>(item);
    QWidget *w = frame ? frame->widget() : nullptr;
    // The class must match exactly: a widget of a derived class gives null, as does a frame
    // without a widget or an item that is no frame.
    return (w && w->metaObject() == &T::staticMetaObject) ? static_cast<T *>(w) : nullptr;
}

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
        // Item types 4 to 7 map to slots 0 to 3: notes tables, text boxes, arrows, pictures. Other
        // children are not saved, such as the page number, whose type is 3.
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
            // A null string is stored as the bare length 0xFFFFFFFF, which the reader turns back
            // into an empty text, so the record stays readable when the frame holds no such
            // editor.
            out << static_cast<ReportGraphicsProxyWidget *>(item)->GetItemRect() << (text ? text->toHtml() : QString());
        }
        out << qint32(byKind[2].size());
        for (QGraphicsItem *item : qAsConst(byKind[2])) {
            auto *arrow = static_cast<ReportGraphicsArrow *>(item);
            const QColor c = arrow->GetColor();
            // 32 bytes of line and four 4-byte colours make 48 bytes, the reader's shortest arrow
            // record. Narrower integers here would shift everything after them.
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
                // Raw bytes carry no length of their own, so the count written just before is all
                // the reader has to find the next record.
                out.writeRawData(reinterpret_cast<const char *>(block), length);
            } else {
                out << qint32(0);
            }
        }
    }
    QString error;
    // A failed stream write must not end in a commit: a cancelled QSaveFile leaves the target as
    // it was.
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
    // Cleared before the file is opened, so a failure below leaves an empty report and not the
    // former one.
    scene.ClearReport();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    ReportRepReader reader;
    const ReportRepReader::Result result = reader.Read(file);
    file.close();
    if (result == ReportRepReader::Result::NotReport) {
        qWarning().noquote() << QStringLiteral("Report file not read: %1 is not a report").arg(QDir::toNativeSeparators(path));
        return false;
    }
    // The tag was right but the header is incomplete: this counts as a loaded, empty report, with
    // the page size left at -1.
    if (result == ReportRepReader::Result::HeaderCut)
        return true;
    *pageSize = reader.PageSize();
    // Taken by non-const reference so that the picture blocks can be moved out below.
    QVector<ReportRepReader::Page> &pages = reader.Pages();
    for (int i = 0; i < pages.size(); ++i) {
        // Pages the cleared scene already has are used first; only the ones beyond them are
        // appended.
        if (i >= scene.PageCount())
            scene.AppendPage();
        ReportGraphicsItemPage *page = scene.Page(i);
        ReportRepReader::Page &records = pages[i];
        for (const ReportRepReader::Box &table : qAsConst(records.tables))
            scene.AddTextCommentItem(page, table.rect, table.text);
        for (const ReportRepReader::Box &text : qAsConst(records.texts))
            scene.AddTextItem(page, text.rect, text.text);
        for (ReportRepReader::Picture &picture : records.pictures) {
            ReportGraphicsProxyWidget *frame = scene.AddBlankImageItem(page, picture.rect);
            // Each block goes once its box has it: a report of many pictures is not held twice.
            const QByteArray block = std::move(picture.block);
            if (!frame || block.isEmpty())
                continue;
            if (auto *box = contentOf<QNewLabel>(frame)) {
                // A damaged block costs only its own picture: the empty frame stays on the page
                // and loading goes on.
                if (box->SetMeasureBlock(reinterpret_cast<const uint8_t *>(block.constData()), block.size()))
                    box->RenderImage();
                else
                    qWarning().noquote() << QStringLiteral("Report picture %1 on page %2 not read: its block is damaged")
                                                .arg(picture.number)
                                                .arg(i + 1);
            }
        }
        // Arrows are placed after the page's pictures: an arrow drawn onto a picture points
        // at it again, rather than lying hidden below it.
        for (const ReportRepReader::Arrow &arrow : qAsConst(records.arrows))
            scene.AddArrowItem(page, arrow.line, QColor(arrow.red, arrow.green, arrow.blue, arrow.alpha));
    }
    if (!reader.IsWhole())
        qWarning().noquote() << QStringLiteral("Report file %1 ends early or is damaged: what read whole is shown")
                                    .arg(QDir::toNativeSeparators(path));
    // Appended pages start hidden, so this must follow the last of them to make page 1 current and
    // renumber.
    scene.FinishLoadedPages();
    return true;
}
