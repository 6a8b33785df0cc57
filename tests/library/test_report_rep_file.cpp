// The ".rep" report file: its exact bytes, files of the older version, other tags, a full
// report written and read back, hostile and truncated files, and saves that cannot finish.
#include "QNewLabel.h"
#include "QNewLineEdit2.h"
#include "QNewTextComment2.h"
#include "QSharedTextEdit.h"
#include "ReportGraphicsArrow.h"
#include "ReportGraphicsItemLogo.h"
#include "ReportGraphicsItemPage.h"
#include "ReportGraphicsProxyWidget.h"
#include "ReportGraphicsScene.h"
#include "ReportPictures.h"
#include "ReportTestSupport.h"
#include "WidgetReport.h"

#include <QComboBox>
#include <QDataStream>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <ostream>
#include <sys/resource.h>

// Feeds hand-made and saved ".rep" files to ReportGraphicsScene and checks what LoadRep() and
// SaveRep() make of them. A file is a tag, a version, a page size and a page count, then for each
// page four counted sections in the order tables, texts, arrows, pictures. On a loaded page these
// are child items of type 4, 5, 6 and 7, which itemsOf(), content() and rectOf() pick out for the
// checks. The fixture gives a temporary folder and a page resolution of 96 x 96.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using reporttest::flushDeletes;

QByteArray fromHex(const char *hex) { return QByteArray::fromHex(QByteArray(hex)); }

// A file that cannot be opened gives the same empty array as an empty file, so a caller that must
// tell them apart has to check for itself.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file is closed on return, so a LoadRep() that follows sees all the bytes.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Content items of a page by kind, in stacking order.
QList<QGraphicsItem *> itemsOf(ReportGraphicsItemPage *page, int kind)
{
    QList<QGraphicsItem *> out;
    const QList<QGraphicsItem *> children = page->childItems();
    for (QGraphicsItem *c : children)
        if (c->type() == kind)
            out.append(c);
    return out;
}

// Counts types 4 to 7 over all pages. Children of other types, which belong to the page itself,
// are left out, so a cleared report gives 0.
int contentCount(ReportGraphicsScene &scene)
{
    int n = 0;
    for (int i = 0; i < scene.PageCount(); ++i)
        for (int kind = 4; kind <= 7; ++kind)
            n += itemsOf(scene.Page(i), kind).size();
    return n;
}

// Null when the item is not a proxy frame or when its widget is of another class. Type 4 holds a
// QNewTextComment2, type 5 a QNewLineEdit2 and type 7 a QNewLabel.
template <typename T>
T *content(QGraphicsItem *item)
{
    auto *frame = dynamic_cast<ReportGraphicsProxyWidget *>(item);
    return frame ? qobject_cast<T *>(frame->widget()) : nullptr;
}

// The cast is unchecked, so this is for tables, texts and pictures, not for arrows, which have
// GetLine().
QRectF rectOf(QGraphicsItem *item) { return static_cast<ReportGraphicsProxyWidget *>(item)->GetItemRect(); }

// A hand-assembled stream, in the file's own encoding.
struct Bytes
{
    // Must stay declared before out, which is constructed with its address. Each write reaches the
    // array directly, so data can be read at any point of a chain.
    QByteArray data;
    QDataStream out{&data, QIODevice::WriteOnly};
    // Pins the stream format, so that a newer Qt with other defaults still writes the same bytes.
    Bytes() { out.setVersion(QDataStream::Qt_5_9); }
    // Takes 26 bytes: 10 for the tag, 8 for the version as a double and 4 for each of the two
    // integers.
    Bytes &header(double version, qint32 size, qint32 pages)
    {
        out << QStringLiteral("REP") << version << size << pages;
        return *this;
    }
    // One 32-bit big-endian integer. It serves for counts, colour parts and lengths, including
    // lengths that are wrong on purpose.
    Bytes &i(qint32 v)
    {
        out << v;
        return *this;
    }
    // Four doubles, 32 bytes, in the order x, y, width, height.
    Bytes &rect(double x, double y, double w, double h)
    {
        out << QRectF(x, y, w, h);
        return *this;
    }
    Bytes &line(double x1, double y1, double x2, double y2)
    {
        out << QLineF(x1, y1, x2, y2);
        return *this;
    }
    // A string is its length in bytes followed by UTF-16 units: "REP" is 00000006 and then 0052
    // 0045 0050. A null string is the length FFFFFFFF alone.
    Bytes &s(const QString &text)
    {
        out << text;
        return *this;
    }
    // Adds the bytes without a length in front, which the stream operator for QByteArray would
    // write, so a test can claim any length before them.
    Bytes &raw(const QByteArray &b)
    {
        out.writeRawData(b.constData(), b.size());
        return *this;
    }
};

class RepFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp() also keeps the test body from running, so no test works
        // without its folder.
        ASSERT_TRUE(dir.isValid());
        ReportGraphicsItemPage::ReportPageResolution() = QPointF(96, 96);
        QSharedTextEdit::ResetSharedTexts();
        ReportGraphicsItemLogo::LoadDefaultImage();
        ReportGraphicsItemPage::SetLogoChoice(true);
    }
    void TearDown() override
    {
        // Runs before the resolution returns to zero, so whatever is deleted here still finds the
        // value it was built with.
        flushDeletes();
        ReportGraphicsItemPage::ReportPageResolution() = QPointF(0, 0);
    }
    QString file(const QString &name) const { return dir.filePath(name); }

    // A radiometric block as a picture box gives it.
    QByteArray pictureBlock()
    {
        JpgPlusImg p;
        reporttest::fillRadiometric(p);
        int n = 0;
        const uint8_t *b = p.BuildMeasureBlock(&n, nullptr);
        // QByteArray copies the n bytes, so the result does not depend on p, which goes out of
        // scope here.
        return QByteArray(reinterpret_cast<const char *>(b), n);
    }

    QTemporaryDir dir;
};

TEST_F(RepFileTest, AnEmptyOnePageReportIsTheHeaderAndFourZeroCounts)
{
    ReportGraphicsScene scene;
    ASSERT_TRUE(scene.SaveRep(file("empty.rep")));
    // The sizes add up to 10 + 8 + 4 + 4 = 26 for the header and 4 * 4 = 16 for the counts of the
    // one page, 42 in all.
    const QByteArray golden = fromHex("00000006005200450050"   // "REP"
                                      "4000000000000000"       // 2.0
                                      "00000000"               // A4
                                      "00000001"               // one page
                                      "00000000000000000000000000000000");
    // Compared as hexadecimal text, so a mismatch prints bytes that can be read against the
    // literal above.
    EXPECT_EQ(readAll(file("empty.rep")).toHex().toStdString(), golden.toHex().toStdString());
    EXPECT_EQ(golden.size(), 42);
    EXPECT_FALSE(QFile::exists(file("empty.rep.tmp")));
}

