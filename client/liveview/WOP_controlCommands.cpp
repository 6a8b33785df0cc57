// Commands of the tool bar, the thermal and analysis panels and the administrator panel to
// the active window, to every window or to every overlay.
#include "WOP_control.h"

#include "ProgramSettings.h"
#include "WOP_Control_videoPlayerContainer.h"
#include "WidgetOnlinePreview_multiVideo.h"
#include "WidgetOnlinePreview_GraphicsView.h"
#include "WidgetOnlinePreview_singleVideo.h"
#include "WidgetOnlinePreview_videoPlayerContainer.h"

#include <QDebug>
#include <QPointF>

namespace {

// The camera's virtual key that stops the focus motor.
constexpr int kKeyFocusStop = 10;

} // namespace

// The fifteen palette slots below end here with a fixed index, so the palette goes to the active
// window alone and the call does nothing while no window has a controller.
void WOP_control::setPalette(int index)
{
    if (WOP_Control_videoPlayerContainer *k = activeController())
        k->setColorRule(index);
}

// The index is the whole contract with setColorRule: 0 for black hot up to 14 for the blue
// low-temperature palette. A palette inserted in the middle would shift the meaning of the numbers
// after it, so a new one belongs at the end.
void WOP_control::SetRulerBlackHot() { setPalette(0); }
void WOP_control::SetRulerWhiteHot() { setPalette(1); }
void WOP_control::SetRulerIron() { setPalette(2); }
void WOP_control::SetRulerRainbow() { setPalette(3); }
void WOP_control::SetRulerLava() { setPalette(4); }
void WOP_control::SetRulerRainbowHC() { setPalette(5); }
void WOP_control::SetRulerMoltenMetal() { setPalette(6); }
void WOP_control::SetRulerBlueRed() { setPalette(7); }
void WOP_control::SetRulerAmber() { setPalette(8); }
void WOP_control::SetRulerAmberReversal() { setPalette(9); }
void WOP_control::SetRulerArctic() { setPalette(10); }
void WOP_control::SetRulerHighContrast() { setPalette(11); }
void WOP_control::SetRulerGrayReversal() { setPalette(12); }
void WOP_control::SetRulerHTRed() { setPalette(13); }
void WOP_control::SetRulerLTBlue() { setPalette(14); }

void WOP_control::SetRulerSave()
{
    if (WOP_Control_videoPlayerContainer *k = activeController())
        k->commands().saveColorRuler();
}

// Unlike the palettes, a drawing tool goes to the whole grid and not to the active window. The
// Select slots pass 0 for the hand, 1 point, 2 line, 3 rectangle and 4 circle. Until setVideoGrid
// has bound the grid the choice is dropped, not kept for later.
void WOP_control::setDrawModeAll(int tool)
{
    if (m_grid)
        m_grid->SetDrawMode(tool);
}

void WOP_control::SelectHand() { setDrawModeAll(0); }
void WOP_control::SelectPoint() { setDrawModeAll(1); }
void WOP_control::SelectLine() { setDrawModeAll(2); }
void WOP_control::SelectRect() { setDrawModeAll(3); }
void WOP_control::SelectCircle() { setDrawModeAll(4); }

void WOP_control::setWindowPortsAll(int basePort)
{
    if (m_grid)
        m_grid->SetWindowPorts(basePort);
}

// Active window, only while its stream session is started.
void WOP_control::slot_FocusNear()
{
    if (WOP_Control_videoPlayerContainer *k = startedActiveController())
        k->runningCommands().focusNear();
}

void WOP_control::slot_FocusFar()
{
    if (WOP_Control_videoPlayerContainer *k = startedActiveController())
        k->runningCommands().focusFar();
}

// Stopping goes out as a virtual key press, while near and far have commands of their own.
void WOP_control::slot_FocusStop()
{
    if (WOP_Control_videoPlayerContainer *k = startedActiveController())
        k->runningCommands().sendVirtualKey(kKeyFocusStop);
}

void WOP_control::slot_FocusAuto()
{
    if (WOP_Control_videoPlayerContainer *k = startedActiveController())
        k->slot_AutoFocus();
}

// Sends doZero to the active window's camera, the same command that slot_DoZeroAll gives to the
// connected windows.
void WOP_control::slot_FocusCalibrateCamera()
{
    if (WOP_Control_videoPlayerContainer *k = startedActiveController())
        k->runningCommands().doZero();
}

void WOP_control::slot_sendVideoFps(int fps)
{
    if (WOP_Control_videoPlayerContainer *k = startedActiveController())
        k->runningCommands().setVideoFps(fps);
}

void WOP_control::slot_sendBitRateStall(int stall)
{
    if (WOP_Control_videoPlayerContainer *k = startedActiveController())
        k->runningCommands().setBitRateStall(stall);
}

