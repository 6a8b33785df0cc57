#pragma once

#include <QString>

#include <opencv2/core.hpp>

class JpgPlusImg;
class QImage;

// Overlays burnt into pictures (3-channel, blue-green-red, changed in place) and the pair
// texts of reports. Temperatures of the items are Celsius and converted only here, for
// display. Pair texts are labels and values joined with "(^_^)".

extern const QString PairSeparator; // "(^_^)"

// Scales the target picture to target width (rounded down to a multiple of 4) x target
// height and draws the picture's items scaled, in the display unit. Nothing happens unless
// the target has data, both sizes differ from the target's, the width is above 15 and the
// height above 0.
void DrawMtObjectsScaled(const JpgPlusImg &picture, cv::Mat &target, int targetWidth, int targetHeight);

// The information overlay: unit mark (flag 1) and palette bar with maximum and minimum
// (flag 2); flags 3 and 4 draw nothing of their own. Maximum and minimum are Celsius and
// shown in `unit`, the unit of the mark, so the mark and the values always agree.
void DrawImageInfo(cv::Mat &picture, int palette, float maximum, float minimum, bool unitMark,
                   bool paletteBar, bool flag3, bool flag4, int unit);
// The same on a Qt image (the picture save paints on QImage::Format_RGB32 directly).
void DrawImageInfo(QImage &picture, int palette, float maximum, float minimum, bool unitMark, bool paletteBar,
                   bool flag3, bool flag4, int unit);

// Item results: ("Sp<n>", value) per spot, ("Li<n>\tMax", ..), ("\tMin", ..), ("\tAvg", ..)
// per line and the same with "Bx<n>" per box; n = stored index + 1; display unit, 1 decimal.
QString BuildMtResultText(const JpgPlusImg &picture);

// Measurement parameters as label/value pairs, every piece followed by the separator.
QString BuildMtParamPairs(const JpgPlusImg &picture);

// The value a line or box label shows for its level (0 maximum, 1 minimum, 2 average,
// 3 difference, others maximum) with its prefix, converted into `unit`; the difference
// converts as a difference.
QString MtLevelLabel(int level, float maxCelsius, float minCelsius, float avgCelsius, int unit);
