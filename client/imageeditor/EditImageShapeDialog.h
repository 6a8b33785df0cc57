#pragma once

#include <QColor>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class DlgItemFlagProInterface;
class EditImageGraphicsScene;
class QGraphicsItem;
class QGraphicsItemStaticText;
class QGraphicsSceneContextMenuEvent;

// What the properties dialog edits of an editor spot, line or box (the item's own members).
struct EditImageShapeSettings
{
    QColor &colour;
    int *level; // which value the label shows; a spot has none
    uint16_t &emissX1000;
    float &backgroundTemper;
    uint32_t &distanceX10;
};

// Opens the properties dialog of a shape `item` without waiting (`kind` 1 spot, 2 line, 3 box
// picks its temperature choices), made by the maker the item's scene was handed (none: no
// dialog). The dialog starts from the shape's own settings, so accepting it unchanged changes
// nothing; once accepted the settings take its values and `accepted` runs.
void EditImageOpenShapeDialog(QGraphicsItem &item, std::unique_ptr<DlgItemFlagProInterface> &dialog, int kind,
                              const QString &title, const EditImageShapeSettings &settings,
                              std::function<void()> accepted);

// Selects the item alone and pops up the scene's shape menu.
void EditImagePopUpShapeMenu(QGraphicsItem &item, EditImageGraphicsScene *scene, QGraphicsSceneContextMenuEvent *event);

// A spot's, line's or box's stored record handed out: the item pointer never travels, the
// shape's colour rides along.
template <class Info>
Info EditImageRecordOut(Info record, const QColor &colour)
{
    record.owner = nullptr;
    record.colour = colour;
    return record;
}

// Takes over a stored number (`wanted`) only when it is free and in range, so two shapes of
// a kind never share a label, and a stored colour when it is valid; the label ("<prefix><n>")
// follows both.
void EditImageTakeLabel(EditImageGraphicsScene *scene, int kind, int wanted, int &number, const QColor &stored,
                        QColor &colour, QGraphicsItemStaticText &label, const QString &prefix);

// A stored record taken into a shape: as EditImageTakeLabel says, the record keeping the
// number the shape ends with.
template <class Info>
void EditImageRecordIn(Info &record, const Info &stored, EditImageGraphicsScene *scene, int kind, int &number,
                       QColor &colour, QGraphicsItemStaticText &label, const QString &prefix)
{
    record = stored;
    record.owner = nullptr;
    EditImageTakeLabel(scene, kind, stored.index, number, stored.colour, colour, label, prefix);
    record.index = number;
}