void WOP_control::slot_sendRawFps(float fps)
{
    if (WOP_Control_videoPlayerContainer *k = startedActiveController())
        k->runningCommands().setRawFps(fps);
}

void WOP_control::slot_RemoteConfiguration()
{
    if (WOP_Control_videoPlayerContainer *k = startedActiveController())
        k->slot_RemoteConfiguration();
}

void WOP_control::slot_GetRawFrame()
{
    if (WOP_Control_videoPlayerContainer *k = startedActiveController())
        k->slot_GetRawFrame();
}

// Active window, whatever it plays (the camera session decides whether to send).
void WOP_control::slot_SetEmissivity(float value)
{
    if (WOP_Control_videoPlayerContainer *k = activeController())
        k->runningCommands().setEmissivity(value);
}

void WOP_control::slot_SetReflTemp(float value)
{
    if (WOP_Control_videoPlayerContainer *k = activeController())
        k->runningCommands().setReflTemp(value);
}

// From here to the external optics the values pass through the controller's own setters, whereas
// emissivity and reflected temperature go straight to the command object.
void WOP_control::slot_SetDistance(float value)
{
    if (WOP_Control_videoPlayerContainer *k = activeController())
        k->SetDistance(value);
}

void WOP_control::slot_SetRelativeHumidity(float value)
{
    if (WOP_Control_videoPlayerContainer *k = activeController())
        k->SetRelativeHumidity(value);
}

void WOP_control::slot_SetAtmosphericTemp(float value)
{
    if (WOP_Control_videoPlayerContainer *k = activeController())
        k->SetAtmosphericTemp(value);
}

void WOP_control::slot_SetExtOpticsTemp(float value)
{
    if (WOP_Control_videoPlayerContainer *k = activeController())
        k->SetExtOpticsTemp(value);
}

void WOP_control::slot_SetExtOpticsTrans(float value)
{
    if (WOP_Control_videoPlayerContainer *k = activeController())
        k->SetExtOpticsTrans(value);
}

// Mode 3 carries the range the operator chose. The window is fetched first and the controller
// derived from it, because both are needed: the camera gets the range and the window's handle is
// moved to the same max and min.
void WOP_control::slot_ManualRuler(float max, float min)
{
    qDebug().noquote() << QStringLiteral("Reruvere-VID:  slot_ManualRuler");
    WidgetOnlinePreview_singleVideo *w = activeWindow();
    WOP_Control_videoPlayerContainer *k = controllerOf(w);
    // This test also covers w, which is used below without a check of its own, so controllerOf has
    // to keep returning null for a null window.
    if (!k)
        return;
    k->runningCommands().setAgcModeAndHist(3, max, min);
    w->DirectUpdateHandle(max, min);
}

// Mode 0 in place of the manual 3. The max and min still travel with the command, but the window's
// handle is left alone here.
void WOP_control::slot_AutoRuler(float max, float min)
{
    if (WOP_Control_videoPlayerContainer *k = activeController())
        k->runningCommands().setAgcModeAndHist(0, max, min);
}

void WOP_control::slot_EnableReferenceSource(bool on, double temp)
{
    if (WOP_Control_videoPlayerContainer *k = activeController())
        k->setReferenceSource(on, temp);
}

void WOP_control::slot_ChannelTemperatureMeasurement()
{
    if (WOP_Control_videoPlayerContainer *k = activeController())
        k->showChannelMtDialog();
}

void WOP_control::slot_SetHeating(bool on)
{
    if (WOP_Control_videoPlayerContainer *k = activeController())
        k->setHeating(on);
}

void WOP_control::slot_RecordVideo()
{
    if (WOP_Control_videoPlayerContainer *k = activeController())
        k->switchPanelRecording();
}

void WOP_control::slot_InfraredImagingSettings()
{
    if (WOP_Control_videoPlayerContainer *k = activeController())
        k->showInfraredImageSetting();
}

void WOP_control::slot_startSpecialDebug(bool on)
{
    if (WOP_Control_videoPlayerContainer *k = activeController())
        k->setSpecialDebug(on);
}

void WOP_control::slot_debugSynchronize()
{
    if (WOP_Control_videoPlayerContainer *k = activeController())
        k->commands().synchronizeDsp();
}

void WOP_control::slot_SaveConfig()
{
    if (WOP_Control_videoPlayerContainer *k = activeController())
        k->commands().saveConfig();
}

void WOP_control::slot_SetStallIndex(int index)
{
    if (WOP_Control_videoPlayerContainer *k = activeController())
        k->commands().setStallIndex(index);
}

void WOP_control::slot_SetImageMode(int mode)
{
    if (WOP_Control_videoPlayerContainer *k = activeController())
        k->SetImageMode(mode);
}

