#include "ImageFileOpener.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTimer>

namespace {
ImageFileOpener::Opener &opener()
{
    static ImageFileOpener::Opener o;
    return o;
}

ImageFileOpener::Opener &editor()
{
    static ImageFileOpener::Opener e;
    return e;
}
} // namespace

void ImageFileOpener::setEditor(Opener e) { editor() = std::move(e); }

void ImageFileOpener::set(Opener o) { opener() = std::move(o); }

void ImageFileOpener::open(const QString &path)
{
    if (opener()) {
        opener()(path);
        return;
    }
    qDebug().noquote() << QStringLiteral("Reruvere-VID: image editor opens ") + path;
    // A modal editor without parent: construct, mode by suffix, the one file, run, destroy.
    const Opener run = editor();
    if (run)
        QTimer::singleShot(0, qApp, [run, path] { run(path); });
}
