#include "Palettes.h"

#include "PaletteTable.h"

#include <QDebug>

#include <mutex>

QList<QVector<QColor>> PaletteList;
QList<QImage> PaletteImageList;

// The palette bitmaps are compiled into this static library; the resource has to be
// registered by name because nothing else references its object file.
static void initPaletteResources() { Q_INIT_RESOURCE(palettes); }

QVector<QColor> LoadPaletteBitmap(const QString &path)
{
    const QImage image(path);
    QVector<QColor> colours;
    if (image.isNull() || image.width() < 1 || image.height() < PaletteEntries)
        return colours;
    colours.reserve(PaletteEntries);
    for (int k = 0; k < PaletteEntries; ++k)
        colours.append(QColor(image.pixel(0, 255 - k)));
    return colours;
}

void LoadPalettes()
{
    static std::once_flag once;
    std::call_once(once, [] {
        initPaletteResources();
        for (int p = 0; p < PaletteCount; ++p) {
            const QString path = QString::fromUtf8(PaletteBitmapPath(p));
            PaletteList.append(LoadPaletteBitmap(path));
            PaletteImageList.append(QImage(path));
        }
        qDebug().noquote() << "Reruvere-VID: Load Ruler Image Success";
    });
}
