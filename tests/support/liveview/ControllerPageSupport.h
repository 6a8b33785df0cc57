#pragma once
// What the live-view controller tests share: the real page offscreen whose four windows play
// through session controllers that report their stream as started as soon as they accept a
// request (no RTSP server needed) and record what the controller asks of them; managed
// devices on 127.0.0.x; a silent TCP listener that keeps the windows' RTSP clients waiting.
#include "CDeviceData.h"
#include "DebugExeParams.h"
#include "DeviceChannel.h"
#include "LiveViewTestServices.h"
#include "LiveviewTestSupport.h"
#include "VideoWindowController.h"
#include "WOP_Control_videoPlayerContainer.h"
#include "WOP_control.h"
#include "WidgetOnlinePreview.h"
#include "WidgetOnlinePreview_Main.h"
#include "WidgetOnlinePreview_multiVideo.h"
#include "WidgetOnlinePreview_singleVideo.h"

#include <QStringList>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <memory>

namespace ControllerTest {

class ScriptedController : public WOP_Control_videoPlayerContainer
{
public:
    // Started from the accepted request on; stopping clears the request.
    bool isStreamStarted() const override { return !currentDeviceIp().isEmpty(); }
    bool isDeviceConnected() const override { return connected; }
    void setTileMapPos(float a1, float b1, float a2, float b2, bool enable) override
    {
        calls << QStringLiteral("setTileMapPos %1 %2 %3 %4 %5").arg(a1).arg(b1).arg(a2).arg(b2).arg(enable);
        WOP_Control_videoPlayerContainer::setTileMapPos(a1, b1, a2, b2, enable);
    }
    void slot_AutoFocus() override { calls << QStringLiteral("AutoFocus"); }

    bool connected = false;
    QStringList calls;
};

// The live view's services of the program, but every video frame built with them gets a
// ScriptedController.
inline LiveViewServices scriptedControllers()
{
    LiveViewServices services = LiveviewTest::programServices();
    services.makeWindowController = [](WidgetOnlinePreview_videoPlayerContainer *) -> VideoWindowController * {
        return new ScriptedController();
    };
    return services;
}

// A managed device whose channels point at the listener on its own loopback address.
inline PtrDeviceData device(const QString &ip, int port, int channels = 1, int selected = 0,
                            const QString &alias = QString(), const QString &model = QStringLiteral("TC640"))
{
    auto d = PtrDeviceData::create();
    d->ip = ip;
    d->deviceName = alias;
    d->modelName = model;
    d->userName = QStringLiteral("admin");
    d->password = QStringLiteral("pw");
    for (int c = 0; c < channels; ++c) {
        auto ch = PtrDeviceChannel::create();
        ch->streamUrl = QStringLiteral("rtsp://%1:%2/%3").arg(ip).arg(port).arg(c == 0 ? "mainstream" : "substream");
        d->channels.append(ch);
    }
    d->setSelectedChannel(selected);
    return d;
}

struct PageFixture : ::testing::Test
{
    // What the page is built with; a fixture changes it before `SetUp` builds the page.
    LiveViewServices services = scriptedControllers();
    QTcpServer listener;
    std::unique_ptr<WidgetOnlinePreview> page;
    WOP_control *control = nullptr;
    WidgetOnlinePreview_multiVideo *grid = nullptr;

    void SetUp() override
    {
        UseLast = false;
        PlayedDeviceHistory.clear();
        ASSERT_TRUE(listener.listen(QHostAddress::Any));
        page = std::make_unique<WidgetOnlinePreview>(nullptr, &services);
        control = page->wopControl();
        grid = page->mainLayout()->videoGrid();
        grid->ChangeGridLayout(1); // "4": two by two
    }
    // The windows stop before the page goes: a frame's tile goes before its session
    // controller, and a play thread still running would paint into it.
    void TearDown() override
    {
        if (page)
            page->wopControl()->CloseAlllVideo_AndRememberHistory();
        page.reset();
        control = nullptr;
    }

    int port() const { return listener.serverPort(); }
    WidgetOnlinePreview_singleVideo *win(int i) const { return grid->GetVideo(i); }
    ScriptedController *ctl(int i) const { return dynamic_cast<ScriptedController *>(win(i)->controller()); }
    QString url(const QString &ip, const char *path = "mainstream") const
    {
        return QStringLiteral("rtsp://%1:%2/%3").arg(ip).arg(port()).arg(path);
    }
    // What each window plays ("" for idle), its title and its history entry.
    QStringList playing() const
    {
        QStringList v;
        for (int i = 0; i < 4; ++i)
            v << ctl(i)->currentDeviceIp();
        return v;
    }
    QStringList history() const
    {
        QStringList v;
        for (int i = 0; i < 4; ++i)
            v << win(i)->historyIp();
        return v;
    }
};

} // namespace ControllerTest
