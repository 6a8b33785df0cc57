/*
 * Keeps the state a controller sets (polling flag, camera number per window, names, host and wall)
 * and appends a text line to a call list for each accepted change. Starting and stopping only
 * switch the flag; no thread or timer is involved.
 */
#include "PicturePreviewThread.h"

#include <QDebug>

PicturePreviewThread::PicturePreviewThread(QObject *parent)
    : QObject(parent)
{
}

void PicturePreviewThread::StartPolling()
{
    m_calls << QStringLiteral("StartPolling");
    m_running = true;
}

void PicturePreviewThread::StopPolling()
{
    m_calls << QStringLiteral("StopPolling");
    m_running = false;
}

void PicturePreviewThread::SetWndNo(int index, int cameraNo)
{
    // An index outside 0 to 255 changes neither the table nor the call list.
    if (index < 0 || index >= kWindowCount)
        return;
    m_windows[index] = cameraNo;
    m_calls << QStringLiteral("SetWndNo %1 %2").arg(index).arg(cameraNo);
    qDebug() << "Reruvere-VID: SetWndNo" << index << cameraNo;
}

void PicturePreviewThread::ClearWndNo()
{
    for (int &w : m_windows)
        w = 0;
    m_calls << QStringLiteral("ClearWndNo");
}

int PicturePreviewThread::WndNo(int index) const
{
    // 0 stands for both a cleared window and an index out of range, so callers cannot tell them
    // apart.
    return index >= 0 && index < kWindowCount ? m_windows[index] : 0;
}

void PicturePreviewThread::SetHostName(const QString &host)
{
    m_host = host;
    m_calls << QStringLiteral("SetHostName ") + host;
}

void PicturePreviewThread::SetConnectionName(const QString &name)
{
    m_connectionName = name;
    m_calls << QStringLiteral("SetConnectionName ") + name;
}

void PicturePreviewThread::SetTableName(const QString &name)
{
    m_tableName = name;
    m_calls << QStringLiteral("SetTableName ") + name;
}

void PicturePreviewThread::SetPagePicturePreview(WidgetIntelligentMonitoring_PicturePreview *wall)
{
    // Only the pointer is kept; this class never deletes the wall.
    m_wall = wall;
    m_calls << QStringLiteral("SetPagePicturePreview");
}
