/*
 * Holds the one dialog factory of the process, created empty on the first call.
 */
#include "DlgItemFlagProInterface.h"

DlgItemFlagProFactory &dlgItemFlagProFactory()
{
    static DlgItemFlagProFactory factory;
    return factory;
}
