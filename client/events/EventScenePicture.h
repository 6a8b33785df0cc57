#pragma once

#include <QSizeF>

class QGraphicsScene;
class QGraphicsView;

// The picture the event scenes' drawings stand for: the camera's video when its size is
// known, else the last frame handed in. Saving and loading scale by this one size, so a
// loaded area read back comes out where the camera had it.
class EventScenePicture
{
public:
    void SetVideoSize(int width, int height);
    void SetFrameSize(int width, int height);
    // Video size when known, else the frame's; empty when neither is.
    QSizeF Size() const;
    bool VideoSizeKnown() const { return m_videoWidth > 0 && m_videoHeight > 0; }

    // The first view of a scene and its widget size; null without a view.
    static QGraphicsView *FirstView(const QGraphicsScene *scene);
    // Style of the scenes' context menus.
    static const char *MenuStyle();

private:
    int m_videoWidth = -1;
    int m_videoHeight = -1;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
};
