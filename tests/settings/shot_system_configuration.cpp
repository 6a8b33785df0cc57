// Saves a picture of every page of the system configuration dialog and of the save-as
// dialog into the folder given as the argument, for a look by eye (run under xvfb-run).
#include "DlgSaveAs2Report.h"
#include "ProgramSettings.h"
#include "WidgetPlayerSettings.h"
#include "WidgetSystemConfiguration.h"

#include <QApplication>
#include <QDir>
#include <QStackedWidget>
#include <QTemporaryDir>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);
    QTemporaryDir lib;
    QDir(lib.path()).mkpath(QStringLiteral("Pictures/2026"));
    QDir(lib.path()).mkpath(QStringLiteral("Reports"));
    LibraryDirs = QStringList{lib.path()};
    defaultImgPath = lib.path() + QStringLiteral("/Pictures/");

    WidgetSystemConfiguration dialog(nullptr, WidgetPlayerSettings::systemConfigurationPanel());
    dialog.loadSettingsToUi();
    dialog.show();
    auto *stack = dialog.findChild<QStackedWidget *>(QStringLiteral("_stackedWidget"));
    for (int i = 0; i < stack->count(); ++i) {
        stack->setCurrentIndex(i);
        app.processEvents();
        dialog.grab().save(QStringLiteral("%1/system_config_page%2_%3.png").arg(out).arg(i, 2, 10, QLatin1Char('0'))
                               .arg(stack->widget(i)->objectName()));
    }
    dialog.hide();

    DlgSaveAs2Report save;
    save.show();
    app.processEvents();
    save.grab().save(out + QStringLiteral("/save_as_file.png"));
    save.SetSaveType(DlgSaveAs2Report::FolderOnlyKind);
    app.processEvents();
    save.grab().save(out + QStringLiteral("/save_as_folder.png"));
    return 0;
}
