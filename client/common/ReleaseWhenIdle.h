#pragma once

#include <QMetaObject>
#include <QObject>

#include <memory>

// Lets go of what `slot` holds once the event loop is back, if it still holds `held` then: a
// dialog is never destroyed inside its own answer. `slot` is a member of `owner`; when the
// owner goes first, the call is dropped with it.
template <typename T>
void releaseWhenIdle(QObject *owner, std::unique_ptr<T> &slot, const T *held)
{
    QMetaObject::invokeMethod(
        owner,
        [&slot, held] {
            if (slot.get() == held)
                slot.reset();
        },
        Qt::QueuedConnection);
}
