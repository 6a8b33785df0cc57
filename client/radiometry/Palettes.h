#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QVector>

// The program-wide palette lists, filled once from the palette bitmaps among the resources
// by LoadPalettes (the first radiometric picture constructed calls it, on the GUI thread,
// before any other thread uses them) and only read afterwards.

// The 15 palettes as lists of 256 colours, in index order.
extern QList<QVector<QColor>> PaletteList;
// The 15 bitmaps as loaded images, same order; drawn as the palette bar of the overlay.
extern QList<QImage> PaletteImageList;

// Entry k = the colour of pixel (0, 255 - k) of the image at path; an empty list when the
// image cannot be read or is smaller than 1 x 256.
QVector<QColor> LoadPaletteBitmap(const QString &path);

// The first call loads the 15 bitmaps in index order and logs
// "Reruvere-VID: Load Ruler Image Success"; later calls do nothing.
void LoadPalettes();
