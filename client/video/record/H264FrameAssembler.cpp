/*
 * Checks one RTP datagram at a time, cuts its payload into NAL units and gathers the slices in one
 * growing buffer that leaves as a finished access unit. A fragment start opens its slice through
 * beginNal directly, while single and aggregated units pass through nalUnit first. Two gates hold
 * output back: nothing is kept before an SPS, and no slice before the first one of a key picture.
 * Results live in buffers that the next Push clears, so the caller must use or copy them before
 * then.
 */
#include "H264FrameAssembler.h"

#include <QDebug>

#include <algorithm>

namespace {
constexpr int kHeaderBytes = 12;
constexpr int kStapA = 24;
constexpr int kFuA = 28;
constexpr int kIdr = 5;
constexpr int kSei = 6;
constexpr int kSps = 7;
constexpr int kPps = 8;
constexpr int kDelimiter = 9;
constexpr int kEndOfSequence = 10;
constexpr int kEndOfStream = 11;
}

H264FrameAssembler::H264FrameAssembler(int type) : payloadType(type)
{
    outputs.reserve(8);
}

// Forgetting the last parameter sets makes the next SPS and PPS go out again even when unchanged.
// The expected sequence number stays, since the stream itself goes on.
void H264FrameAssembler::Reset()
{
    synced = false;
    lastSps.clear();
    lastPps.clear();
    waitingForKey = true;
    boundary = false;
    fragmentOpen = false;
    dropAccessUnit();
}

// Unlike Reset this keeps the sync and the remembered parameter sets, so no new SPS is needed.
// Clearing the boundary keeps the rest of the current picture from passing as a start.
void H264FrameAssembler::WaitForKeyFrame()
{
    waitingForKey = true;
    boundary = false;
    fragmentOpen = false;
    dropAccessUnit();
}

void H264FrameAssembler::dropAccessUnit()
{
    accessUnit.clear();
    nalOpen = false;
    accessUnitKey = false;
    accessUnitVcl = false;
}

const std::vector<H264FrameAssembler::Unit> &H264FrameAssembler::Push(const uint8_t *d, int n)
{
    units.clear();
    outputs.clear();
    if (!d || n <= kHeaderBytes)
        return units;
    if ((d[0] & 0xC0) != 0x80 || (d[1] & 0x7F) != payloadType)
        return units;

    // Payload without CSRC list, header extension and padding.
    int start = kHeaderBytes + 4 * (d[0] & 0x0F);
    if (d[0] & 0x10) {
        if (start + 4 > n)
            return units;
        // The extension's length field counts 32-bit words after its own 4 bytes: a value of 2
        // moves start from 12 to 24.
        start += 4 + 4 * ((d[start + 2] << 8) | d[start + 3]);
    }
    int end = n;
    if (d[0] & 0x20)
        end -= d[n - 1];
    if (start >= end || end > n)
        return units;

    const uint16_t sequence = static_cast<uint16_t>((d[2] << 8) | d[3]);
    const uint32_t ts = (uint32_t(d[4]) << 24) | (uint32_t(d[5]) << 16) | (uint32_t(d[6]) << 8) | d[7];
    const uint32_t source = (uint32_t(d[8]) << 24) | (uint32_t(d[9]) << 16) | (uint32_t(d[10]) << 8) | d[11];
    const bool marker = (d[1] & 0x80) != 0;

    // The very first datagram also comes through here, and with haveExpected false its sequence
    // number is not compared with anything.
    if (!haveSsrc || source != ssrc) {
        // A new stream: nothing of the old one may continue into it.
        haveSsrc = true;
        ssrc = source;
        haveExpected = false;
        Reset();
    }
    // `expected` holds the last number received, and the cast lets 65535 be followed by 0. A
    // repeated or late packet counts as a loss too. The datagram is still processed after the
    // Reset, so an SPS in it syncs at once.
    if (synced && haveExpected && sequence != static_cast<uint16_t>(expected + 1)) {
        qDebug().noquote() << "Reruvere-VID: MP4 record lost video packet, expected"
                           << static_cast<uint16_t>(expected + 1) << "got" << sequence;
        Reset();
    }
    expected = sequence;
    haveExpected = true;
    timestamp = ts;

    const uint8_t *p = d + start;
    const int length = end - start;
    const int type = p[0] & 0x1F;
    if (type == kFuA) {
        if (length >= 2) {
            const uint8_t fu = p[1];
            if (fu & 0x80) {
                fragmentOpen = false;
                // The NAL header is rebuilt from the top three bits of the first byte and the type
                // in the second: 0x7C 0x85 gives 0x65, an IDR slice.
                const uint8_t header = static_cast<uint8_t>((p[0] & 0xE0) | (fu & 0x1F));
                const int nalType = fu & 0x1F;
                if (nalType >= 1 && nalType <= kIdr && synced) {
                    beginNal(header, p + 2, length - 2);
                    // beginNal may have refused the slice or reset everything; nalOpen tells, and
                    // later fragments are then ignored. A fragment with both start and end bits
                    // needs no continuation.
                    fragmentOpen = nalOpen && !(fu & 0x40);
                }
                // A fragmented parameter set or SEI is not kept.
            } else if (fragmentOpen && nalOpen) {
                if (!append(p + 2, length - 2))
                    Reset();
                else if (fu & 0x40)
                    fragmentOpen = false;
            }
        }
    } else if (type == kStapA) {
        int at = 1;
        while (at + 2 <= length) {
            const int size = (p[at] << 8) | p[at + 1];
            at += 2;
            // An empty unit must not reach nalUnit, which reads its first byte. Units already
            // taken from this packet stay.
            if (size < 1 || at + size > length) {
                qDebug().noquote() << "Reruvere-VID: MP4 record STAP-A unit size" << size << "beyond packet";
                break;
            }
            nalUnit(p + at, size);
            at += size;
        }
    } else if (type >= 1 && type <= 23) {
        nalUnit(p, length);
    }

    if (marker) {
        if (accessUnitVcl)
            finishAccessUnit();
        else
            dropAccessUnit();
        fragmentOpen = false;
        // The marker ends a picture, so the next slice may be the first of a key picture, but only
        // if an SPS has been seen.
        boundary = synced;
    }
    return units;
}