TEST_F(RepFileTest, FilesOfTheFirstVersionGiveEmptyTablesAndRedArrows)
{
    // Version 1.0 records are shorter: no string follows a table's rectangle and no colour an
    // arrow's line. A reader that expected them here would take the next count for data and be
    // wrong from there on.
    const QByteArray bytes = fromHex("00000006005200450050"
                                     "3FF0000000000000" // 1.0
                                     "00000001"         // Letter
                                     "00000002"         // two pages
                                     // page 1: one table (rectangle only), no text, one arrow (line only), no picture
                                     "00000001"
                                     "4024000000000000" "4064000000000000" "406EA00000000000" "4059000000000000"
                                     "00000000"
                                     "00000001"
                                     "4049000000000000" "4059000000000000" "4069000000000000" "4072C00000000000"
                                     "00000000"
                                     // page 2: an arrow only
                                     "00000000" "00000000" "00000001"
                                     "0000000000000000" "0000000000000000" "4059000000000000" "0000000000000000"
                                     "00000000");
    ASSERT_TRUE(writeAll(file("v1.rep"), bytes));
    ReportGraphicsScene scene;
    ASSERT_TRUE(scene.LoadRep(file("v1.rep")));
    ASSERT_EQ(scene.PageCount(), 2);
    EXPECT_EQ(scene.GetPageSize(), 1);
    const QList<QGraphicsItem *> tables = itemsOf(scene.Page(0), 4);
    ASSERT_EQ(tables.size(), 1);
    EXPECT_EQ(rectOf(tables[0]), QRectF(10, 160, 245, 100));
    // "(^_^)" separates label and value, so the separator alone is one row with both cells empty.
    EXPECT_EQ(content<QNewTextComment2>(tables[0])->GetText(), QStringLiteral("(^_^)"));
    const struct
    {
        int page;
        QLineF line;
    } arrows[] = {{0, QLineF(50, 100, 200, 300)}, {1, QLineF(0, 0, 100, 0)}};
    // The arrow of the second page also proves that the reader was at the right place after the
    // whole first page.
    for (const auto &a : arrows) {
        const QList<QGraphicsItem *> found = itemsOf(scene.Page(a.page), 6);
        ASSERT_EQ(found.size(), 1) << a.page;
        auto *arrow = static_cast<ReportGraphicsArrow *>(found[0]);
        EXPECT_EQ(arrow->GetLine(), a.line);
        EXPECT_EQ(arrow->GetColor(), QColor(255, 0, 0, 255));
    }
}

TEST_F(RepFileTest, AFileThatIsNotAReportLeavesAClearedReport)
{
    // In the first two cases a valid version, page size and page count follow the tag, so the tag
    // alone can cause the refusal. In the last two the string length is impossible: five bytes are
    // not whole UTF-16 units, and the other length goes far beyond the file.
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"lower-case tag", Bytes().s(QStringLiteral("rep")).data + fromHex("40000000000000000000000000000001")},
        {"longer tag", Bytes().s(QStringLiteral("REPX")).data + fromHex("40000000000000000000000000000001")},
        {"null tag", fromHex("FFFFFFFF")},
        {"empty file", QByteArray()},
        {"odd string length", fromHex("00000005005200450050")},
        {"string past the end", fromHex("7FFFFFF0005200450050")},
    };
    for (const auto &c : cases) {
        ReportGraphicsScene scene;
        // Starts with two pages and old content, so that the checks can tell a cleared report from
        // one that was left as it was.
        scene.AddPage();
        scene.AddTextItem(scene.Page(0), QRectF(10, 200, 100, 50), QStringLiteral("old"));
        scene.AddArrowItem(scene.Page(1), QLineF(0, 0, 50, 50), Qt::blue);
        ASSERT_TRUE(writeAll(file("other.rep"), c.bytes));
        EXPECT_FALSE(scene.LoadRep(file("other.rep"))) << c.name;
        flushDeletes();
        EXPECT_EQ(scene.PageCount(), 1) << c.name;
        EXPECT_EQ(contentCount(scene), 0) << c.name;
    }
    // A file that cannot be opened is refused too, and the scene keeps the one page a report has
    // at least.
    ReportGraphicsScene scene;
    EXPECT_FALSE(scene.LoadRep(file("missing.rep")));
    EXPECT_EQ(scene.PageCount(), 1);
}

