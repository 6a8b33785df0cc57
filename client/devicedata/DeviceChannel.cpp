#include "DeviceChannel.h"

void DeviceChannel::write(QDataStream &out) const
{
    out << streamUrl << secondText << displayName << thirdText;
}

void DeviceChannel::read(QDataStream &in, int version)
{
    in >> streamUrl >> secondText >> displayName;
    if (version > 4)
        in >> thirdText;
}
