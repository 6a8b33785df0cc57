/*
 * Passes the parent on; the panel pointer stays null until setPanel().
 */
#include "WCP_Control.h"

WCP_Control::WCP_Control(QObject *parent)
    : QObject(parent)
{
}
