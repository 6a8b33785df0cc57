#include "ImageFileOpener.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTimer>

void ImageFileOpener::open(const QString &path) const
{
    if (m_opener) {
        m_opener(path);
        return;
    }
    qDebug().noquote() << QStringLiteral("Reruvere-VID: image editor opens ") + path;
    // A modal editor without parent: construct, mode by suffix, the one file, run, destroy.
    const Opener run = m_editor;
    if (run)
        QTimer::singleShot(0, qApp, [run, path] { run(path); });
}
