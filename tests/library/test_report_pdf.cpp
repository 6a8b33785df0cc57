// The report as PDF and on a printer, read back with poppler: page count and paper size,
// the texts, the same pages whatever the zoom, the current page kept, an unwritable path,
// the print path on a PDF printer, and Export through the save-as dialog into the library.
#include "DlgSaveAs2Report.h"
#include "LogCapture.h"
#include "ProgramSettings.h"
#include "QSharedTextEdit.h"
#include "ReportGraphicsItemLogo.h"
#include "ReportGraphicsItemPage.h"
#include "ReportGraphicsScene.h"
#include "ReportTestSupport.h"
#include "TempAppDir.h"
#include "TipDialogRef.h"
#include "DialogTip.h"
#include "WidgetReport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <ostream>

// Builds reports in a ReportGraphicsScene, sends them through PDF export, a QPrinter, the print
// preview or the save-as dialog, and checks the result with pdfinfo, pdftotext, pdftoppm and
// compare. The fixture sets the static page resolution to 96 x 96 and resets the shared header and
// footer texts before a test, so a scene has to be built after SetUp(). Tests that replace a
// static dialog runner install one calling exec() again before their locals go, because the runner
// holds references to them. The command line tools must be found through the PATH.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Runs a poppler or ImageMagick tool; its standard output and error together.
QString run(const QString &program, const QStringList &args, int *exitCode = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // A program that could not be started skips the second wait. The limits are 60 s to start and
    // 120 s to finish.
    const bool finished = p.waitForStarted(60000) && p.waitForFinished(120000);
    // A tool that did not start, ran out of time or crashed gives -1, so a caller that expects 0
    // fails as it does for an error code of the tool.
    if (exitCode)
        *exitCode = finished && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAll());
}

// Gives -1 when the text has no "Pages:" line, so the error output of a failed pdfinfo can never
// equal an expected page count.
int pdfPages(const QString &info)
{
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The size is in points, 72 to the inch. Without a match the result is an invalid QSizeF of -1 x
// -1, which is outside the tolerance of the comparisons made with it.
QSizeF pdfPageSize(const QString &info)
{
    const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

class ReportPdfTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The resolution is one static value shared by the pages, not a member of a scene. Set
        // here, it holds for the scenes a test body builds, and TearDown() puts it back to zero.
        ReportGraphicsItemPage::ReportPageResolution() = QPointF(96, 96);
        QSharedTextEdit::ResetSharedTexts();
        ReportGraphicsItemLogo::LoadDefaultImage();
        ReportGraphicsItemPage::SetLogoChoice(true);
    }
    void TearDown() override
    {
        reporttest::flushDeletes();
        ReportGraphicsItemPage::ReportPageResolution() = QPointF(0, 0);
        // LibraryDirs is global: a folder left in it would still be listed for the next test,
        // after this test's own folder has gone.
        LibraryDirs.clear();
    }
    // A report of `pages` pages in page size `size`, with header, footer and a text box on
    // every page; page 1 is current at the end.
    static void fill(ReportGraphicsScene &scene, int pages, int size)
    {
        // The size is set before and again after the pages are added, so the first page and the
        // added ones end up alike whichever page size AddPage() starts from.
        scene.SetPageSize(size);
        // Adds just the missing pages, since a scene already has its first one.
        while (scene.PageCount() < pages)
            scene.AddPage();
        scene.SetPageSize(size);
        scene.Page(0)->HeaderEdit()->setPlainText(QStringLiteral("Substation North survey"));
        scene.Page(0)->FooterEdit()->setPlainText(QStringLiteral("Checked by the night shift"));
        // The edits of page 0 feed the shared texts, index 0 for the header and 1 for the footer.
        // The loop copies them into the edits of each page, because the pages are not shown one
        // after the other here.
        for (int i = 0; i < scene.PageCount(); ++i) {
            // every page shows the shared texts once it is shown
            scene.Page(i)->HeaderEdit()->setPlainText(QSharedTextEdit::SharedText(0));
            scene.Page(i)->FooterEdit()->setPlainText(QSharedTextEdit::SharedText(1));
            scene.AddTextItem(scene.Page(i), QRectF(80, 300, 500, 120), QStringLiteral("Transformer bushing %1 runs warm").arg(i + 1));
        }
        // Ends on page index 0 wherever the adding left the current page, so that a test calling
        // NextPage() once is known to be on index 1.
        while (scene.GetCurrentPage() > 0)
            scene.PreviousPage();
    }
    // file() gives a path in the folder that path() names; the zoom test counts on this when it
    // lists the PNG files.
    TempAppDir app;
};

