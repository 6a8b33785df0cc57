#pragma once

#include "CruiseRunner.h"
#include "MtRecords.h"
#include "PtzMove.h"

#include <QString>

#include <atomic>

class CameraCommands;
class PyranoThread;
struct PresetMarkers;

// The session's pan-tilt head: presets with the measurement markers kept for them, the
// client-side preset tour, cruise paths the camera runs itself, and ONVIF presets.
class SessionPtz
{
public:
    explicit SessionPtz(PyranoThread &session);
    SessionPtz(const SessionPtz &) = delete;
    SessionPtz &operator=(const SessionPtz &) = delete;

    CruiseRunner &cruise() { return m_cruise; }
    int cruisePath() const { return m_cruise.pathIndex.load(); }
    int lastCruisePath() const { return m_lastCruisePath.load(); }
    void setSpeed(float speed) { m_speed.store(speed); }

    // A preset through the serial tunnel; saving or deleting one keeps its markers.
    void presetPelcoD(PTZ_Move op, int address, int preset);
    bool presetMarkers(int preset, PresetMarkers &out) const;
    // -1 ends the camera's cruise; a path is remembered for switching it on again.
    void runCruisePath(int path);
    void enableCruise(bool on) { runCruisePath(on ? m_lastCruisePath.load() : -1); }
    void cruiseStep();
    // Go to or save a preset the device lists, as a job on the device's ONVIF queue.
    bool postOnvifPreset(int op, int preset);

private:
    void updatePresetMarkers(CameraCommands &sink, PTZ_Move op, int preset);
    void saveMarkers(CameraCommands &sink, const QString &ip, int n);

    PyranoThread &m_session;
    CruiseRunner m_cruise;
    std::atomic<int> m_lastCruisePath{-1};
    std::atomic<float> m_speed{0.5f};
};
