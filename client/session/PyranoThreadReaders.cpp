// What the pages read of the session and the window decoder's picture enhancement they reach
// through it.

#include "PyranoThread.h"

#include "SessionDecoder.h"

bool PyranoThread::HasDecoder() const { return decoder() != nullptr; }

bool PyranoThread::IsRawStreamMode() const
{
    SessionDecoder *d = decoder();
    return d && d->IsRawStreamMode();
}

bool PyranoThread::IsUseEnhanceCoeff() const
{
    SessionDecoder *d = decoder();
    return d && d->IsUseEnhanceCoeff();
}

void PyranoThread::slot_setEnhanceCoeff(int coeff)
{
    if (SessionDecoder *d = decoder())
        d->SetEnhanceCoeff(coeff);
}

void PyranoThread::slot_setUseEnhanceCoeff(bool on)
{
    if (SessionDecoder *d = decoder())
        d->SetUseEnhanceCoeff(on);
}

void PyranoThread::setAllMeasurementValues(float emissivity, float reflTemp, float distance, float revise,
                                           float humidity, float rawFps, float transmittance)
{
    slot_OneClickSettingSetting(emissivity, reflTemp, distance, revise, humidity, rawFps, transmittance);
}

QByteArray PyranoThread::eventAreaRecord() const { return GetEventIni(); }
QByteArray PyranoThread::extendedEventAreaRecord() const { return GetEventIniPlus(); }

void PyranoThread::onEventAreaRecord(QObject *context, std::function<void()> react)
{
    connect(this, &PyranoThread::signal_queue_EventIni, context, std::move(react), Qt::QueuedConnection);
}

void PyranoThread::onExtendedEventAreaRecord(QObject *context, std::function<void()> react)
{
    connect(this, &PyranoThread::signal_queue_EventIniPlus, context, std::move(react), Qt::QueuedConnection);
}
