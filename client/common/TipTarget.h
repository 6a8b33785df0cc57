#pragma once
// What the program's tip dialog offers to any thread: an object whose lifetime ends the
// registration, and a call that hands it a text to show on its own thread.
#include <QString>

class QObject;

class TipTarget
{
public:
    virtual ~TipTarget() = default;

    virtual QObject *TipObject() = 0;
    // Called on any thread, with the registry locked; delivers the text queued.
    virtual void EmitShowTip(const QString &text) = 0;
};
