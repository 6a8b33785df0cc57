/*
 * Forwards each call to the shared QSoundEffect, fetched anew; without one the queries answer
 * false and play does nothing.
 */
#include "SharedAlarmSoundEffect.h"

#include "SessionAlarmPeers.h"

#include <QSoundEffect>

bool SharedAlarmSoundEffect::isLoaded() const
{
    const QSoundEffect *sound = sharedAlarmSound();
    return sound && sound->isLoaded();
}

bool SharedAlarmSoundEffect::isPlaying() const
{
    const QSoundEffect *sound = sharedAlarmSound();
    return sound && sound->isPlaying();
}

void SharedAlarmSoundEffect::play(int loops, float volume)
{
    QSoundEffect *sound = sharedAlarmSound();
    if (!sound)
        return;
    // Set every time, since others share this effect.
    sound->setLoopCount(loops);
    sound->setVolume(qreal(volume));
    sound->play();
}
