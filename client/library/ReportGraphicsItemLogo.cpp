/*
 * Draws one picture, shared by all logo items through file-level state, at a height of 90, or a
 * frame with a short text while that picture is null. The first item constructed loads the
 * built-in picture unless one was set before.
 */
#include "ReportGraphicsItemLogo.h"

#include "ReportResources.h"

#include <QPainter>

namespace {
QImage reportLogoImage;
bool reportLogoLoaded = false;
} // namespace

ReportGraphicsItemLogo::ReportGraphicsItemLogo(QGraphicsItem *parent) : QGraphicsItem(parent)
{
    if (!reportLogoLoaded) {
        // Set before loading, so a picture that fails to load is not tried again by each new item.
        reportLogoLoaded = true;
        LoadDefaultImage();
    }
}

ReportGraphicsItemLogo::~ReportGraphicsItemLogo() = default;

QString ReportGraphicsItemLogo::DefaultImagePath() { return QStringLiteral(":/Image/res/RuvAdoz.png"); }

QRectF ReportGraphicsItemLogo::boundingRect() const { return QRectF(0, 0, m_width, m_height); }

int ReportGraphicsItemLogo::type() const { return 1; }

// A picture of 400 x 200 gives 90 * 400 / 200 = 180; fractions are cut off. The height check keeps
// the division from meeting zero.
int ReportGraphicsItemLogo::DrawnWidth(const QImage &picture)
{
    if (picture.isNull() || picture.height() <= 0)
        return 0;
    return static_cast<int>(90.0 * picture.width() / picture.height());
}

void ReportGraphicsItemLogo::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (reportLogoImage.isNull()) {
        const QRectF frame(0, 0, m_width, m_height);
        painter->drawRect(frame);
        painter->drawText(frame, QStringLiteral("No Image"), QTextOption());
        return;
    }
    painter->drawImage(QRectF(0, 0, DrawnWidth(reportLogoImage), 90), reportLogoImage);
}

void ReportGraphicsItemLogo::SetImage(const QImage &picture)
{
    // Marks the picture as chosen, even a null one, so the first item constructed later does not
    // replace it with the built-in one.
    reportLogoLoaded = true;
    reportLogoImage = picture;
}

void ReportGraphicsItemLogo::LoadDefaultImage()
{
    initReportResources();
    reportLogoLoaded = true;
    reportLogoImage = QImage(DefaultImagePath());
}

QImage ReportGraphicsItemLogo::GetImage() { return reportLogoImage; }
