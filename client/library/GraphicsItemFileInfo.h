#pragma once

#include <QGraphicsItem>
#include <QPen>
#include <QPixmap>
#include <QString>

// The kind of a library file, from the lower-cased last four characters of its path.
enum LibraryFileKind { LibraryFileOther = 0, LibraryFilePicture = 1, LibraryFileVideo = 2, LibraryFilePdf = 3,
                       LibraryFileReport = 4, LibraryFileWord = 5 };
int fileKindFromSuffix(const QString &suffix);

// One cell of the library's thumbnail scene: the file's thumbnail (or its kind's logo) above
// its name, 145 x 126; selectable, not movable; the tool-tip holds the full path.
class GraphicsItemFileInfo : public QGraphicsItem
{
public:
    explicit GraphicsItemFileInfo(QGraphicsItem *parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return 0; }

    void SetFileKind(int kind) { m_kind = kind; }
    int GetFileKind() const { return m_kind; }
    void SetThumbnail(const QPixmap &thumbnail) { m_thumbnail = thumbnail; }
    QPixmap Thumbnail() const { return m_thumbnail; }
    void SetName(const QString &name) { m_name = name; }
    QString Name() const { return m_name; }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    QPixmap m_thumbnail;
    QPen m_pen;
    QString m_name;
    int m_kind = 0;
};
