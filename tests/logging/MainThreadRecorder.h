#pragma once

#include "WaitUntil.h"

#include <QList>
#include <QObject>
#include <QTest>
#include <QVariant>

// Records a signal's calls on the test's thread: the signal is delivered queued, so a worker
// thread never touches the record while the test reads it.
class MainThreadRecorder : public QObject
{
public:
    template <class Sender, class... Args>
    MainThreadRecorder(Sender *sender, void (Sender::*signal)(Args...))
    {
        connect(
            sender, signal, this, [this](Args... args) { calls.append(QVariantList{QVariant::fromValue(args)...}); },
            Qt::QueuedConnection);
    }
    int count() const { return calls.size(); }
    const QVariantList &first() const { return calls.first(); }
    // Until `n` calls have arrived (generous cap: the machine may be busy).
    TestWait::Outcome waitFor(int n = 1)
    {
        return TestWait::withEventLoopAndDeletes([&] { return calls.size() >= n; }, 60000);
    }

    QList<QVariantList> calls;
};