// The seven values are handed on unchanged and in the same order, with no range check on the way,
// so the order here must match that of setIsotherm.
void WOP_control::slot_GuoLuDingzhi(uchar a, uchar b, uchar c, uchar d, uint e, float f, float g)
{
    if (WOP_Control_videoPlayerContainer *k = activeController())
        k->runningCommands().setIsotherm(a, b, c, d, e, f, g);
}

void WOP_control::slot_ExportCSV(int kind)
{
    if (WOP_Control_videoPlayerContainer *k = activeController())
        k->exportCsv(kind);
}

void WOP_control::slot_SaveExcel()
{
    if (WOP_Control_videoPlayerContainer *k = activeController())
        k->saveExcel();
}

// Every window, in window order.
void WOP_control::slot_RealTimeDaw(bool on)
{
    for (int i = 0; i < 4; ++i)
        if (WidgetOnlinePreview_singleVideo *w = window(i))
            if (WidgetOnlinePreview_videoPlayerContainer *frame = w->GetContainer())
                frame->setDrawingEnabled(on);
}

void WOP_control::slot_ShowDebugOSD(bool on)
{
    for (int i = 0; i < 4; ++i)
        if (WOP_Control_videoPlayerContainer *k = controllerOf(window(i)))
            if (WidgetOnlinePreview_GraphicsView *overlay = k->overlayDialog())
                overlay->setPrivateOsdVisible(on);
}

// A window is skipped unless its session runs and its device is connected; one idle window does
// not keep the others from rebooting.
void WOP_control::slot_RebootAll()
{
    for (int i = 0; i < 4; ++i) {
        WOP_Control_videoPlayerContainer *k = controllerOf(window(i));
        if (k && k->isSessionRunning() && k->isDeviceConnected())
            k->rebootCamera();
    }
}

void WOP_control::slot_DoZeroAll()
{
    for (int i = 0; i < 4; ++i) {
        WOP_Control_videoPlayerContainer *k = controllerOf(window(i));
        if (k && k->isSessionRunning() && k->isDeviceConnected())
            k->commands().doZero();
    }
}

void WOP_control::slot_ShowGrayAndPot()
{
    for (int i = 0; i < 4; ++i)
        if (WOP_Control_videoPlayerContainer *k = controllerOf(window(i)))
            k->ShowGrayAndPot();
}

// Asks only for a controller, not for a running session or a connected device as slot_RebootAll
// and slot_DoZeroAll do.
void WOP_control::slot_SetStallAll(int index)
{
    for (int i = 0; i < 4; ++i)
        if (WOP_Control_videoPlayerContainer *k = controllerOf(window(i)))
            k->commands().setStallIndex(index);
}

// Gives the connected, streaming windows one common set of measuring parameters.
void WOP_control::slot_OnClickSetAll(float emissivity, float reflected, float distance)
{
    for (int i = 0; i < 4; ++i) {
        WOP_Control_videoPlayerContainer *k = controllerOf(window(i));
        // Skips just this window, so with window 1 idle, windows 0, 2 and 3 still get the values.
        if (!k || !k->isDeviceConnected() || !k->isStreamStarted())
            continue;
        k->runningCommands().setEmissivity(emissivity);
        k->runningCommands().setReflTemp(reflected);
        k->SetDistance(distance);
        // The controller is handed the same three values once more, after the single commands have
        // gone out.
        k->SetAllMtFlag(emissivity, reflected, distance);
    }
}

// A running session is enough here; whether the device is connected is not asked. EnableAllMTRecv
// uses the same condition.
void WOP_control::slot_EnableAiMt(bool on)
{
    for (int i = 0; i < 4; ++i) {
        WOP_Control_videoPlayerContainer *k = controllerOf(window(i));
        if (k && k->isSessionRunning())
            k->EnableAiMt(on);
    }
}

void WOP_control::slot_SetBodyHighTemp(double temp)
{
    for (int i = 0; i < 4; ++i)
        if (WOP_Control_videoPlayerContainer *k = controllerOf(window(i)))
            k->setBodyHighTemp(temp);
}

void WOP_control::slot_AutoSaveDataFlow(bool on)
{
    if (m_grid)
        m_grid->SetAutoSaveDataFlow(on);
}

void WOP_control::EnableAllMTRecv(bool on)
{
    for (int i = 0; i < 4; ++i) {
        WOP_Control_videoPlayerContainer *k = controllerOf(window(i));
        if (k && k->isSessionRunning())
            k->setTempStreamEnabled(on);
    }
}

