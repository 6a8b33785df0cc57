/*
 * Draws one file cell of the library scene and reports user actions on it. The kind chooses
 * between thumbnail, thumbnail with logo, and logo alone; the logos are shared by all cells and
 * loaded when the first one is built. Selection changes and double clicks go to the owning
 * GraphicsViewResourceScene, and the tool tip supplies the path to open.
 */
#include "GraphicsItemFileInfo.h"

#include "CommonResources.h"
#include "GraphicsViewResourceScene.h"
#include "LibraryResources.h"

#include <QFont>
#include <QFontMetrics>
#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QPainter>

// Expects the dot as part of the suffix and ignores case: ".JPG" becomes ".jpg" and counts as a
// picture, while "jpeg" matches nothing and yields LibraryFileOther.
int fileKindFromSuffix(const QString &suffix)
{
    const QString s = suffix.toLower();
    if (s == QLatin1String(".jpg") || s == QLatin1String(".bmp"))
        return LibraryFilePicture;
    if (s == QLatin1String(".avi"))
        return LibraryFileVideo;
    if (s == QLatin1String(".pdf"))
        return LibraryFilePdf;
    if (s == QLatin1String(".rep"))
        return LibraryFileReport;
    if (s == QLatin1String(".word"))
        return LibraryFileWord;
    return LibraryFileOther;
}

// Kept outside any namespace because Q_INIT_RESOURCE declares an external function and does not
// link from within one.
static void initCellQrc() { Q_INIT_RESOURCE(librarycells); }

namespace {
// The kinds' logos, loaded once by the first cell. Images rather than pixmaps: they outlive
// the application object at exit.
struct FileLogos
{
    QImage video, pdf, report, word;
};

FileLogos &logos()
{
    static FileLogos l;
    return l;
}

void loadLogosOnce()
{
    // The static's initialiser runs a single time, however many cells are built. The resources
    // must be registered before the loads, or the images stay null and paint() skips them.
    static const bool done = [] {
        initLibraryResources();
        initCommonResources();
        initCellQrc();
        FileLogos &l = logos();
        l.video.load(QStringLiteral(":/Image/res/库文件/VideoLogo.png"));
        l.pdf.load(QStringLiteral(":/Image/res/库文件/Logo_PDF2.png"));
        l.report.load(QStringLiteral(":/Image/res/库文件/Logo_Report2.png"));
        l.word.load(QStringLiteral(":/Image/res/库文件/Logo_Word2.png"));
        return true;
    }();
    (void)done;
}
} // namespace

GraphicsItemFileInfo::GraphicsItemFileInfo(QGraphicsItem *parent)
    : QGraphicsItem(parent), m_pen(QColor(255, 255, 255)), m_name(QStringLiteral("unnamed"))
{
    loadLogosOnce();
    setFlags(ItemIsSelectable);
    setAcceptHoverEvents(true);
}

// Fixed whatever the content, and matched by the numbers in paint(): the thumbnail spans y 12 to
// 105 and the name y 107 to 126.
QRectF GraphicsItemFileInfo::boundingRect() const { return QRectF(0, 0, 145, 126); }

void GraphicsItemFileInfo::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    m_pen.setColor(QColor(255, 255, 255));
    painter->setPen(m_pen);
    if (isSelected()) {
        painter->fillRect(QRectF(0, 0, 145, 126), QColor(81, 81, 81));
        painter->drawRect(QRectF(0, 0, 145, 126));
    }
    const FileLogos &l = logos();
    switch (m_kind) {
    case LibraryFileOther:
    case LibraryFilePicture:
        if (!m_thumbnail.isNull())
            painter->drawPixmap(QRectF(12, 12, 124, 93), m_thumbnail, QRectF(m_thumbnail.rect()));
        break;
    case LibraryFileVideo:
        if (!m_thumbnail.isNull())
            painter->drawPixmap(QRectF(12, 12, 124, 93), m_thumbnail, QRectF(m_thumbnail.rect()));
        // Drawn after the thumbnail, so the logo lies on top of it, and alone when there is no
        // thumbnail.
        if (!l.video.isNull())
            painter->drawImage(QPointF(55, 35), l.video);
        break;
    default: {
        // Any kind not handled above and neither PDF nor report ends up with the Word logo.
        const QImage &logo = m_kind == LibraryFilePdf ? l.pdf : m_kind == LibraryFileReport ? l.report : l.word;
        if (!logo.isNull())
            painter->drawImage(QRectF(35, 12, 70, 90), logo);
        break;
    }
    }
    QFont font = painter->font();
    font.setPixelSize(12);
    painter->setFont(font);
    // Measured with the font just set; 140 of the 145 pixels leave a small margin before the name
    // is cut with an ellipsis.
    const QString shown = QFontMetrics(font).elidedText(m_name, Qt::ElideRight, 140);
    painter->drawText(QRectF(0, 107, 145, 19), Qt::AlignHCenter | Qt::AlignVCenter, shown);
}

void GraphicsItemFileInfo::mousePressEvent(QGraphicsSceneMouseEvent *event) { QGraphicsItem::mousePressEvent(event); }

void GraphicsItemFileInfo::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsItem::mouseDoubleClickEvent(event);
    // The cast gives null for no scene or another scene type, and the double click then opens
    // nothing.
    if (auto *owner = qobject_cast<GraphicsViewResourceScene *>(scene()))
        owner->OpenPath(toolTip());
}

QVariant GraphicsItemFileInfo::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // Both notices arrive after the change, so receivers see the new state. Joining a scene
    // updates only the count; selecting or deselecting also announces this cell. On removal
    // scene() is already null and nothing is emitted.
    if ((change == ItemSelectedHasChanged || change == ItemSceneHasChanged) && scene()) {
        if (auto *owner = qobject_cast<GraphicsViewResourceScene *>(scene())) {
            emit owner->signal_updateSelectedCount();
            if (change == ItemSelectedHasChanged)
                emit owner->signal_updateItemPros(this);
        }
    }
    return QGraphicsItem::itemChange(change, value);
}
