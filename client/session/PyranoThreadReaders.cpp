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
