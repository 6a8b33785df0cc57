#pragma once
// The OSD page of the remote-configuration dialog: the camera's four burnt-in items (date
// and time, channel title, two free texts) as draggable labels over the preview, loaded from
// the camera's OSD record and sent back whole; with the page's instant controls (channel
// text of the window, markers drawn into the stream) and the mirroring selector.
#include "DeviceRecords.h"
#include "WOP_Control_videoPlayerContainer.h"

#include <QPoint>
#include <QPointer>
#include <QString>

class HaiSiTcpThead;
class CameraSession;

namespace Ui {
class WidgetRemoteConfiguration;
}

class RemoteConfigOsdPage
{
public:
    static constexpr int kItems = 4;
    static constexpr int kTextField = 96;
    static constexpr int kShownTextBytes = 94; // the camera's text is read up to byte 94
    static constexpr int kOsdWidth = 720, kOsdHeight = 576;

    // The page's values, independent of its controls.
    struct Item
    {
        bool enabled = false;
        int x = 0, y = 0;
        QString text;
    };
    struct Values
    {
        bool week = false;
        int timeFormat = 0; // the record's value (1 24-hour, 2 12-hour)
        int dateFormat = 0; // 1..9
        Item items[kItems];
    };

    // A record's values: each text up to 94 bytes, cut back to a whole UTF-8 character.
    static Values valuesOf(const OSD_CONFIG &record);
    // The record the page sends (tag 0, four items, each marked for update); positions are
    // clamped into the OSD space, texts cut at a whole character so the field keeps a zero.
    static OSD_CONFIG recordOf(const Values &values);
    // UTF-8 of `text`, at most `limit` bytes, never ending inside a character.
    static QByteArray utf8Cut(const QString &text, int limit);

    explicit RemoteConfigOsdPage(Ui::WidgetRemoteConfiguration *ui);

    void bind(CameraSession *session, WOP_Control_videoPlayerContainer *window);

    void load();
    void save();
    void showItem(int item, bool shown);
    void dateTimeStateChanged(int state);
    void channelInfoClicked(bool checked);
    void drawMarkerClicked(bool checked);
    void mirroringChanged(int index);

private:
    HaiSiTcpThead *channel() const;

    Ui::WidgetRemoteConfiguration *ui;
    CameraSession *m_session = nullptr;
    QPointer<WOP_Control_videoPlayerContainer> m_window;
};
