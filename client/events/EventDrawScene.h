#pragma once

#include "EventScenePicture.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QMenu>
#include <QPointer>
#include <QSet>

#include <opencv2/core.hpp>

class QGraphicsView;

// What the event pages' drawing scenes share: draw or select mode, the picture their
// drawings stand for, the context menu of their items, the shape numbers in use out of a
// fixed count, and the scales between the view's pixels and the picture's. GUI thread only.
class EventDrawScene : public QGraphicsScene
{
    Q_OBJECT
public:
    // `limit` shapes at the most, numbered 0 .. limit - 1; `what` names them in log lines.
    EventDrawScene(int limit, const char *what, QObject *parent = nullptr);
    ~EventDrawScene() override;

    QMenu *ContextMenu() const { return m_menu; }
    void SetSelectMode() { m_drawMode = false; }
    void SetDrawMode() { m_drawMode = true; }
    bool IsDrawMode() const { return m_drawMode; }
    // Only the frame's size is kept: it is the picture when the video size is not known.
    void SetBackground(const cv::Mat &frame) { m_picture.SetFrameSize(frame.cols, frame.rows); }
    void SetVideoSize(int width, int height) { m_picture.SetVideoSize(width, height); }
    int FirstFreeIndex() const;
    // Called before the page's areas are saved; nothing to prepare.
    void PrepareSave() {}

signals:
    void signal_SetToSelect();

protected:
    // A new context menu for the view's items (the old one goes), styled, with its "Delete"
    // entry already added and returned through `remove`.
    QMenu *newContextMenu(QGraphicsView *view, QAction *&remove);
    // View pixels to picture pixels; false, with a log line, without a view or a picture size.
    bool viewToPicture(float &sx, float &sy) const;
    // Picture pixels of a `width` x `height` video to view pixels, which becomes the picture
    // size; false without a view.
    bool pictureToView(int width, int height, float &fx, float &fy);
    // Whether `index` is a shape number not in use; logs when it is not.
    bool numberFree(int index) const;
    template <class Item> int countOf() const
    {
        int n = 0;
        for (QGraphicsItem *item : items())
            n += item->type() == Item::Type && dynamic_cast<Item *>(item);
        return n;
    }

    const int m_limit;
    QSet<int> m_usedNumbers;
    bool m_drawMode = true;
    EventScenePicture m_picture;
    QPointer<QMenu> m_menu;

private:
    const char *m_what;
};
