#pragma once

#include <QObject>

// Lives on the live view's deletion thread: each call of slot() removes the captured-picture
// day folders that are too old. Folder deletion can take long, so it never runs on the GUI
// thread.
class ObjectDeleteOldPic : public QObject
{
    Q_OBJECT
public slots:
    void slot();
};