void H264FrameAssembler::nalUnit(const uint8_t *nal, int length)
{
    const int type = nal[0] & 0x1F;
    if (accessUnitVcl && timestamp != accessUnitTimestamp)
        finishAccessUnit();  // a camera that leaves the marker bit off
    // A delimiter begins the next picture and the end of a sequence closes this one. A
    // parameter set or SEI after the slices only may begin the next one: the next slice
    // decides, as some cameras repeat the parameter sets before every slice of a picture.
    if (type == kDelimiter || type == kEndOfSequence || type == kEndOfStream) {
        if (accessUnitVcl)
            finishAccessUnit();
        boundary = synced;
        return;
    }
    if (type == kSps) {
        synced = true;
        // With no slice open, a parameter set can only stand before a picture. Between slices it
        // proves nothing, so the flag keeps its value.
        boundary = boundary || !accessUnitVcl;
        handOutParameterSet(Sps, lastSps, nal, length);
        return;
    }
    if (!synced)
        return;
    if (type == kPps) {
        boundary = boundary || !accessUnitVcl;
        handOutParameterSet(Pps, lastPps, nal, length);
        return;
    }
    if (type == kSei || type > kIdr)
        return;  // SEI and the like never reach the file
    beginNal(nal[0], nal + 1, length - 1);
}

// Opens a slice in the access unit, first finishing the previous picture if this slice belongs to
// another. The header comes apart from the rest because a fragmented unit does not carry it in one
// piece.
void H264FrameAssembler::beginNal(uint8_t header, const uint8_t *rest, int restLength)
{
    const int type = header & 0x1F;
    const H264SliceHeader slice = H264SliceHeader::Parse(header, rest, restLength);
    if (accessUnitVcl && (timestamp != accessUnitTimestamp || slice.BeginsPictureAfter(lastSlice)))
        finishAccessUnit();
    if (waitingForKey) {
        // Only from the first slice of a key picture on.
        if (type != kIdr || !boundary || !slice.firstMbZero) {
            // Joining in the middle of a key picture, a slice that does not start at macroblock 0
            // is refused, and so are those after it until a marker, delimiter or parameter set
            // marks a boundary again.
            boundary = false;
            return;
        }
        waitingForKey = false;
    }
    closeNal();
    if (accessUnit.empty())
        accessUnitTimestamp = timestamp;
    nalStart = accessUnit.size();
    // The length is unknown while fragments arrive, so four zero bytes hold its place until
    // closeNal fills them in.
    const uint8_t lengthField[4] = {0, 0, 0, 0};
    accessUnit.insert(accessUnit.end(), lengthField, lengthField + 4);
    nalOpen = true;
    accessUnitVcl = true;
    lastSlice = slice;
    if (type == kIdr)
        accessUnitKey = true;
    if (!append(&header, 1) || (restLength > 0 && !append(rest, restLength)))
        Reset();
}

// Takes the whole piece or nothing. On false the callers Reset, because a slice with a gap must
// not be handed out.
bool H264FrameAssembler::append(const uint8_t *data, int length)
{
    if (length < 0 || accessUnit.size() + static_cast<size_t>(length) > static_cast<size_t>(kMaxAccessUnit)) {
        qDebug().noquote() << "Reruvere-VID: MP4 record access unit beyond" << kMaxAccessUnit << "bytes dropped";
        return false;
    }
    accessUnit.insert(accessUnit.end(), data, data + length);
    return true;
}

void H264FrameAssembler::closeNal()
{
    if (!nalOpen)
        return;
    // The length field does not count itself: a unit starting at 0 in a buffer of 1004 bytes gets
    // 1000, stored as 00 00 03 E8.
    const size_t size = accessUnit.size() - nalStart - 4;
    accessUnit[nalStart] = static_cast<uint8_t>(size >> 24);
    accessUnit[nalStart + 1] = static_cast<uint8_t>(size >> 16);
    accessUnit[nalStart + 2] = static_cast<uint8_t>(size >> 8);
    accessUnit[nalStart + 3] = static_cast<uint8_t>(size);
    nalOpen = false;
}

void H264FrameAssembler::handOut(Kind kind, std::vector<uint8_t> bytes, uint32_t ts)
{
    outputs.push_back(std::move(bytes));
    const std::vector<uint8_t> &b = outputs.back();
    units.push_back(Unit{kind, b.data(), static_cast<int>(b.size()), ts});
}

void H264FrameAssembler::handOutParameterSet(Kind kind, std::vector<uint8_t> &last, const uint8_t *nal, int length)
{
    // A camera repeating them before every slice would fill the recorder's queue.
    if (last.size() == static_cast<size_t>(length) && std::equal(last.begin(), last.end(), nal))
        return;
    last.assign(nal, nal + length);
    handOut(kind, last, timestamp);
}

void H264FrameAssembler::finishAccessUnit()
{
    // The last slice still has a zero length here, so it must be closed before the buffer is given
    // away.
    closeNal();
    const Kind kind = accessUnitKey ? KeyFrame : Other;
    std::vector<uint8_t> au;
    au.swap(accessUnit);
    handOut(kind, std::move(au), accessUnitTimestamp);
    dropAccessUnit();
}
