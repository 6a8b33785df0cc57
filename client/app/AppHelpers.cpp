/*
 * Holds the desktop scale factors, the out-of-memory handler, the log paths and the style walk
 * used at start-up. The parts are independent of each other, apart from logFilePath building on
 * logDirPath.
 */
#include "AppHelpers.h"

#include "AppPaths.h"
#include "DebugOutput.h"
#include "ImageStyleHelpers.h"
#include "TipDialogRef.h"

#include <QDebug>
#include <QPushButton>
#include <QWidget>

#include <new>

double g_scaleFactorX = 1.0;
double g_scaleFactorY = 1.0;

void logOutOfMemory()
{
    DebugOutput::write("Reruvere-VID: Failed to allocate memory!\n");
    showTip(QStringLiteral("Reruvere-VID: Failed to allocate memory!"));
    // Returning would retry the allocation for ever; let it fail as C++ says.
    std::set_new_handler(nullptr);
    throw std::bad_alloc();
}

QString logDirPath()
{
    return AppPaths::appDir() + QStringLiteral("/Log");
}

QString logFilePath(const QDate &date)
{
    // For 5 March 2024 this gives <application folder>/Log/2024-03-05-log.txt; the zero-padded
    // date makes names sort by day.
    return logDirPath() + QLatin1Char('/') + date.toString(QStringLiteral("yyyy-MM-dd"))
           + QStringLiteral("-log.txt");
}

void applyStyleRecursive(QWidget *widget)
{
    if (!widget)
        return;
    for (QObject *child : widget->children()) {
        // Any child object counts here, not just widgets: a label that owns a helper object is
        // walked and so gets no style itself.
        if (!child->children().isEmpty()) {
            if (auto *inner = qobject_cast<QWidget *>(child))
                applyStyleRecursive(inner);
            continue;
        }
        auto *leaf = qobject_cast<QWidget *>(child);
        if (leaf && !qobject_cast<QPushButton *>(leaf))
            applyWidgetStyle(leaf);
    }
}

void logApp(const QString &text)
{
    qInfo().noquote() << QStringLiteral("Reruvere-VID: ") + text;
}
