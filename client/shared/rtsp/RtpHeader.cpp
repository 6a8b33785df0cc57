#include "RtpHeader.h"

#include <QDebug>

namespace {
constexpr int kRtpVersion = 2;
constexpr int kH264PayloadType = 96;
constexpr int kFixedHeaderBytes = 12;
}

bool IsValidRtpHeader(const uint8_t *header)
{
    if (header && (header[0] >> 6) == kRtpVersion && (header[0] & 0x10) == 0
        && (header[1] & 0x7F) == kH264PayloadType)
        return true;
    qDebug().noquote() << "SSRC Check Failure";
    return false;
}

bool RtpPayloadRange(const uint8_t *datagram, int n, int *offset, int *length)
{
    if (!datagram || n < kFixedHeaderBytes)
        return false;
    // The contributing-source list follows the fixed header; a camera that mixes
    // sources would otherwise have its CSRC words read as media.
    const int start = kFixedHeaderBytes + 4 * (datagram[0] & 0x0F);
    int end = n;
    if (datagram[0] & 0x20) {
        // Padding: the last byte counts the padding bytes, itself included.
        const int pad = datagram[n - 1];
        if (pad < 1)
            return false;
        end -= pad;
    }
    if (end <= start)
        return false;
    *offset = start;
    *length = end - start;
    return true;
}
