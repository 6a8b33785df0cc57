#include "LoadableModule.h"

#include <QDebug>

#include <dlfcn.h>

void *LoadableModule::open(const char *envName, const QByteArray &defaultPath, const char *entry, const char *what)
{
    QByteArray path = qgetenv(envName);
    if (path.isEmpty())
        path = defaultPath;
    void *handle = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        qWarning().noquote() << "Reruvere-VID:" << what << "not loaded:" << dlerror();
        return nullptr;
    }
    void *symbol = dlsym(handle, entry);
    if (!symbol)
        qWarning().noquote() << "Reruvere-VID:" << what << "not loaded:" << path << "has no" << entry;
    return symbol;
}