TEST_F(RepFileTest, AThreePageLetterReportComesBackWhole)
{
    const QString picturePath = file("hall.jpg");
    ASSERT_TRUE(reporttest::writeRadiometric(picturePath));
    JpgPlusImg original;
    ASSERT_TRUE(original.Load(picturePath, false, nullptr));

    ReportGraphicsScene scene;
    // Set before and after the pages are added, so the first and the added pages are all Letter.
    scene.SetPageSize(1);
    scene.AddPage();
    scene.AddPage();
    scene.SetPageSize(1);
    ReportGraphicsItemPage *p1 = scene.Page(0);
    ReportGraphicsItemPage *p3 = scene.Page(2);
    // Added in the opposite of the file's section order, to see the order come back.
    ASSERT_NE(scene.AddImageItem(0, picturePath, QRectF(50, 140, 384, 288)), nullptr);
    scene.AddArrowItem(p1, QLineF(100, 500, 300, 650), QColor(10, 20, 30, 128));
    scene.AddTextItem(p1, QRectF(400, 700, 300, 80), QStringLiteral("<b>Bearing</b> <i>three</i> runs warm"));
    // The text has six cells, so three rows, and the label of the last row is empty. A reader that
    // dropped empty cells would shift "empty label" into the wrong column.
    scene.AddTextCommentItem(p1, QRectF(10, 160, 245, 300),
                             QStringLiteral("Emissivity(^_^)0.95(^_^)Distance(^_^)2 m(^_^)(^_^)empty label"));
    // The fractions .5 and .25 are exact in binary, so the line can be compared for equality after
    // the round trip.
    scene.AddArrowItem(p3, QLineF(700, 900, 60.5, 140.25), QColor(0, 200, 0, 255));
    scene.AddTextCommentItem(p3, QRectF(300, 300, 200, 100), QStringLiteral("A(^_^)B"));
    const QString html = content<QNewLineEdit2>(itemsOf(p1, 5)[0])->toHtml();

    ASSERT_TRUE(scene.SaveRep(file("full.rep")));
    ReportGraphicsScene back;
    ASSERT_TRUE(back.LoadRep(file("full.rep")));
    ASSERT_EQ(back.PageCount(), 3);
    EXPECT_EQ(back.GetPageSize(), 1);
    for (int i = 0; i < 3; ++i) {
        // Letter at 96 dots per inch: 8.5 * 96 = 816 and 11 * 96 = 1056.
        EXPECT_DOUBLE_EQ(back.Page(i)->boundingRect().width(), 816) << i;
        EXPECT_DOUBLE_EQ(back.Page(i)->boundingRect().height(), 1056) << i;
    }
    EXPECT_EQ(back.GetCurrentPage(), 0);

    ReportGraphicsItemPage *b1 = back.Page(0);
    const QList<QGraphicsItem *> tables = itemsOf(b1, 4);
    ASSERT_EQ(tables.size(), 1);
    EXPECT_EQ(rectOf(tables[0]), QRectF(10, 160, 245, 300));
    auto *table = content<QNewTextComment2>(tables[0]);
    EXPECT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->GetText(), QStringLiteral("Emissivity(^_^)0.95(^_^)Distance(^_^)2 m(^_^)(^_^)empty label"));
    const QList<QGraphicsItem *> texts = itemsOf(b1, 5);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(rectOf(texts[0]), QRectF(400, 700, 300, 80));
    // Rich text: the bold and italic words stay so (Qt writes the spans in its own way).
    QTextDocument doc;
    doc.setHtml(html);
    QTextCursor bold(content<QNewLineEdit2>(texts[0])->document());
    // charFormat() describes the character before the cursor. Position 3 lies in "Bearing" and
    // position 10 in "three", which starts at 8.
    bold.setPosition(3);
    EXPECT_GT(bold.charFormat().fontWeight(), QFont::Normal);
    bold.setPosition(10);
    EXPECT_TRUE(bold.charFormat().fontItalic());
    EXPECT_EQ(content<QNewLineEdit2>(texts[0])->toPlainText(), QStringLiteral("Bearing three runs warm"));
    const QList<QGraphicsItem *> arrows = itemsOf(b1, 6);
    ASSERT_EQ(arrows.size(), 1);
    EXPECT_EQ(static_cast<ReportGraphicsArrow *>(arrows[0])->GetLine(), QLineF(100, 500, 300, 650));
    EXPECT_EQ(static_cast<ReportGraphicsArrow *>(arrows[0])->GetColor(), QColor(10, 20, 30, 128));
    const QList<QGraphicsItem *> pictures = itemsOf(b1, 7);
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_EQ(rectOf(pictures[0]), QRectF(50, 140, 384, 288));
    auto *box = content<QNewLabel>(pictures[0]);
    JpgPlusImg *restored = box->GetJpgPlusImg();
    ASSERT_TRUE(restored->IsValid());
    // The picture comes out of the report and not from a file on disk, so it has no path, although
    // it can be shown.
    EXPECT_TRUE(box->FilePath().isEmpty());
    EXPECT_FALSE(box->ShownPixmap().isNull());
    // The lengths must be equal before memcmp() reads that many bytes from both buffers.
    ASSERT_EQ(restored->GetRawLength(), original.GetRawLength());
    EXPECT_EQ(0, memcmp(restored->GetRawData(), original.GetRawData(), size_t(original.GetRawLength())));
    EXPECT_EQ(restored->Spots().size(), 1u);
    EXPECT_EQ(restored->Lines().size(), 1u);
    EXPECT_EQ(restored->Boxes().size(), 1u);
    EXPECT_EQ(restored->GetNote(), original.GetNote());
    EXPECT_EQ(restored->GetInfoPairs(), original.GetInfoPairs());

    // Section order is stacking order (tables lowest, then texts, pictures), with the arrows
    // on top, so one drawn onto a picture is seen again.
    const QList<QGraphicsItem *> order = b1->childItems();
    QList<int> kinds;
    for (QGraphicsItem *c : order)
        if (c->type() >= 4 && c->type() <= 7)
            kinds.append(c->type());
    // The file stores arrows before pictures, so loading in file order alone would give 4, 5, 6, 7
    // and hide an arrow under a picture.
    EXPECT_EQ(kinds, (QList<int>{4, 5, 7, 6}));

    // Four items on the first page, none on the second and two on the third.
    EXPECT_EQ(contentCount(back), 6);
    EXPECT_TRUE(itemsOf(back.Page(1), 4).isEmpty());
    const QList<QGraphicsItem *> a3 = itemsOf(back.Page(2), 6);
    ASSERT_EQ(a3.size(), 1);
    EXPECT_EQ(static_cast<ReportGraphicsArrow *>(a3[0])->GetLine(), QLineF(700, 900, 60.5, 140.25));
    EXPECT_EQ(content<QNewTextComment2>(itemsOf(back.Page(2), 4)[0])->GetText(), QStringLiteral("A(^_^)B"));

    // Written again, everything but the text's HTML spelling is byte for byte the same.
    ASSERT_TRUE(back.SaveRep(file("again.rep")));
    // right() counts from the end, so the tails line up even when the HTML before them has another
    // length. A file shorter than 200000 bytes is compared whole.
    EXPECT_EQ(readAll(file("again.rep")).right(200000), readAll(file("full.rep")).right(200000));
}

