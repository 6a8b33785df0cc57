#include "ImageFileOpener.h"

#include "WidgetEditImage.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTimer>

namespace {
ImageFileOpener::Opener &opener()
{
    static ImageFileOpener::Opener o;
    return o;
}
} // namespace

void ImageFileOpener::set(Opener o) { opener() = std::move(o); }

void ImageFileOpener::open(const QString &path)
{
    if (opener()) {
        opener()(path);
        return;
    }
    qDebug().noquote() << QStringLiteral("Reruvere-VID: image editor opens ") + path;
    // A modal editor without parent: construct, mode by suffix, the one file, run, destroy.
    QTimer::singleShot(0, qApp, [path] { WidgetEditImage::openFile(path); });
}
