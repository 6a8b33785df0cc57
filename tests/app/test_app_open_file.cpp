// The program's services put the image analysis editor behind the title bar's Open File.
#include "MainWindowFactory.h"
#include "Total_Control.h"
#include "WidgetEditImage.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

TEST(AppOpenFile, StartUpInstallsTheEditorForOpenFile)
{
    QTemporaryDir app;
    qputenv("MORAVEL_APP_DIR", app.path().toLocal8Bit());
    const ClientServices services = MainWindowFactory::services();
    std::unique_ptr<QWidget> main(MainWindowFactory::createMainWindow(services));
    ASSERT_TRUE(bool(services.shell.openMeasureFile));

    const QString path = app.filePath("missing-picture.jpg");
    QString shownTitle;
    bool found = false;
    // The editor runs from the event loop; close it as soon as it shows.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *editor = qobject_cast<WidgetEditImage *>(w); editor && editor->isVisible()) {
                found = true;
                shownTitle = editor->windowTitle();
                editor->reject();
            }
    });
    poll.start(10);
    services.shell.openMeasureFile(path);
    EXPECT_TRUE(QTest::qWaitFor([&] { return found; }, 10000)) << "not within 10 s";
    EXPECT_EQ(shownTitle, QStringLiteral("Dialog")); // the editor's form, not another dialog
}
