#pragma once

#include <QRect>
#include <QString>
#include <QVector>

class QImage;

// The alarm boxes of one picture as the other system stores them: "N x1 y1 x2 y2 ...",
// tokens split at every single space (two spaces make an empty token), N boxes of inclusive
// left, top, right and bottom pixels. The text is used only when N > 0 and it holds exactly
// 4N + 1 tokens; a token that is not a number reads as 0.
class AlarmBoxList
{
public:
    // The boxes to draw: those whose right is not left of their left and whose bottom is not
    // above their top, in text order; none when the text does not match its count.
    static QVector<QRect> parse(const QString &text);
    // Draws the boxes into the picture itself in red, 1 pixel wide, unfilled.
    static void draw(QImage *picture, const QString &text);
};