TEST_F(RepFileTest, TheReportPageOpensAReportUnderItsNameInItsPageSize)
{
    Bytes legal;
    // The first four zeros are an empty first page. The second has no tables, one text with its
    // rectangle and string, no arrows and no pictures.
    legal.header(2.0, 2, 2).i(0).i(0).i(0).i(0).i(0).i(1).rect(20, 200, 300, 60).s(QStringLiteral("second page")).i(0).i(0);
    ASSERT_TRUE(writeAll(file("site walk.rep"), legal.data));
    WidgetReport page;
    page.OpenReport(file("site walk.rep"));
    EXPECT_EQ(page.findChild<QLabel *>(QStringLiteral("_labelReportName"))->text(), QStringLiteral("site walk.rep"));
    EXPECT_EQ(page.findChild<QLabel *>(QStringLiteral("_labelPageNumber"))->text(), QStringLiteral("1/2"));
    // The index in the box is the page size number stored in the file, 2 for Legal, whose height
    // is 14 * 96 = 1344.
    EXPECT_EQ(page.findChild<QComboBox *>(QStringLiteral("_cbPageSize"))->currentIndex(), 2);
    EXPECT_DOUBLE_EQ(page.Scene()->Page(1)->boundingRect().height(), 1344);
    EXPECT_EQ(content<QNewLineEdit2>(itemsOf(page.Scene()->Page(1), 5).value(0))->toPlainText(),
              QStringLiteral("second page"));
    // A path that does not exist changes nothing.
    page.OpenReport(file("gone.rep"));
    EXPECT_EQ(page.findChild<QLabel *>(QStringLiteral("_labelReportName"))->text(), QStringLiteral("site walk.rep"));
    EXPECT_EQ(page.Scene()->PageCount(), 2);
}

