#pragma once

#include <QImage>
#include <QString>

#include <opencv2/core.hpp>

class QWidget;

// Conversions between Qt images and OpenCV matrices, and the two ways of applying a style
// sheet: to the whole application from a file, or to one widget from the light style sheet
// compiled into the program.

// An indexed image gives one channel of its index values, RGB32/ARGB32/premultiplied ARGB32
// four channels in memory order (B, G, R, A), both over the image's own pixels (valid only
// while the image lives unchanged); RGB888 gives a BGR copy. Other formats: an empty matrix.
cv::Mat qImageToMat(const QImage &image);

// 8-bit matrices of 1, 3 or 4 channels to an image that owns its pixels; others: null image.
QImage matToQImage(const cv::Mat &mat);

// Sets the file's text (UTF-8, up to the first zero byte) as the application's style sheet;
// a missing file clears it.
void loadAppStyleSheet(const QString &path);

// Gives the widget the light style sheet ":/qss/uiQss".
void applyWidgetStyle(QWidget *widget);
