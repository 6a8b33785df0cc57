#pragma once

// The alarm sound that measurement items play while the camera reports an alarm. The
// events subsystem installs the real sound effect; without one nothing plays.
class AlarmSound
{
public:
    virtual ~AlarmSound() = default;
    virtual bool isLoaded() const = 0;
    virtual bool isPlaying() const = 0;
    virtual void play(int loops, float volume) = 0;
};

// The program-wide alarm sound; not owned, may be null.
extern AlarmSound *alarmSoundEffect;
