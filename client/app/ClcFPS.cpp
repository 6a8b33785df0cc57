/*
 * Passes the parent to QObject, which then owns the object.
 */
#include "ClcFPS.h"

ClcFPS::ClcFPS(QObject *parent)
    : QObject(parent)
{
}
