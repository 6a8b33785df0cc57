#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class QImage;
class QWidget;
namespace cv {
class Mat;
}

// File, path, picture and small number/text helpers shared by many pages.

// Thumbnail of a library file chosen by its suffix (jpg, seq/ir3, avi, pdf, rep, mp4); a
// null icon when the file does not exist or its kind has no thumbnail.
QIcon fileThumbnailIcon(const QString &path, int width, int height);
// The same thumbnail as a picture (null for a null icon); safe on any thread.
QImage fileThumbnailImage(const QString &path, int width, int height);
// The icon of a thumbnail picture, as the thumbnail makers give it (GUI thread).
QIcon thumbnailIcon(const QImage &image);

// Paints the video mark centred on a thumbnail of width x height.
void drawVideoFlag(QImage *image, int width, int height);

// Reads "[a.b.c.d][yyyymmdd]..." into "a.b.c.d" (plain numbers) and "yyyyMMdd".
bool parseRecordFileName(const QString &name, QString &address, QString &date);

QString appLogDir();
QString appXmlDir();

// Readable files of `dir` matching `filters`, sorted by name, with native separators; the
// index of `current` (rewritten with native separators) among them. False when no folder.
bool listDirEntries(const QString &dir, std::vector<QString> &entries, const QStringList &filters,
                    QString &current, int *index);

// Makes the widget fill screen 0 from (left, top) and sets the full-screen flag.
void showFullScreenOnScreen(QWidget *widget, int left, int top);
// The program-wide full-screen flag; the windows that leave full screen clear it.
extern bool g_fullScreen;

QString positiveIntText(int value);
void clampEnum0to3(uint32_t *value);
int toByte(int value);
int roundToInt(float value);
bool isAsciiAlnum(const QString &text);
bool isSeqFileOfSize(const uint8_t *header, int64_t size);
bool alwaysFalseCheck(QString text);

// Fills `mat` from `image` as qImageToMat does; other formats leave `mat` as it was.
void qImageToMatInto(const QImage &image, cv::Mat &mat);
