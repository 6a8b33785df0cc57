#pragma once

// The alarm sound that measurement items (and the monitoring wall's cells) play while an alarm
// is reported. The application makes the real sound effect and hands it to the scenes and
// cells that play it; without one nothing plays.
class AlarmSound
{
public:
    virtual ~AlarmSound() = default;
    virtual bool isLoaded() const = 0;
    virtual bool isPlaying() const = 0;
    virtual void play(int loops, float volume) = 0;
};
