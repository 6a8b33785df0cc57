#pragma once

#include "DlgItemFlagProInterface.h"
#include "MtItems.h"

#include <QGraphicsScene>
#include <QMenu>
#include <QPointF>
#include <QPair>
#include <QPointer>

#include <functional>
#include <limits>
#include <memory>
#include <set>

class EditImageGraphicsItem;
class EditImageItemCircle;
class EditImageItemLine;
class EditImageItemPoint;
class EditImageItemRect;
class JpgPlusImg;
class QAction;
class WidgetEditImage;

// The scene of the image analysis editor: the picture item and the operator's spots, lines,
// boxes (and circles, drawn only) over it.
// Shapes keep their place as fractions of the picture, so fitting, zooming and turning move
// them with the picture.
class EditImageGraphicsScene : public QGraphicsScene
{
    Q_OBJECT
public:
    explicit EditImageGraphicsScene(QObject *parent = nullptr);
    ~EditImageGraphicsScene() override;

    void SetEditDialog(WidgetEditImage *dialog) { m_dialog = dialog; }
    // The properties dialog the scene's spots, lines and boxes open; empty: none.
    void setItemDialogMaker(DlgItemFlagProFactory make) { m_itemDialog = std::move(make); }
    const DlgItemFlagProFactory &itemDialogMaker() const { return m_itemDialog; }
    void CreateContextMenu(QWidget *parent);
    EditImageGraphicsItem *GetImageItem() const { return m_picture; }
    JpgPlusImg *GetJpgPlusImg() const;
    void SetDrawMode(int mode) { m_drawMode = mode; }
    int GetDrawMode() const { return m_drawMode; }
    int GetRotateCount() const { return m_rotateCount; }

    bool LoadFile(const QString &path);
    void SetJpgPlusImg(const JpgPlusImg &image);
    void SetPalette(int index);
    // The manual temperature window (Celsius), upper first.
    void SetRulerRange(float upper, float lower);
    // The window last handed to the picture (upper, lower); NaN before the first.
    QPair<float, float> rulerRange() const { return {m_rulerUpper, m_rulerLower}; }
    void SetEmissivity(float emissivity);
    void SetBackgroundTemper(float celsius);
    void SetDistant(int distX10);
    // Sequence playback. With reload off a frame read keeps the operator's shapes and does not
    // refresh the dialog's parameter, information, notes and remark parts.
    int GetSeqFrameCount() const;
    int GetSeqCurrentIndex() const;
    void SetSeqCurrentIndex(int index);
    // Reads the frame after the current one; false at the end.
    bool NextFrame(bool reload);
    bool GoToFrame(int index, bool reload);
    // Turns a freshly read frame to the picture's quarter turns (the shapes are already turned).
    void ReplayRotation();
    // Turns item records measured on a frame turned `clockwiseTurns` quarter turns (its size
    // now width x height) back onto the unturned frame's pixels.
    static void UnturnRecords(PointInfoList &points, LineInfoList &lines, RectInfoList &rects, int width, int height,
                              int clockwiseTurns);
    // A copy of the picture shown, with the shapes' results; null when it is not radiometric.
    std::unique_ptr<JpgPlusImg> CopyCurrentPicture();
    void FitToView(int width, int height);
    void RelayoutItems();
    void GatherMtObjects(PointInfoList &points, LineInfoList &lines, RectInfoList &rects);
    // Writes shapes, remark and notes into the picture and saves it. A picture is written
    // before this returns; a sequence is rewritten on a worker. `done` gets whether the file
    // was written, at once or when the rewrite ended and its frame is shown again (never once
    // the scene or its sequence went meanwhile).
    void SaveToFile(int fileMode, std::function<void(bool written)> done);

    // Label numbers of kind 1 (spots), 2 (lines) and 3 (boxes): the lowest free one, or -1
    // when 0..9999 are taken.
    int TakeNumber(int kind);
    void GiveBackNumber(int kind, int number);
    // Swaps `current` for `wanted` when `wanted` is free and in 0..9999.
    bool ClaimNumber(int kind, int current, int wanted);
    const std::set<int> &spotNumbers() const { return m_spotNumbers; }
    const std::set<int> &lineNumbers() const { return m_lineNumbers; }
    const std::set<int> &boxNumbers() const { return m_boxNumbers; }
    // The shapes of a kind, by number.
    QList<EditImageItemPoint *> spots() const;
    QList<EditImageItemLine *> lines() const;
    QList<EditImageItemRect *> boxes() const;
    QList<EditImageItemCircle *> circles() const;
    // Removes every spot, line and box (a new picture is loaded); circles stay.
    void RemoveMtItems();
    QMenu *itemMenu() const { return m_itemMenu; }
    EditImageItemPoint *AddSpotAt(const QPointF &scenePos);
    // A line between two scene points, a box over a scene rectangle, measured.
    EditImageItemLine *AddLineAt(const QPointF &scene1, const QPointF &scene2);
    EditImageItemRect *AddBoxAt(const QRectF &sceneRect);

public slots:
    void slot_zoomIn();
    void slot_zoomOut();
    void slot_rotateLeft();
    void slot_rotateRight();
    void deleteCurItem();
    void deleteAllItem();
    void editCurItem();

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void drawBackground(QPainter *painter, const QRectF &rect) override;

private:
    void recreateShapes();
    void rotateShapes(bool clockwise);
    std::set<int> *numbersOf(int kind);
    void applyImageParams(EditImageItemPoint *spot) const;
    void applyImageParams(EditImageItemLine *line) const;
    void applyImageParams(EditImageItemRect *box) const;
    void measureAll();

    int m_rotateCount = 0;
    EditImageGraphicsItem *m_picture = nullptr;
    // The dialog holds this scene by value, so it outlives every call made through here.
    WidgetEditImage *m_dialog = nullptr;
    DlgItemFlagProFactory m_itemDialog;
    QPointF m_pressPos;
    QPointF m_releasePos;
    int m_drawMode = 0;
    float m_rulerUpper = std::numeric_limits<float>::quiet_NaN();
    float m_rulerLower = std::numeric_limits<float>::quiet_NaN();
    std::set<int> m_spotNumbers;
    std::set<int> m_lineNumbers;
    std::set<int> m_boxNumbers;
    // The shape made by the last left press; only looked at by the release that follows.
    QGraphicsItem *m_current = nullptr;
    QAction *m_actionDelete = nullptr;
    QAction *m_actionEdit = nullptr;
    QAction *m_actionDeleteAll = nullptr;
    QPointer<QMenu> m_itemMenu;
    QPointer<QMenu> m_backgroundMenu;
};
