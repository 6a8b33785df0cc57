#pragma once

#include "AlarmSound.h"
#include "DlgItemFlagProInterface.h"
#include "OverlayContainer.h"
#include "QGraphicsSceneDraw.h"
#include "QGraphicsViewDraw.h"
#include "WidgetOnlinePreview_GraphicsView.h"
#include "WaitUntil.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

// The window controller as the overlay sees it, recording every call.
class RecordingContainer : public OverlayContainer
{
public:
    struct Call
    {
        std::string what;
        int number = -1;
        std::vector<int> xy; // positions in the order of the record
        bool enabled = false;
    };
    bool connected = true;
    QSize imageSize{-1, -1};
    std::vector<Call> calls;
    QPoint probe{-1, -1};
    bool probeEnabled = true;

    bool isDeviceConnected() const override { return connected; }
    void setProbePoint(QPoint p, bool enable) override
    {
        probe = p;
        probeEnabled = enable;
        calls.push_back({"probe", -1, {p.x(), p.y()}, enable});
    }
    QSize mtImageSize() const override { return imageSize; }
    void setPointPosition(int n, const MT_POINT &r) override
    {
        calls.push_back({"point", n, {r.stPt.x, r.stPt.y}, r.enabled()});
    }
    void setLinePosition(int n, const MT_LINE &r) override
    {
        calls.push_back({"line", n, {r.StartPt.x, r.StartPt.y, r.EndPt.x, r.EndPt.y}, r.enabled()});
    }
    void setRectPosition(int n, const MT_RECT &r) override
    {
        calls.push_back({"rect", n, {r.TopLeft.x, r.TopLeft.y, r.DownRight.x, r.DownRight.y}, r.enabled()});
    }
    void deletePoint(int n) override { calls.push_back({"deletePoint", n, {}, false}); }
    void deleteLine(int n) override { calls.push_back({"deleteLine", n, {}, false}); }
    void deleteRect(int n) override { calls.push_back({"deleteRect", n, {}, false}); }
    void clearAllObjects() override
    {
        if (onClearAll)
            onClearAll();
        calls.push_back({"clearAll", -1, {}, false});
    }
    std::function<void()> onClearAll;

    int count(const std::string &what) const
    {
        int n = 0;
        for (const Call &c : calls)
            n += c.what == what;
        return n;
    }
};

// The alarm sound, counting plays; it keeps playing once started.
class FakeAlarmSound : public AlarmSound
{
public:
    bool loaded = true;
    bool playing = false;
    int plays = 0;
    int lastLoops = 0;
    float lastVolume = 0;
    bool isLoaded() const override { return loaded; }
    bool isPlaying() const override { return playing; }
    void play(int loops, float volume) override
    {
        ++plays;
        playing = true;
        lastLoops = loops;
        lastVolume = volume;
    }
};

