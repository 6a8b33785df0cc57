/*
 * Fills one device record from either of two sources: a binary search reply or a
 * semicolon-separated status text. The binary path checks the total length once, then reads fixed
 * offsets in the body, and takes a longer extension only if its tag and size both fit. The text
 * path walks the parts in order and stops at the first one that does not match.
 */
#include "DeviceSearchInfo.h"

#include "DeviceTexts.h"
#include "LocalCodePage.h"

#include <QDebug>
#include <QStringList>

#include <cstdio>
#include <cstring>

namespace {

// Text of a field: up to its first NUL, at most `size` bytes.
QByteArray fieldBytes(const uint8_t *p, int size)
{
    // A field that fills its whole width has no NUL; the size limit then ends the text, so the
    // neighbouring field is not drawn in.
    const void *nul = std::memchr(p, 0, size_t(size));
    return QByteArray(reinterpret_cast<const char *>(p), nul ? int(static_cast<const uint8_t *>(nul) - p) : size);
}

uint16_t u16At(const uint8_t *p) { return uint16_t(p[0] | (p[1] << 8)); }

} // namespace

bool DeviceSearchInfo::FromSearchReply(const char *reply, int length)
{
    // The minimum is 12 + 136 = 148 bytes. The base fields end at body offset 124, so this one
    // check covers them all, and it runs before anything is written.
    if (!reply || length < kHeaderSize + kHeadSize)
        return false;
    const uint8_t *body = reinterpret_cast<const uint8_t *>(reply) + kHeaderSize;
    const int bodyLength = length - kHeaderSize;

    std::memcpy(head, body, kHeadSize);
    // Byte 31 of the name field always ends the name.
    strDeviceName = LocalCodePage::toUnicode(fieldBytes(body, 31));

    // QByteArray adds a terminating NUL, so sscanf stops within the copy even when all 8 status
    // bytes are used.
    const QByteArray status = fieldBytes(body + 32, 8);
    // A number that cannot be parsed stays -1: "3-1" gives 3 and 1, "3" gives 3 and -1, and an
    // empty field leaves both at -1.
    int first = -1, second = -1;
    std::sscanf(status.constData(), "%d-%d", &first, &second);
    totalUser = first;
    curOnlineUser = second;
    qDebug().noquote().nospace() << "Reruvere-VID: ConnectStatus " << QString::fromLatin1(status);

    buildTime = QString::fromUtf8(fieldBytes(body + 56, 32));
    versionInfo = QString::fromUtf8(fieldBytes(body + 40, 16)) + QLatin1Char('-') + buildTime;

    strMac = BytesToString(body + 100, 6, false, '-');
    u16OnvifPort = u16At(body + 120);
    strIp = QString::asprintf("%d.%d.%d.%d", body[88], body[89], body[90], body[91]);
    // A reported port of 0 is replaced by 80 in the address only; u16OnvifPort itself keeps the 0.
    strDeviceServiceAddr = QString::asprintf("http://%d.%d.%d.%d:%d/onvif/device_service", body[88], body[89],
                                             body[90], body[91], u16OnvifPort ? u16OnvifPort : 80);
    if (u16OnvifPort)
        qDebug().noquote().nospace() << "Reruvere-VID: " << strDeviceServiceAddr;

    u16Dhcp = u16At(body + 108);
    const uint16_t model = u16At(body + 110);
    // The name from the code is a first value that the extension below may replace. The flag set
    // here still follows the model code afterwards.
    strHardware = ModelNameFromCode(model, &_bNoCheckDevice);
    modelCode = model;
    u16RtspPort = u16At(body + 122);
    u16CmdPort = u16At(body + 106);

    // The tag lies within the guaranteed head, so it can be compared before the size is known. The
    // last extended field is the port at 208..209, which is why 210 bytes are required.
    if (std::memcmp(body + 116, "BVRQ", 4) == 0 && bodyLength >= kExtendedBody) {
        strHardware = QString::fromUtf8(fieldBytes(body + 128, 31));
        strDspVersion = QString::fromUtf8(fieldBytes(body + 160, 32));
        strSerial = QString::fromUtf8(fieldBytes(body + 192, 15));
        u16HttpPort = u16At(body + 208);
    }
    return true;
}

bool DeviceSearchInfo::FromStatusText(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(';'));
    if (parts.isEmpty() || !parts[0].contains(QLatin1String("Device: ")))
        return false;
    strHardware = QString(parts[0]).remove(QLatin1String("Device: "));

    static const QLatin1String status(" Connect Status:");
    if (parts.size() < 2 || !parts[1].contains(status))
        return false;
    const QByteArray numbers = QString(parts[1]).remove(status).toUtf8();
    int first = 0, second = 0;
    // Unlike the binary reply, this path demands both numbers: "1-0" gives totalUser 1 and
    // curOnlineUser 0, while "1" fails and leaves both members as they were.
    if (std::sscanf(numbers.constData(), "%d-%d", &first, &second) != 2)
        return false;
    totalUser = first;
    curOnlineUser = second;

    if (parts.size() < 3 || !parts[2].contains(QLatin1String(" SysVer:")))
        return false;
    versionInfo = parts[2];
    if (parts.size() < 4 || !parts[3].contains(QLatin1String(" Build Time:")))
        return false;
    buildTime = parts[3];
    if (parts.size() < 5 || !parts[4].contains(QLatin1String(" Cmd_Port:")))
        return false;
    if (parts.size() < 6 || !parts[5].contains(QLatin1String(" Onvif:")))
        return false;
    strDeviceServiceAddr = QString(parts[5]).remove(QLatin1String(" Onvif:"));
    return true;
}
