#pragma once

#include <QColor>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class DlgItemFlagProInterface;
class EditImageGraphicsScene;
class QGraphicsItem;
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

// Opens the properties dialog of a shape without waiting (`kind` 1 spot, 2 line, 3 box picks
// its temperature choices). The dialog starts from the shape's own settings, so accepting it
// unchanged changes nothing; once accepted the settings take its values and `accepted` runs.
void EditImageOpenShapeDialog(std::unique_ptr<DlgItemFlagProInterface> &dialog, int kind, const QString &title,
                              const EditImageShapeSettings &settings, std::function<void()> accepted);

// Selects the item alone and pops up the scene's shape menu.
void EditImagePopUpShapeMenu(QGraphicsItem &item, EditImageGraphicsScene *scene, QGraphicsSceneContextMenuEvent *event);
