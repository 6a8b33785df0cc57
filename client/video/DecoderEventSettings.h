#pragma once

#include "EventAreaSource.h"

#include <QByteArray>
#include <QImage>
#include <QObject>

#include <atomic>
#include <functional>

class CommandChannelSource;
class HaiSiTcpThead;

// The decoder's half of the intelligent-event settings: the event dialog emits its save and
// switch signals to these slots, which read the drawn areas back from the dialog, pack them
// into the 192-byte event-area block or a switch, and send them on the session's command
// channel. Without a session, or without a dialog for the saves, nothing is sent. GUI
// thread only, but for clearing the status flags.
class DecoderEventSettings : public QObject
{
    Q_OBJECT
public:
    enum EventType : uint8_t { CrossBorder = 0, PolygonMotionDetection = 1, RegionalInvasion = 2 };
    static constexpr int kBlockBytes = 192;
    static constexpr int kAreas = 5;
    static constexpr int kAreaBytes = 36;
    static constexpr int kMaxVertices = 6;

    explicit DecoderEventSettings(QObject *parent = nullptr);

    // The block as the camera takes it; areas beyond five and vertices beyond six dropped.
    // Area sensitivities come from `sensitivityOfArea` (the dialog is asked again per area).
    static QByteArray BuildBlock(EventType type, const QVector<EventAreaDraw> &areas, int sensitivity,
                                 const std::function<int()> &sensitivityOfArea);

    void SetSession(CommandChannelSource *session) { m_session = session; }
    void SetEventDialog(EventAreaSource *dialog) { m_eventDialog = dialog; }
    EventAreaSource *GetEventDialog() const { return m_eventDialog; }

    bool IsMotionDetectionEnabled() const { return m_motionDetectionEnabled; }
    bool IsRegionalInvasionEnabled() const { return m_regionalInvasionEnabled; }
    bool IsCrossBorderEnabled() const { return m_crossBorderEnabled; }
    // The decoder clears the three when it opens.
    void ClearEnabledFlags();

public slots:
    void slot_EnableEvent(bool on);
    void slot_SaveMotionDetection();
    void slot_SaveMotionDetection_Poly();
    void slot_SaveCrossBorder();
    void slot_SaveRegionalInvasion();
    void slot_GetSrc();
    void slot_SaveEventToFlash();
    void slot_ShowAllMarkers(bool on);
    void slot_EnableGlobalPolyMotionDetection(bool on);
    void slot_SetEventSensitivity(int value);

private:
    HaiSiTcpThead *channel() const;
    bool sendBlock(EventType type);

    EventAreaSource *m_eventDialog = nullptr;
    CommandChannelSource *m_session = nullptr;
    std::atomic<bool> m_eventSourceBusy{false};
    QImage m_eventSourceImage; // never filled: the dialog gets an empty picture
    // Cleared also from the play thread (the decoder opening).
    std::atomic<bool> m_motionDetectionEnabled{false};
    std::atomic<bool> m_regionalInvasionEnabled{false};
    std::atomic<bool> m_crossBorderEnabled{false};
};