TEST_F(RepFileTest, HostileFilesLoadWhatIsWholeAndNoMore)
{
    const QByteArray block = pictureBlock();
    // Makes sure that the case with half a block cuts real data and does not pass with an almost
    // empty one.
    ASSERT_GT(block.size(), 1024);
    // pages and items are what a reader keeps when it uses whole records and stops at the first
    // that is not. With negative counts, for example, the -5 tables and -1 texts are skipped as
    // empty sections, the one arrow is read with its line and the colour 1, 2, 3, 4, and the -7
    // pictures end the page: one page, one item.
    const struct
    {
        const char *name;
        QByteArray bytes;
        int pages;
        int items;
    } cases[] = {
        {"page count 0x7FFFFFFF, nothing after", Bytes().header(2.0, 0, 0x7FFFFFFF).data, 1, 0},
        {"page count 0x7FFFFFFF, 150 empty pages",
         [] {
             // Each page is just its four zero counts. All 150 are really there, so it is a limit
             // on pages that ends the reading at 99, not the end of the file.
             Bytes b;
             b.header(2.0, 0, 0x7FFFFFFF);
             for (int i = 0; i < 150; ++i)
                 b.i(0).i(0).i(0).i(0);
             return b.data;
         }(),
         99, 0},
        {"page count 0", Bytes().header(2.0, 0, 0).data, 1, 0},
        {"negative page count", Bytes().header(2.0, 0, -3).i(1).rect(0, 0, 9, 9).s(QString()).data, 1, 0},
        {"negative counts read nothing",
         Bytes().header(2.0, 0, 1).i(-5).i(-1).i(1).line(0, 0, 10, 10).i(1).i(2).i(3).i(4).i(-7).data, 1, 1},
        {"huge count, two records there",
         Bytes().header(2.0, 0, 1).i(0x7FFFFFF0).rect(0, 0, 50, 50).s(QStringLiteral("a(^_^)b")).rect(0, 60, 50, 50)
             .s(QStringLiteral("c(^_^)d")).data,
         1, 2},
        {"picture length past the end", Bytes().header(2.0, 0, 1).i(0).i(0).i(0).i(1).rect(10, 10, 100, 80).i(1 << 30).data,
         1, 1},
        {"negative picture length", Bytes().header(2.0, 0, 1).i(0).i(0).i(0).i(1).rect(10, 10, 100, 80).i(-9).data, 1, 1},
        {"block claiming more than its length",
         Bytes().header(2.0, 0, 1).i(0).i(0).i(0).i(1).rect(10, 10, 100, 80).i(block.size() / 2).raw(block.left(block.size() / 2))
             .data,
         1, 1},
        {"block of rubbish", Bytes().header(2.0, 0, 1).i(0).i(0).i(0).i(1).rect(10, 10, 100, 80).i(64).raw(QByteArray(64, '\xFF'))
                                 .data,
         1, 1},
        {"string longer than the file",
         Bytes().header(2.0, 0, 1).i(1).rect(0, 0, 10, 10).i(0x7FFFFFFE).data, 1, 0},
        {"odd string length", Bytes().header(2.0, 0, 1).i(1).rect(0, 0, 10, 10).i(3).raw("abc").data, 1, 0},
        {"rectangles not on any page",
         [] {
             // The stream is well formed and just the coordinates are unusable: not a number, far
             // off with a negative width, and infinite. The records have to be read to their end
             // and then dropped, which leaves the page with no items.
             Bytes b;
             b.header(2.0, 0, 1).i(2).rect(std::nan(""), 0, 10, 10).s(QString()).rect(1e300, 0, -10, 10).s(QString());
             b.i(0).i(1).line(std::numeric_limits<double>::infinity(), 0, 1, 1).i(0).i(0).i(0).i(0).i(0);
             return b.data;
         }(),
         1, 0},
        {"colours out of range", Bytes().header(2.0, 0, 1).i(0).i(0).i(1).line(0, 0, 5, 5).i(-4).i(999).i(7).i(70000).i(0).data,
         1, 1},
        {"a notes text of ten thousand rows",
         Bytes().header(2.0, 0, 1).i(1).rect(0, 0, 100, 100).s(QStringLiteral("x(^_^)").repeated(20000)).i(0).i(0).i(0).data, 1,
         1},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(writeAll(file("hostile.rep"), c.bytes));
        ReportGraphicsScene scene;
        // The tag is good in all these cases, so loading reports success however little of the
        // rest could be used.
        EXPECT_TRUE(scene.LoadRep(file("hostile.rep"))) << c.name;
        EXPECT_EQ(scene.PageCount(), c.pages) << c.name;
        EXPECT_EQ(contentCount(scene), c.items) << c.name;
        // The long notes text has about 20000 cells, which would be some ten thousand rows. The
        // table may not grow beyond MaxRows.
        for (int i = 0; i < scene.PageCount(); ++i)
            for (QGraphicsItem *t : itemsOf(scene.Page(i), 4))
                EXPECT_LE(content<QNewTextComment2>(t)->rowCount(), QNewTextComment2::MaxRows) << c.name;
        // A picture whose data are missing or broken keeps its frame on the page, which is why it
        // counts as an item, but holds no valid image.
        for (QGraphicsItem *p : itemsOf(scene.Page(0), 7))
            EXPECT_FALSE(content<QNewLabel>(p)->GetJpgPlusImg()->IsValid()) << c.name;
        flushDeletes();
    }
}

