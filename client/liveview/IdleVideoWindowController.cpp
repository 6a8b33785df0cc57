/*
 * Hands the parent to QObject, which then owns this controller.
 */
#include "IdleVideoWindowController.h"

IdleVideoWindowController::IdleVideoWindowController(QObject *parent) : QObject(parent) {}
