#include "RawSearchFrame.h"

#include "DeviceSearchInfo.h"
#include "SearchDatagram.h"

#include <climits>

namespace {

QByteArray ethernetHeader(const uint8_t destination[6], const uint8_t source[6])
{
    QByteArray header;
    header.append(reinterpret_cast<const char *>(destination), 6);
    header.append(reinterpret_cast<const char *>(source), 6);
    header.append(char(0x88));
    header.append(char(0x77));
    return header;
}

} // namespace

QByteArray RawSearchFrame::searchFrame(const uint8_t source[6])
{
    static const uint8_t broadcast[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    return ethernetHeader(broadcast, source) + SearchDatagram::searchRequest();
}

QByteArray RawSearchFrame::setNetworkDatagram(const uint8_t mac[6], const uint8_t setting[kNetworkSettingSize])
{
    QByteArray body(reinterpret_cast<const char *>(mac), 6);
    body.append(reinterpret_cast<const char *>(setting), kNetworkSettingSize);
    return SearchDatagram::build(SearchDatagram::SetNetwork, body);
}

QByteArray RawSearchFrame::setNetworkFrame(const uint8_t source[6], const uint8_t mac[6],
                                           const uint8_t setting[kNetworkSettingSize])
{
    return ethernetHeader(mac, source) + setNetworkDatagram(mac, setting);
}

QByteArray RawSearchFrame::setNameDatagram(const uint8_t mac[6], const uint8_t name[kNameFieldSize])
{
    QByteArray body(reinterpret_cast<const char *>(mac), 6);
    body.append(reinterpret_cast<const char *>(name), kNameFieldSize);
    return SearchDatagram::build(SearchDatagram::SetName, body);
}

bool RawSearchFrame::parseAnswer(const uint8_t *frame, uint32_t capturedLength, DeviceSearchInfo &info)
{
    if (!frame || capturedLength < kSmallestAnswerFrame || capturedLength > uint32_t(INT_MAX))
        return false;
    if (frame[12] != 0x88 || frame[13] != 0x77)
        return false;
    return info.FromSearchReply(reinterpret_cast<const char *>(frame) + kEthernetHeaderSize,
                                int(capturedLength) - kEthernetHeaderSize);
}
