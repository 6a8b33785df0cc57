#pragma once

#include <QGraphicsItem>
#include <QImage>
#include <QString>

// The logo at the top left of every report page. The picture is one for the whole program:
// changing it changes the logo of every page.
class ReportGraphicsItemLogo : public QGraphicsItem
{
public:
    explicit ReportGraphicsItemLogo(QGraphicsItem *parent = nullptr);
    ~ReportGraphicsItemLogo() override;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override;

    static void SetImage(const QImage &picture);
    static void LoadDefaultImage();
    static QImage GetImage();
    // The built-in picture: ":/Image/res/RuvAdoz.png".
    static QString DefaultImagePath();
    // The width the picture is drawn at: it keeps its proportions at the height of 90.
    static int DrawnWidth(const QImage &picture);

private:
    double m_width = 210;
    double m_height = 90;
};
