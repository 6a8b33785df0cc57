#include "RawEthernetTiming.h"

RawEthernetTiming &RawEthernetTiming::get()
{
    static RawEthernetTiming timing;
    return timing;
}
