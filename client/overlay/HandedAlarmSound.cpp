/*
 * Plays the handed sound for one loop at volume 0.8, leaving a sound that is still playing alone.
 */
#include "HandedAlarmSound.h"

#include "AlarmSound.h"

#include <QDebug>
#include <QLatin1String>

#include <utility>

void HandedAlarmSound::play()
{
    if (!m_sound) {
        // exchange returns the old flag while setting it, so the line is logged once per object.
        if (!std::exchange(m_saidNone, true))
            qInfo().noquote() << QStringLiteral("Reruvere-VID: the %1 was handed no alarm sound").arg(QLatin1String(m_owner));
        return;
    }
    if (m_sound->isLoaded() && !m_sound->isPlaying())
        m_sound->play(1, 0.8f);
}
