/*
 * Saves the variable's value and whether it was set, so an empty one is not restored as unset.
 */
#include "TempAppDir.h"

TempAppDir::TempAppDir()
    : m_previous(qgetenv("MORAVEL_APP_DIR"))
    , m_hadPrevious(qEnvironmentVariableIsSet("MORAVEL_APP_DIR"))
{
    qputenv("MORAVEL_APP_DIR", m_dir.path().toLocal8Bit());
}

TempAppDir::~TempAppDir()
{
    if (m_hadPrevious)
        qputenv("MORAVEL_APP_DIR", m_previous);
    else
        qunsetenv("MORAVEL_APP_DIR");
}
