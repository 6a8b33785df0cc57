#include "PlaceholderMainWindow.h"

#include "AppHelpers.h"
#include "AppPaths.h"
#include "DeviceListFile.h"
#include "SecretProtector.h"

namespace {
QString configPath()
{
    return AppPaths::filePath(QStringLiteral("config"));
}
} // namespace

PlaceholderMainWindow::PlaceholderMainWindow(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Moravel"));
    resize(1024, 700);
    DeviceListFile::load(configPath(), m_devices, SecretProtector());
}

PlaceholderMainWindow::~PlaceholderMainWindow()
{
    DeviceListFile::save(configPath(), m_devices, SecretProtector());
}

void PlaceholderMainWindow::closeAllVideoAndRememberHistory(bool clearHistory)
{
    logApp(QStringLiteral("CloseAlllVideo_AndRememberHistory %1").arg(clearHistory ? "true" : "false"));
}

void PlaceholderMainWindow::closeOtherThread()
{
    logApp(QStringLiteral("CloseOtherThread"));
}

void PlaceholderMainWindow::slot_playHistoryDevice()
{
    logApp(QStringLiteral("slot_playHistoryDevice"));
}