// The properties dialog: records what it was shown and answers with preset values, at once
// or when the test closes it.
class FakeItemDialog : public DlgItemFlagProInterface
{
public:
    struct Shared
    {
        bool accept = true;
        bool answerAtOnce = true;
        FakeItemDialog *open = nullptr; // the dialog waiting for its answer
        int destroyed = 0;
        // The operator closes the waiting dialog; false when none waits.
        bool close(bool accepted)
        {
            if (!open)
                return false;
            FakeItemDialog *d = open;
            open = nullptr;
            d->m_finished(accepted);
            return true;
        }
        int runs = 0;
        QString title;
        int comboKind = -1;
        QColor answerColor = QColor(0, 255, 0);
        int answerIndex = 2;
        bool answerHigh = false, answerLow = true;
        int mode = 1;
        float value = 40.5f, upper = 41.5f, lower = 20.5f, upperEx = 50.5f, lowerEx = 10.5f, rectUpper = 60.5f,
              rectLower = 5.5f;
        float emissivity = 0.9456f, bk = 23.5f, distance = 2.04f;
    };
    explicit FakeItemDialog(Shared *s) : m(s) {}
    ~FakeItemDialog() override
    {
        ++m->destroyed;
        if (m->open == this)
            m->open = nullptr;
    }
    void InitTempCombo(int kind) override { m->comboKind = kind; }
    void SetTitle(const QString &t) override { m->title = t; }
    void SetAlarm(const MtAlarmInfo &) override {}
    void SetLocalParameters(int, float, int) override {}
    void SetColor(const QColor &) override {}
    void HideTempIndication() override {}
    void SetTempIndication(bool, bool) override {}
    void SetTempDisplayIndex(int) override {}
    void SetTempUnit(int) override {}
    void open(std::function<void(bool)> finished) override
    {
        ++m->runs;
        if (m->answerAtOnce) {
            finished(m->accept);
            return;
        }
        m_finished = std::move(finished);
        m->open = this;
    }
    QColor GetColor() const override { return m->answerColor; }
    int GetTempDisplayIndex() const override { return m->answerIndex; }
    bool IsHighTempIndication() const override { return m->answerHigh; }
    bool IsLowTempIndication() const override { return m->answerLow; }
    int GetAlarmMode() const override { return m->mode; }
    float GetAlarmValue() const override { return m->value; }
    float GetAlarmUpperBound() const override { return m->upper; }
    float GetAlarmLowerBound() const override { return m->lower; }
    float GetAlarmUpperBoundEx() const override { return m->upperEx; }
    float GetAlarmLowerBoundEx() const override { return m->lowerEx; }
    float GetRectAlarmUpperBound() const override { return m->rectUpper; }
    float GetRectAlarmLowerBound() const override { return m->rectLower; }
    void GetLocalParameters(float &e, float &b, float &d) const override
    {
        e = m->emissivity;
        b = m->bk;
        d = m->distance;
    }

private:
    Shared *m;
    std::function<void(bool)> m_finished;
};

inline TestWait::Outcome waitUntil(const std::function<bool()> &done, int ms = 5000)
{
    return TestWait::withEventLoopAndDeletes(done, ms);
}

// An overlay dialog of a given size, shown, with its view back after the resize.
struct OverlayFixture
{
    WidgetOnlinePreview_GraphicsView dlg;
    RecordingContainer container;

    explicit OverlayFixture(int w = 768, int h = 576)
    {
        QGraphicsSceneDraw::DrawTool = DrawHand;
        dlg.scene()->setCursorInsideTest([] { return true; });
        dlg.setContainer(&container);
        dlg.resize(w, h);
        dlg.show();
        waitUntil([&] { return dlg.graphicsView()->isVisible() && dlg.scene()->viewWidth == w; });
    }
    QGraphicsSceneDraw *scene() { return dlg.scene(); }
    QWidget *viewport() { return dlg.graphicsView()->viewport(); }

    void send(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent e(type, p, viewport()->mapToGlobal(p), button, held, Qt::NoModifier);
        QApplication::sendEvent(viewport(), &e);
    }
    void press(QPoint p, Qt::MouseButton b = Qt::LeftButton) { send(QEvent::MouseButtonPress, p, b, b); }
    void move(QPoint p, Qt::MouseButtons held = Qt::LeftButton) { send(QEvent::MouseMove, p, Qt::NoButton, held); }
    void release(QPoint p, Qt::MouseButton b = Qt::LeftButton) { send(QEvent::MouseButtonRelease, p, b, Qt::NoButton); }
    void click(QPoint p, Qt::MouseButton b = Qt::LeftButton)
    {
        press(p, b);
        release(p, b);
    }
    void drag(QPoint from, QPoint to)
    {
        press(from);
        move(from + QPoint(2, 2));
        move(to);
        release(to);
    }
    // One move only: the handle goes straight to its end point.
    void dragDirect(QPoint from, QPoint to)
    {
        press(from);
        move(to);
        release(to);
    }
    void drawWith(int tool, QPoint from, QPoint to)
    {
        QGraphicsSceneDraw::DrawTool = tool;
        if (from == to)
            click(from);
        else
            drag(from, to);
    }
};
