#pragma once

#include <QObject>

// Lives on the GUI thread; its signal reaches the deletion worker queued across threads.
class DummyDeleteOldPic : public QObject
{
    Q_OBJECT
signals:
    void sig();
public slots:
    void emitsig() { emit sig(); }
};
