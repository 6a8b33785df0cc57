#pragma once

#include "AlarmSound.h"

// The overlay items' alarm sound as the one sound effect the whole program shares with the
// camera sessions: items and sessions never play over each other.
class SharedAlarmSoundEffect : public AlarmSound
{
public:
    bool isLoaded() const override;
    bool isPlaying() const override;
    void play(int loops, float volume) override;
};
