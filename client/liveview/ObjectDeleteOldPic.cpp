/*
 * Logs a line, then runs deleteOldPictureDirs() in the calling slot's thread.
 */
#include "ObjectDeleteOldPic.h"

#include "CaptureFileNames.h"

#include <QDebug>

void ObjectDeleteOldPic::slot()
{
    qDebug().noquote() << QStringLiteral("Reruvere-VID: ready delete old pic dir----------------------");
    deleteOldPictureDirs();
}