// Works on the window pairs 0 and 1, then 2 and 3. A pair with a missing controller is left out as
// a whole, but inside a complete pair each window captures on its own stream, so one stopped
// window does not hold back its partner.
void WOP_control::slot_CaptureAllImage()
{
    qDebug().noquote() << QStringLiteral("slot_CaptureAllImage ------------------ ");
    for (int pair = 0; pair < 2; ++pair) {
        WOP_Control_videoPlayerContainer *a = controllerOf(window(2 * pair));
        WOP_Control_videoPlayerContainer *b = controllerOf(window(2 * pair + 1));
        if (!a || !b)
            continue;
        if (a->isStreamStarted())
            a->captureHumanImage();
        if (b->isStreamStarted())
            b->captureHumanImage();
    }
}

// Both pairs are aligned on screen, but only windows 0 and 1 also keep their spot positions and
// pass the mapping on to the camera.
void WOP_control::slot_CorrectPos()
{
    correctPair(0, 1, true, true);
    correctPair(2, 3, false, false);
}

namespace {

// Per axis, b = s * a + o: a scale and an offset for x and another for y. Rotation or skew between
// the two pictures cannot be expressed.
struct LinearMap
{
    double sx, ox, sy, oy;
};

// The mapping that takes a1 to b1 and a2 to b2 per axis; none when a1 and a2 share an x or a y.
bool pairMap(QPointF a1, QPointF a2, QPointF b1, QPointF b2, LinearMap &m)
{
    // Both differences are divisors below. On false, m stays unset, so a caller must not read it.
    if (a2.x() == a1.x() || a2.y() == a1.y())
        return false;
    // With a1 = (100, 50), a2 = (300, 150), b1 = (220, 130) and b2 = (620, 330), sx = 400 / 200 =
    // 2 and ox = 220 - 200 = 20; sy = 200 / 100 = 2 and oy = 130 - 100 = 30. Check with a2: 2 *
    // 300 + 20 = 620.
    m.sx = (b2.x() - b1.x()) / (a2.x() - a1.x());
    m.ox = b1.x() - m.sx * a1.x();
    m.sy = (b2.y() - b1.y()) / (a2.y() - a1.y());
    m.oy = b1.y() - m.sy * a1.y();
    return true;
}

} // namespace

// Spots 1 and 2 on the same two features of an infrared and a visible-light window give the
// linear map from the first picture to the second.
void WOP_control::correctPair(int first, int second, bool storePoints, bool sendToCamera)
{
    WidgetOnlinePreview_singleVideo *wa = window(first);
    WidgetOnlinePreview_singleVideo *wb = window(second);
    WOP_Control_videoPlayerContainer *a = controllerOf(wa);
    WOP_Control_videoPlayerContainer *b = controllerOf(wb);
    // The checks down to pairMap come before the first change, so a failed attempt leaves the
    // earlier alignment in place.
    if (!a || !b || !a->isStreamStarted() || !b->isStreamStarted())
        return;
    QPoint a1, a2, b1, b2;
    if (!a->spotPairImagePos(a1, a2) || !b->spotPairImagePos(b1, b2))
        return;
    LinearMap m;
    if (!pairMap(a1, a2, b1, b2, m))
        return;
    // The first window is the reference and gets the identity, scale 1 and offset 0; only the
    // second window carries the computed map. The arguments run scale, offset for x, then scale,
    // offset for y.
    wa->SetTileMapPos(1, 0, 1, 0, false);
    wb->SetTileMapPos(float(m.sx), float(m.ox), float(m.sy), float(m.oy), true);
    // The flag also selects the set of shared values: true fills the wnd1 set, including the
    // second window's two spots, false the wnd3 set without spots. In both, a1 and b1 are scale
    // and offset for x, a2 and b2 those for y.
    if (storePoints) {
        s_wnd1Enable = true;
        wnd1Pt0x = b1.x();
        wnd1Pt0y = b1.y();
        wnd1Pt1x = b2.x();
        wnd1Pt1y = b2.y();
        s_wnd1a1 = m.sx;
        s_wnd1b1 = m.ox;
        s_wnd1a2 = m.sy;
        s_wnd1b2 = m.oy;
    } else {
        s_wnd3Enable = true;
        s_wnd3a1 = m.sx;
        s_wnd3b1 = m.ox;
        s_wnd3a2 = m.sy;
        s_wnd3b2 = m.oy;
    }
    if (!sendToCamera)
        return;
    // The camera works in 8,192 units across the visible-light picture.
    if (!a->spotPairImagePos(a1, a2) || !b->spotPairSensorPos(b1, b2, 8192, 8192))
        return;
    // The result goes to the first window's camera, not the second's. For example, x positions 100
    // and 300 against 2048 and 6144 give a scale of 4096 / 200 = 20.48 and an offset of 2048 -
    // 2048 = 0.
    if (pairMap(a1, a2, b1, b2, m))
        a->commands().setDspSenseRectRatio(float(m.sx), float(m.ox), float(m.sy), float(m.oy));
}