TEST_F(RepFileTest, ATruncatedFileLoadsTheItemsBeforeTheCut)
{
    const QString picturePath = file("p.jpg");
    ASSERT_TRUE(reporttest::writeRadiometric(picturePath));
    ReportGraphicsScene scene;
    // Two pages with three items on the first and two on the second; the five items are the upper
    // bound for the cuts.
    scene.AddPage();
    scene.AddTextCommentItem(scene.Page(0), QRectF(10, 160, 245, 100), QStringLiteral("L1(^_^)V1(^_^)L2(^_^)V2"));
    scene.AddTextItem(scene.Page(0), QRectF(10, 300, 245, 100), QStringLiteral("note"));
    scene.AddArrowItem(scene.Page(0), QLineF(0, 0, 100, 0), Qt::blue);
    scene.AddArrowItem(scene.Page(1), QLineF(5, 5, 100, 100), Qt::green);
    scene.AddImageItem(1, picturePath, QRectF(50, 140, 200, 150));
    ASSERT_TRUE(scene.SaveRep(file("whole.rep")));
    const QByteArray whole = readAll(file("whole.rep"));
    ASSERT_GT(whole.size(), 1000);

    // Every cut in the part before the picture, and a spread of cuts through the picture.
    QList<int> cuts;
    const int blockStart = whole.size() - (whole.size() - 200);
    // Cuts at each byte up to 400 and at each fifth up to 1200, so that the small fields are split
    // in the middle as well as between records.
    for (int n = 0; n < 1200 && n < whole.size(); n += n < 400 ? 1 : 5)
        cuts.append(n);
    // The step grows with the file, which keeps this to a few dozen cuts for a picture of any
    // size. The added 1 keeps the step above zero.
    for (int n = 1200; n < whole.size(); n += (whole.size() - blockStart) / 37 + 1)
        cuts.append(n);
    // The list has to end with its longest cut, because the loop compares each item count with the
    // one before.
    cuts.append(whole.size() - 1);
    int previousItems = 0;
    for (int n : cuts) {
        ASSERT_TRUE(writeAll(file("cut.rep"), whole.left(n)));
        ReportGraphicsScene back;
        // The result is not checked, since it depends on the cut: with fewer than 10 bytes the tag
        // is incomplete and the file is refused, while longer cuts can load in part.
        back.LoadRep(file("cut.rep"));
        const int items = contentCount(back);
        // A longer part of the file never gives fewer items, and never more than the whole.
        EXPECT_GE(items, previousItems) << n;
        EXPECT_LE(items, 5) << n;
        EXPECT_LE(back.PageCount(), 2) << n;
        // The picture is the last record of the file, so even the cut of a single byte leaves its
        // block incomplete. It may show as an empty frame but never as a valid image.
        for (QGraphicsItem *p : itemsOf(back.Page(back.PageCount() - 1), 7))
            EXPECT_FALSE(content<QNewLabel>(p)->GetJpgPlusImg()->IsValid()) << n;
        previousItems = items;
        flushDeletes();
    }
    ReportGraphicsScene back;
    ASSERT_TRUE(back.LoadRep(file("whole.rep")));
    EXPECT_EQ(contentCount(back), 5);
}

