#pragma once

#include <QObject>

// A bare object of the shell with no state of its own.
class ClcFPS : public QObject
{
    Q_OBJECT
public:
    explicit ClcFPS(QObject *parent = nullptr);
};
