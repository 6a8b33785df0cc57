#include "MtRecvPauseGuard.h"

#include "Dialog.h"

MtRecvPauseGuard::MtRecvPauseGuard(Dialog *mainWindow)
    : m_mainWindow(mainWindow)
{
    if (m_mainWindow)
        m_mainWindow->enableAllMeasurementReception(false);
}

MtRecvPauseGuard::~MtRecvPauseGuard()
{
    if (m_mainWindow)
        m_mainWindow->enableAllMeasurementReception(true);
}