// Runs `save` with the process's file size limit at `limit` bytes (writes beyond it fail).
bool withFileSizeLimit(rlim_t limit, const std::function<bool()> &save)
{
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // Only the soft limit is lowered. The hard limit stays, as a process without privileges could
    // not raise it again afterwards.
    rlimit small = old;
    small.rlim_cur = limit;
    // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write fails with an error that SaveRep() can report.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const bool result = save();
    // The limit goes back before the signal handling does, so there is no moment with the small
    // limit and the deadly default together. Both apply to the whole process.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    return result;
}

TEST_F(RepFileTest, ASaveThatCannotFinishLeavesTheOldReportWhole)
{
    const QString picturePath = file("p.jpg");
    ASSERT_TRUE(reporttest::writeRadiometric(picturePath));
    ReportGraphicsScene old;
    old.AddArrowItem(old.Page(0), QLineF(1, 2, 3, 4), Qt::blue);
    ASSERT_TRUE(old.SaveRep(file("report.rep")));
    // These bytes are the reference: after each failed save the report must still hold exactly
    // them.
    const QByteArray before = readAll(file("report.rep"));
    ASSERT_FALSE(before.isEmpty());

    ReportGraphicsScene big;
    // The picture makes this report too long for the limit of 4096 bytes, so the save breaks off
    // after part of it has been written.
    big.AddImageItem(0, picturePath, QRectF(50, 140, 384, 288));
    const struct
    {
        const char *name;
        QString target;
        std::function<bool(const QString &)> save;
    } cases[] = {
        {"target full", file("report.rep"),
         [&](const QString &p) { return withFileSizeLimit(4096, [&] { return big.SaveRep(p); }); }},
        {"folder missing", file("no/such/folder/report.rep"), [&](const QString &p) { return big.SaveRep(p); }},
        {"target is a folder", dir.path(), [&](const QString &p) { return big.SaveRep(p); }},
    };
    // The three ways to fail are a write that stops halfway, a folder that does not exist and a
    // target that is itself a folder. Each must return false.
    for (const auto &c : cases) {
        EXPECT_FALSE(c.save(c.target)) << c.name;
        EXPECT_EQ(readAll(file("report.rep")), before) << c.name;
        // "*.rep*" also matches a name like report.rep.tmp, so a partly written file left beside
        // the report would show up in this list.
        EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.rep*"), QStringLiteral("*.tmp")}, QDir::Files),
                  QStringList{QStringLiteral("report.rep")})
            << c.name;
    }
    // The old report is not just there byte for byte, it also still opens with its one arrow.
    ReportGraphicsScene back;
    ASSERT_TRUE(back.LoadRep(file("report.rep")));
    EXPECT_EQ(contentCount(back), 1);
}

} // namespace
