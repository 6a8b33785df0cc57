// Feeds arbitrary bytes to the ".rep" report reader as a report file: it must never read
// outside the file, allocate by a count it has not checked against the bytes there, make
// more pages than a report can have, or crash; and what it read must save and read again.
#include "ReportGraphicsItemPage.h"
#include "ReportGraphicsScene.h"
#include "ReportRepFile.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

// The application lives as long as the fuzzer (Qt cannot be torn down from static
// destructors): what Qt's offscreen platform and fontconfig set up once for it stays.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\n"
           "leak:QScreen::QScreen\n"
           "leak:QPlatformScreen::QPlatformScreen\n"
           "leak:QWindowSystemInterface::handleScreenAdded\n"
           "leak:QtSharedPointer::ExternalRefCountData::getAndRef\n"
           "leak:QObject::QObject\n"
           "leak:libfontconfig.so\n";
}

namespace {
void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

struct Fixture
{
    Fixture()
    {
        qInstallMessageHandler(quiet);
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("MORAVEL_APP_DIR", dir.path().toLocal8Bit());
        static int argc = 1;
        static char name[] = "fuzz_rep_file";
        static char *argv[] = {name, nullptr};
        app = new QApplication(argc, argv);
        ReportGraphicsItemPage::ReportPageResolution() = QPointF(96, 96);
        scene = new ReportGraphicsScene;
    }
    QTemporaryDir dir;
    QApplication *app = nullptr;
    ReportGraphicsScene *scene = nullptr;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Fixture f;
    const QString path = f.dir.filePath(QStringLiteral("in.rep"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    f.scene->LoadRep(path);
    if (f.scene->PageCount() < 1 || f.scene->PageCount() > ReportRepFile::MaxPages)
        std::abort();
    const QString again = f.dir.filePath(QStringLiteral("again.rep"));
    if (!f.scene->SaveRep(again))
        std::abort();
    const int pages = f.scene->PageCount();
    f.scene->LoadRep(again);
    if (f.scene->PageCount() != pages)
        std::abort();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
