#pragma once
// The screenshot tools' wait before a grab: the window exposed, then painted at once, so the
// grab that follows on the same X connection sees the finished picture.
#include <QString>
#include <QTest>
#include <QWidget>

#include <cstdio>

namespace TestWait {

// False, with a FAILED line naming the shot, when the window is not exposed within 10 s.
inline bool exposedAndPainted(QWidget *w, const QString &shot)
{
    if (!QTest::qWaitForWindowExposed(w, 10000)) {
        std::printf("FAILED %s: the window not exposed within 10 s\n", qPrintable(shot));
        return false;
    }
    w->repaint();
    return true;
}

} // namespace TestWait
