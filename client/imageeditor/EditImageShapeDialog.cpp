/*
 * Connects the editor's shapes with their scene's properties dialog, context menu and number pool.
 * The dialog is made by the scene's maker, filled from the shape's settings and opened without
 * waiting; its callback writes accepted values back and then runs the shape's own step.
 */
#include "EditImageShapeDialog.h"

#include "DlgItemFlagProInterface.h"
#include "EditImageGraphicsScene.h"
#include "EmissivityRange.h"
#include "QGraphicsItemStaticText.h"
#include "ShapeSelection.h"

#include <QDebug>
#include <QGraphicsItem>
#include <QGraphicsSceneContextMenuEvent>
#include <QMenu>

#include <cmath>

void EditImageOpenShapeDialog(QGraphicsItem &item, std::unique_ptr<DlgItemFlagProInterface> &dialog, int kind,
                              const QString &title, const EditImageShapeSettings &settings,
                              std::function<void()> accepted)
{
    auto *scene = dynamic_cast<EditImageGraphicsScene *>(item.scene());
    if (!scene || !scene->itemDialogMaker()) {
        qWarning() << "No item properties dialog available";
        return;
    }
    dialog = scene->itemDialogMaker()();
    if (!dialog)
        return;
    dialog->InitTempCombo(kind);
    dialog->SetTitle(title);
    dialog->SetItemType(1);
    dialog->SetColor(settings.colour);
    if (settings.level)
        dialog->SetTempDisplayIndex(*settings.level);
    dialog->SetLocalParameters(settings.emissX1000, settings.backgroundTemper, int(settings.distanceX10));
    // `settings` is copied, but its references and level pointer still reach the shape's members,
    // and `dialog` is the shape's own pointer. The callback comes later, so the shape must still
    // exist then.
    dialog->open([&dialog, settings, accepted = std::move(accepted)](bool ok) {
        if (!ok || !dialog)
            return;
        settings.colour = dialog->GetColor();
        if (settings.level)
            *settings.level = dialog->GetTempDisplayIndex();
        float e = 0, bk = 0, d = 0;
        dialog->GetLocalParameters(e, bk, d);
        settings.emissX1000 = EmissivityToX1000(e);
        settings.backgroundTemper = bk;
        // Back to tenths with rounding, so 5.0 is stored as 50 even when the float lies slightly
        // below.
        settings.distanceX10 = uint32_t(std::lround(double(d) * 10.0));
        accepted();
    });
}

void EditImagePopUpShapeMenu(QGraphicsItem &item, EditImageGraphicsScene *scene, QGraphicsSceneContextMenuEvent *event)
{
    if (!scene)
        return;
    if (QMenu *menu = scene->itemMenu()) {
        selectAlone(item);
        menu->popup(event->screenPos());
    }
    event->accept();
}

void EditImageTakeLabel(EditImageGraphicsScene *scene, int kind, int wanted, int &number, const QColor &stored,
                        QColor &colour, QGraphicsItemStaticText &label, const QString &prefix)
{
    if (stored.isValid())
        colour = stored;
    // A refused claim keeps the present number, and the label is built from whichever number
    // results.
    if (scene && scene->ClaimNumber(kind, number, wanted))
        number = wanted;
    label.setName(prefix + QString::number(number + 1));
    label.setColor(colour);
}
