#pragma once

class AlarmSound;

// The alarm sound handed to whoever plays it. It is played over unless it plays already;
// when none was handed, the owner says so in the log the first time an alarm would play.
class HandedAlarmSound
{
public:
    // `owner` names who plays it in that log line ("overlay", "monitoring cell").
    explicit HandedAlarmSound(const char *owner) : m_owner(owner) {}

    void set(AlarmSound *sound) { m_sound = sound; }
    AlarmSound *get() const { return m_sound; }
    void play();

private:
    const char *m_owner;
    AlarmSound *m_sound = nullptr;
    bool m_saidNone = false;
};
