/*
 * Registers the Qt resources once, however often it is called.
 */
#include "LibraryResources.h"

#include <QtGlobal>

static void initLibraryQrc() { Q_INIT_RESOURCE(library); }

void initLibraryResources()
{
    static const bool done = (initLibraryQrc(), true);
    (void)done;
}