TEST_F(ReportPdfTest, PagesPaperAndTexts)
{
    // Size 1 is Letter, 2 is Legal and 0 is A4. The expected points are inches times 72: 8.5 x 11
    // inches give 612 x 792, and 210 mm / 25.4 * 72 gives 595.276.
    struct Case {
        int size, pages;
        QSizeF points;
    } cases[] = {{1, 3, {612, 792}}, {2, 1, {612, 1008}}, {0, 2, {595.276, 841.89}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size);
        ReportGraphicsScene scene;
        fill(scene, c.pages, c.size);
        const QString pdf = app.file(QStringLiteral("report-%1.pdf").arg(c.size));
        ASSERT_TRUE(scene.ExportPdf(pdf));
        int code = -1;
        const QString info = run(QStringLiteral("pdfinfo"), {pdf}, &code);
        ASSERT_EQ(code, 0) << info.toStdString();
        EXPECT_EQ(pdfPages(info), c.pages);
        const QSizeF got = pdfPageSize(info);
        // Half a point leaves room for rounding in the PDF, yet tells the papers apart: Letter and
        // A4 differ by 16.7 points in width.
        EXPECT_NEAR(got.width(), c.points.width(), 0.5) << info.toStdString();
        EXPECT_NEAR(got.height(), c.points.height(), 0.5) << info.toStdString();
        const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        EXPECT_TRUE(text.contains(QStringLiteral("Substation North survey"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Checked by the night shift")));
        for (int i = 1; i <= c.pages; ++i) {
            EXPECT_TRUE(text.contains(QStringLiteral("Transformer bushing %1 runs warm").arg(i))) << i;
            // The page number is drawn as "2/3" for the second of three pages, counted from 1
            // although Page() counts from 0.
            EXPECT_TRUE(text.contains(QStringLiteral("%1/%2").arg(i).arg(c.pages))) << i;
        }
        // per page, in order
        if (c.pages == 3) {
            // -f and -l limit the output to page 3. Its own text being there and that of page 1
            // missing shows that the pages are in order and not painted over each other.
            const QString third = run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("3"),
                                                                    QStringLiteral("-l"), QStringLiteral("3"), pdf, QStringLiteral("-")});
            EXPECT_TRUE(third.contains(QStringLiteral("3/3")));
            EXPECT_TRUE(third.contains(QStringLiteral("bushing 3")));
            EXPECT_FALSE(third.contains(QStringLiteral("bushing 1")));
        }
    }
}

TEST_F(ReportPdfTest, ZoomDoesNotChangeThePagesAndTheCurrentPageComesBack)
{
    QStringList rasters;
    for (double zoom : {0.5, 2.0}) {
        ReportGraphicsScene scene;
        fill(scene, 2, 1);
        // Moves to index 1, as export has to come back to a page that is not the first; on page 0
        // a lost position would go unnoticed.
        scene.NextPage();
        ASSERT_TRUE(scene.SetZoom(zoom));
        const QString pdf = app.file(QStringLiteral("zoom-%1.pdf").arg(zoom));
        ASSERT_TRUE(scene.ExportPdf(pdf));
        // Export must leave the scene as the operator had it: the same page current and visible,
        // the other hidden and the zoom unchanged.
        EXPECT_EQ(scene.GetCurrentPage(), 1);
        EXPECT_TRUE(scene.Page(1)->isVisible());
        EXPECT_FALSE(scene.Page(0)->isVisible());
        EXPECT_DOUBLE_EQ(scene.GetZoom(), zoom);
        const QString stem = app.file(QStringLiteral("zoom-%1").arg(zoom));
        int code = -1;
        run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"), pdf, stem}, &code);
        ASSERT_EQ(code, 0);
        // pdftoppm adds the page number to the stem, as in "zoom-0.5-1.png". fileName() keeps the
        // whole stem, where baseName() would stop at the dot of 0.5. Sorting by name puts page 1
        // first.
        const QStringList pages = QDir(app.path()).entryList({QFileInfo(stem).fileName() + QStringLiteral("-*.png")}, QDir::Files, QDir::Name);
        ASSERT_EQ(pages.size(), 2);
        for (const QString &p : pages)
            rasters << app.file(p);
    }
    // rasters holds both pages at zoom 0.5, then both at zoom 2, so index i and i + 2 are the same
    // page at the two zooms.
    for (int i = 0; i < 2; ++i) {
        int code = -1;
        // The AE metric counts the pixels that differ, and the fuzz of 25% ignores small colour
        // differences. "null:" drops the difference image, as the count alone is wanted.
        const QString out = run(QStringLiteral("compare"), {QStringLiteral("-metric"), QStringLiteral("AE"), QStringLiteral("-fuzz"),
                                                            QStringLiteral("25%"), rasters[i], rasters[i + 2], QStringLiteral("null:")}, &code);
        bool ok = false;
        // The count is the first word of the output, whatever follows it. An error message does
        // not convert to a number, so ok stays false and the test stops there.
        const double differing = out.trimmed().split(QLatin1Char(' ')).first().toDouble(&ok);
        ASSERT_TRUE(ok) << out.toStdString();
        // 340 x 440 pixels at 40 dpi: anti-aliasing may differ at a few glyph edges only
        EXPECT_LT(differing, 340 * 440 * 0.003) << i;
    }
}

TEST_F(ReportPdfTest, EditingHintsAreNotPrinted)
{
    ReportGraphicsScene scene; // header, footer and a text box left empty
    scene.AddTextItem(scene.Page(0), QRectF(80, 300, 500, 120), QString());
    const QString pdf = app.file(QStringLiteral("hints.pdf"));
    ASSERT_TRUE(scene.ExportPdf(pdf));
    const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // Comes before the checks for missing hints: if pdftotext gave nothing at all, those would
    // pass without having looked at a page.
    EXPECT_TRUE(text.contains(QStringLiteral("1/1"))) << text.toStdString();
    for (const char *hint : {"Click to change page header", "Click to change page foot", "Click to add text"})
        EXPECT_FALSE(text.contains(QLatin1String(hint))) << hint;
    // the page still shows them for editing
    EXPECT_EQ(scene.Page(0)->FooterEdit()->placeholderText(), QStringLiteral("Click to change page foot"));
}

TEST_F(ReportPdfTest, UnwritablePathLeavesNoFileAndALogLine)
{
    // An ordinary file stands where the path needs a folder. That fails for root too, which a
    // folder without write permission would not.
    QFile blocker(app.file(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString pdf = app.file(QStringLiteral("not-a-folder/report.pdf"));
    ReportGraphicsScene scene;
    fill(scene, 2, 0);
    scene.NextPage();
    LogCapture log;
    EXPECT_FALSE(scene.ExportPdf(pdf));
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_TRUE(log.contains(QStringLiteral("Report PDF not written"))) << log.joined().toStdString();
    // The current page has to come back after a failed export as well, not just after a written
    // one.
    EXPECT_EQ(scene.GetCurrentPage(), 1);
}

TEST_F(ReportPdfTest, PrintPathPaintsOnePagePerReportPage)
{
    for (int pages : {1, 4}) {
        SCOPED_TRACE(pages);
        ReportGraphicsScene scene;
        fill(scene, pages, 0);
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = app.file(QStringLiteral("print-%1.pdf").arg(pages));
        printer.setOutputFileName(pdf);
        scene.slot_print(&printer);
        const QString info = run(QStringLiteral("pdfinfo"), {pdf});
        EXPECT_EQ(pdfPages(info), pages) << info.toStdString();
        const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        // A single arg() fills both markers, so four pages give "4/4", the number on the last
        // page.
        EXPECT_TRUE(text.contains(QStringLiteral("%1/%1").arg(pages)));
    }
}

TEST_F(ReportPdfTest, PrintPreviewShowsEveryPageOnA4AndPrintsThem)
{
    ReportGraphicsScene scene;
    fill(scene, 3, 2); // Legal
    scene.NextPage();
    int previewPages = -1;
    // Custom and the -1 above are values the checks do not accept, so a preview that never reached
    // the runner fails the test.
    QPageSize::PageSizeId paper = QPageSize::Custom;
    const QString pdf = app.file(QStringLiteral("preview.pdf"));
    // Stands in for the modal exec(), which would wait for an operator. The lambda refers to
    // locals of this test, so it has to be replaced before they go out of scope.
    ReportGraphicsScene::previewRunner() = [&](QPrintPreviewDialog &d) {
        d.show();
        auto *preview = d.findChild<QPrintPreviewWidget *>();
        if (preview) {
            // Paints the preview now, without waiting for the event loop, so that pageCount() has
            // pages to count.
            preview->updatePreview();
            previewPages = preview->pageCount();
        }
        // The report is Legal, so finding A4 here shows that the preview's paper does not follow
        // the report. It is read before the printer is switched to PDF output.
        paper = d.printer()->pageLayout().pageSize().id();
        // what the dialog's print command does with the printer the operator chose
        d.printer()->setOutputFormat(QPrinter::PdfFormat);
        d.printer()->setOutputFileName(pdf);
        emit d.paintRequested(d.printer());
        return 0;
    };
    scene.PrintPreview();
    ReportGraphicsScene::previewRunner() = [](QPrintPreviewDialog &d) { return d.exec(); };
    EXPECT_EQ(previewPages, 3);
    EXPECT_EQ(paper, QPageSize::A4);
    EXPECT_EQ(pdfPages(run(QStringLiteral("pdfinfo"), {pdf})), 3);
    // the page shown before comes back
    EXPECT_EQ(scene.GetCurrentPage(), 1);
    EXPECT_TRUE(scene.Page(1)->isVisible());
    EXPECT_FALSE(scene.Page(0)->isVisible());
    EXPECT_FALSE(scene.Page(2)->isVisible());
}

TEST_F(ReportPdfTest, ExportThroughTheSaveAsDialogWritesIntoTheLibrary)
{
    const QString library = app.file(QStringLiteral("Library"));
    ASSERT_TRUE(QDir().mkpath(library));
    LibraryDirs = QStringList{library};
    int savedKind = -1;
    WidgetReport::dialogRunner() = [&](QDialog &d) {
        auto *tree = d.findChild<QTreeWidget *>(QStringLiteral("_treeWidget"));
        if (tree && tree->topLevelItemCount() > 0)
            tree->setCurrentItem(tree->topLevelItem(0));
        d.findChild<QLineEdit *>(QStringLiteral("_lineEditName"))->setText(QStringLiteral("plant-survey"));
        // The cast is unchecked and holds because Export opens a DlgSaveAs2Report. The index is
        // read before the click, while the dialog is still as the operator would see it.
        savedKind = static_cast<DlgSaveAs2Report &>(d).GetSaveTypeIndex();
        d.findChild<QPushButton *>(QStringLiteral("_btnSave"))->click();
        return d.result();
    };
    {
        WidgetReport page;
        // A new report has one page, so this click makes the two that pdfinfo must count below.
        page.findChild<QPushButton *>(QStringLiteral("_btnAddPage"))->click();
        page.findChild<QPushButton *>(QStringLiteral("_btnExport"))->click();
    }
    WidgetReport::dialogRunner() = [](QDialog &d) { return d.exec(); };
    EXPECT_GE(savedKind, 0);
    const QString pdf = library + QStringLiteral("/plant-survey.pdf");
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_EQ(pdfPages(info), 2);
    EXPECT_NEAR(pdfPageSize(info).width(), 595.276, 0.5);
}

// Export and Save say how they ended: written, or the file that could not be written (its
// folder went while the save-as dialog was open).
TEST_F(ReportPdfTest, ExportAndSaveEndWithATip)
{
    const QString library = app.file(QStringLiteral("Library"));
    DialogTip tip;
    setTipDialog(&tip);
    const struct
    {
        const char *button, *suffix;
        bool folderGoes;
    } cases[] = {{"_btnExport", ".pdf", false}, {"_btnExport", ".pdf", true}, {"_btnSave", ".rep", false},
                 {"_btnSave", ".rep", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.folderGoes ? " folder gone" : ""));
        // A case ends with the folder removed, so each one makes it again.
        ASSERT_TRUE(QDir().mkpath(library));
        LibraryDirs = QStringList{library};
        WidgetReport::dialogRunner() = [&](QDialog &d) {
            auto *tree = d.findChild<QTreeWidget *>(QStringLiteral("_treeWidget"));
            if (tree && tree->topLevelItemCount() > 0)
                tree->setCurrentItem(tree->topLevelItem(0));
            d.findChild<QLineEdit *>(QStringLiteral("_lineEditName"))->setText(QStringLiteral("survey"));
            // The report page and the dialog both have a button named _btnSave. This one is found
            // through the dialog, the one clicked further down through the page.
            d.findChild<QPushButton *>(QStringLiteral("_btnSave"))->click();
            if (c.folderGoes)
                QDir(library).removeRecursively();
            return d.result();
        };
        // A new spy for each case counts from zero, so exactly one tip can be asked of each export
        // or save.
        QSignalSpy shown(&tip, &DialogTip::signalShowTip);
        {
            WidgetReport page;
            page.findChild<QPushButton *>(QLatin1String(c.button))->click();
        }
        const QString file = library + QStringLiteral("/survey") + QLatin1String(c.suffix);
        EXPECT_EQ(QFileInfo::exists(file), !c.folderGoes);
        // Stops when no tip came, because first() may not be called on an empty list.
        ASSERT_EQ(shown.count(), 1);
        EXPECT_EQ(shown.first().first().toString(),
                  c.folderGoes ? QStringLiteral("Save failed: ") + QDir::toNativeSeparators(file)
                               : QStringLiteral("Saved successfully"));
        QDir(library).removeRecursively();
    }
    WidgetReport::dialogRunner() = [](QDialog &d) { return d.exec(); };
    // tip lives on the stack of this test, so the global pointer to it must be cleared before the
    // test returns.
    setTipDialog(nullptr);
}

} // namespace
