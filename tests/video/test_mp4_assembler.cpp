// The MP4 recorder's H.264 assembler as a table: which datagrams become parameter sets
// and MP4 samples (length-prefixed NAL units), and where recording starts and resumes.
#include "H264FrameAssembler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// One RTP datagram before it is serialized. The defaults make a valid packet of one stream, and
// they share one timestamp, so in most cases only the marker or the slices themselves can end a
// picture.
struct Packet
{
    Bytes payload;
    bool marker = false;
    uint16_t seq = 0;      // 0: previous + 1
    uint32_t ssrc = 0x11111111;
    int pt = 96;
    uint32_t ts = 9000;
    // First RTP header byte: version 2, with no padding, extension or contributing sources, so the
    // header is exactly 12 bytes.
    uint8_t first = 0x80;
};

// Writes the 12 header bytes in network order, then the payload. The sequence number comes from
// the caller; p.seq is not read here, because its 0 has to be resolved against the previous packet
// first.
Bytes datagram(const Packet &p, uint16_t seq)
{
    Bytes d = {p.first, static_cast<uint8_t>((p.marker ? 0x80 : 0) | p.pt), static_cast<uint8_t>(seq >> 8),
               static_cast<uint8_t>(seq), static_cast<uint8_t>(p.ts >> 24), static_cast<uint8_t>(p.ts >> 16),
               static_cast<uint8_t>(p.ts >> 8), static_cast<uint8_t>(p.ts), static_cast<uint8_t>(p.ssrc >> 24),
               static_cast<uint8_t>(p.ssrc >> 16), static_cast<uint8_t>(p.ssrc >> 8), static_cast<uint8_t>(p.ssrc)};
    d.insert(d.end(), p.payload.begin(), p.payload.end());
    return d;
}

// In the first byte of each unit the low five bits are the NAL type: 0x67 & 0x1F = 7 for the SPS,
// 0x65 & 0x1F = 5 for a key slice.
const Bytes kSps = {0x67, 0x64, 0x00, 0x1F, 0xAC};
const Bytes kPps = {0x68, 0xEE, 0x3C};
const Bytes kSei = {0x06, 0x05, 0x01, 0x80};
// The byte after the header starts with first_mb_in_slice in Exp-Golomb code. A set top bit, as in
// 0x88, means 0, so this slice begins a picture; the 0x00 in kIdr2 means a later macroblock.
const Bytes kIdr = {0x65, 0x88, 0x84};
const Bytes kIdr2 = {0x65, 0x00, 0x42};  // second slice of the same picture
const Bytes kP = {0x41, 0x9A, 0x01};
const Bytes kP2 = {0x41, 0x00, 0x42};  // second slice of the same picture
const Bytes kAud = {0x09, 0xF0};
const Bytes kEndOfSequence = {0x0A};

Packet nal(const Bytes &n, bool marker = false) { return Packet{n, marker}; }

// One FU-A fragment. Only the header byte of n is used, split over two bytes; the data comes from
// body. For 0x65 a start fragment begins 0x7C 0x85 and an end fragment 0x7C 0x45, from which the
// receiver rebuilds 0x65.
Packet fu(const Bytes &n, bool start, bool end, bool marker, const Bytes &body)
{
    Bytes p = {static_cast<uint8_t>((n[0] & 0xE0) | 28),
               static_cast<uint8_t>((start ? 0x80 : 0) | (end ? 0x40 : 0) | (n[0] & 0x1F))};
    p.insert(p.end(), body.begin(), body.end());
    return Packet{p, marker};
}

// A STAP-A aggregation packet: one type byte, then each unit behind its 16-bit big-endian size.
// kSps and kPps together give 1 + 2 + 5 + 2 + 3 = 13 bytes.
Packet stap(std::initializer_list<Bytes> units, bool marker = false)
{
    Bytes p = {0x18};
    for (const Bytes &u : units) {
        p.push_back(static_cast<uint8_t>(u.size() >> 8));
        p.push_back(static_cast<uint8_t>(u.size()));
        p.insert(p.end(), u.begin(), u.end());
    }
    return Packet{p, marker};
}

// An MP4 sample of the given NAL units.
Bytes sample(std::initializer_list<Bytes> units)
{
    Bytes s;
    for (const Bytes &u : units) {
        const uint32_t n = static_cast<uint32_t>(u.size());
        // The four-byte big-endian length leaves itself out: kIdr becomes 00 00 00 03 65 88 84.
        s.insert(s.end(), {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)});
        s.insert(s.end(), u.begin(), u.end());
    }
    return s;
}

struct Out
{
    int kind;
    Bytes bytes;
    bool operator==(const Out &o) const { return kind == o.kind && bytes == o.bytes; }
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages. Only sizes
// are printed, so two outputs of equal length and different bytes look the same there.
void PrintTo(const Out &o, std::ostream *os)
{
    *os << "{kind " << o.kind << ", " << o.bytes.size() << " bytes}";
}

struct Case
{
    // Becomes part of the test's name, so it must be unique in the table and hold only letters and
    // digits.
    std::string name;
    std::vector<Packet> packets;
    std::vector<Out> expected;
};

using K = H264FrameAssembler;

std::vector<Case> cases()
{
    const Out sps{K::Sps, kSps}, pps{K::Pps, kPps}, key{K::KeyFrame, sample({kIdr})};
    std::vector<Case> c;
    c.push_back({"StartsAtFirstSpsAndKeyFrame",
                 {nal(kP, true), nal(kIdr, true), nal(kSps), nal(kPps), nal(kP, true), nal(kIdr, true),
                  nal(kP, true)},
                 {sps, pps, key, {K::Other, sample({kP})}}});
    c.push_back({"KeyFrameMustBeginAtFrameBoundary",
                 {nal(kSps), nal(kPps), nal(kP), nal(kIdr, true), nal(kIdr, true)},
                 {sps, pps, key}});
    // The jump from sequence number 1002 to 100 is the loss. The intact P and key frames after it
    // yield nothing until the next SPS, and the parameter sets are then handed out again although
    // their bytes are unchanged.
    c.push_back({"LostPacketResumesAtNextSpsAndKeyFrame",
                 {nal(kSps), nal(kPps), nal(kIdr, true), Packet{kP, true, 100}, nal(kP, true), nal(kIdr, true),
                  nal(kSps), nal(kPps), nal(kIdr, true)},
                 {sps, pps, key, sps, pps, key}});
    c.push_back({"SeiNeverStoredAndDoesNotBreakAssembly",
                 {nal(kSps), nal(kPps), nal(kSei), nal(kIdr), nal(kSei), nal(kIdr2, true)},
                 {sps, pps, {K::KeyFrame, sample({kIdr, kIdr2})}}});
    // Sequence numbers run on without a gap here, so the changed SSRC alone causes the restart.
    c.push_back({"NewSsrcRestartsFromItsSps",
                 {nal(kSps), nal(kPps), nal(kIdr, true), Packet{kP, true, 0, 0x2222}, Packet{kIdr, true, 0, 0x2222},
                  Packet{kSps, false, 0, 0x2222}, Packet{kPps, false, 0, 0x2222}, Packet{kIdr, true, 0, 0x2222}},
                 {sps, pps, key, sps, pps, key}});
    c.push_back({"TwoSlicesMakeOneSampleOfTwoNalUnits",
                 {nal(kSps), nal(kPps), nal(kIdr), nal(kIdr2, true), nal(kP), nal(kP2, true)},
                 {sps, pps, {K::KeyFrame, sample({kIdr, kIdr2})}, {K::Other, sample({kP, kP2})}}});
    c.push_back({"FragmentsAreJoinedWithRebuiltHeader",
                 {nal(kSps), nal(kPps), fu(kIdr, true, false, false, {0x88, 2}), fu(kIdr, false, false, false, {3}),
                  fu(kIdr, false, true, true, {4, 5})},
                 {sps, pps, {K::KeyFrame, sample({{0x65, 0x88, 2, 3, 4, 5}})}}});
    // The end fragment is rebuilt as a new Packet to give it sequence number 50 after 1002.
    // Neither the half picture nor the complete P frame behind it may come out.
    c.push_back({"LostFragmentDropsThePicture",
                 {nal(kSps), nal(kPps), fu(kIdr, true, false, false, {1, 2}), Packet{fu(kIdr, false, true, true, {4}).payload, true, 50},
                  nal(kP, true)},
                 {sps, pps}});
    c.push_back({"AggregationPacketIsUnpacked",
                 {stap({kSps, kPps}), stap({kSei, kIdr}, true)},
                 {sps, pps, key}});
    c.push_back({"OtherPayloadTypesAndShortOrWrongVersionDatagramsIgnored",
                 {Packet{kSps, false, 0, 0x11111111, 97}, Packet{Bytes{}, true},
                  Packet{kSps, false, 0, 0x11111111, 96, 9000, 0x40}, Packet{kIdr, true, 0, 0x11111111, 8},
                  nal(kSps), nal(kPps), nal(kIdr, true)},
                 {sps, pps, key}});
    // How a picture ends: H.264's access unit rules, with the RTP marker and timestamp.
    const Out other{K::Other, sample({kP})};
    // Repeated parameter sets are neither handed out again nor taken as the end of the picture,
    // because the slice after them is not a first slice.
    c.push_back({"SlicesEachAfterRepeatedParameterSetsStayOnePicture",
                 {nal(kSps), nal(kPps), nal(kIdr), nal(kSps), nal(kPps), nal(kIdr2), nal(kSps), nal(kPps),
                  nal(kIdr2, true), nal(kP, true)},
                 {sps, pps, {K::KeyFrame, sample({kIdr, kIdr2, kIdr2})}, other}});
    c.push_back({"AggregatedParameterSetsPerSliceStayOnePicture",
                 {stap({kSps, kPps, kIdr}), stap({kSps, kPps, kSei, kIdr2}, true)},
                 {sps, pps, {K::KeyFrame, sample({kIdr, kIdr2})}}});
    c.push_back({"FragmentedSlicesAfterParameterSetsStayOnePicture",
                 {nal(kSps), nal(kPps), fu(kIdr, true, false, false, {0x88, 2}), fu(kIdr, false, true, false, {3}),
                  nal(kSps), nal(kPps), fu(kIdr, true, false, false, {0x01, 7}), fu(kIdr, false, true, true, {8})},
                 {sps, pps, {K::KeyFrame, sample({{0x65, 0x88, 2, 3}, {0x65, 0x01, 7, 8}})}}});
    // The same layout as with repeated sets inside a picture, but the slice after them is a first
    // slice, so two key frames come out.
    c.push_back({"ParameterSetsAfterAPictureWithoutMarkerBeginTheNext",
                 {nal(kSps), nal(kPps), nal(kIdr), nal(kSps), nal(kPps), nal(kIdr, true)},
                 {sps, pps, key, key}});
    // kP2 is not a first slice, yet it becomes a sample of its own since delimiters stand on both
    // sides of it.
    c.push_back({"DelimiterEndsThePictureWithoutMarker",
                 {nal(kAud), nal(kSps), nal(kPps), nal(kIdr), nal(kIdr2), nal(kAud), nal(kP2), nal(kAud), nal(kP, true)},
                 {sps, pps, {K::KeyFrame, sample({kIdr, kIdr2})}, {K::Other, sample({kP2})}, other}});
    c.push_back({"FirstSliceOfTheNextPictureEndsItWithoutMarker",
                 {nal(kSps), nal(kPps), nal(kIdr), nal(kIdr2), nal(kP), nal(kP2, true)},
                 {sps, pps, {K::KeyFrame, sample({kIdr, kIdr2})}, {K::Other, sample({kP, kP2})}}});
    // kP2 does not start at macroblock 0; the change from key to non-key slice is what separates
    // the pictures.
    c.push_back({"NonKeySliceAfterKeySlicesBeginsAPicture",
                 {nal(kSps), nal(kPps), nal(kIdr), nal(kP2, true)},
                 {sps, pps, key, {K::Other, sample({kP2})}}});
    // The SEI is the first packet with the new timestamp. It closes the key frame but is not
    // stored in the next sample.
    c.push_back({"MissingMarkerEndsAtTheNextTimestamp",
                 {nal(kSps), nal(kPps), Packet{kIdr, false, 0, 0x11111111, 96, 9000},
                  Packet{kIdr2, false, 0, 0x11111111, 96, 9000}, Packet{kSei, false, 0, 0x11111111, 96, 12600},
                  Packet{kP, true, 0, 0x11111111, 96, 12600}},
                 {sps, pps, {K::KeyFrame, sample({kIdr, kIdr2})}, other}});
    c.push_back({"EndOfSequenceClosesThePicture",
                 {nal(kSps), nal(kPps), nal(kIdr), nal(kEndOfSequence), nal(kSps), nal(kPps), nal(kIdr, true)},
                 {sps, pps, key, key}});
    // The two kIdr2 slices, even with a marker on the second, yield no sample: the picture's first
    // slice is missing.
    c.push_back({"KeyFrameRecordedOnlyFromItsFirstSlice",
                 {nal(kSps), nal(kPps), nal(kIdr2), nal(kSps), nal(kPps), nal(kIdr2, true), nal(kSps), nal(kPps),
                  nal(kIdr, true)},
                 {sps, pps, key}});
    const Bytes otherSps = {0x67, 0x42, 0x00, 0x1E, 0xAC};
    // Only the SPS differs from the one handed out before, so the repeated PPS does not appear a
    // second time.
    c.push_back({"ChangedParameterSetIsHandedOut",
                 {nal(kSps), nal(kPps), nal(kIdr, true), nal(otherSps), nal(kPps), nal(kIdr, true)},
                 {sps, pps, key, {K::Sps, otherSps}, key}});
    return c;
}

class AssemblerTable : public ::testing::TestWithParam<Case> {};

TEST_P(AssemblerTable, Outputs)
{
    const Case &c = GetParam();
    H264FrameAssembler a;
    std::vector<Out> got;
    // The first packet without a number of its own gets 1000.
    uint16_t seq = 999;
    for (const Packet &p : c.packets) {
        seq = p.seq ? p.seq : static_cast<uint16_t>(seq + 1);
        const Bytes d = datagram(p, seq);
        // The bytes are copied into got before the next Push, so the comparison does not depend on
        // how long the assembler keeps them.
        for (const auto &u : a.Push(d.data(), static_cast<int>(d.size())))
            got.push_back({u.kind, Bytes(u.data, u.data + u.length)});
    }
    EXPECT_EQ(got, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Mp4Assembler, AssemblerTable, ::testing::ValuesIn(cases()),
                         [](const auto &info) { return info.param.name; });

TEST(Mp4Assembler, UnitsCarryTheirRtpTimestamp)
{
    H264FrameAssembler a;
    Packet s = nal(kSps), p = nal(kPps), i = nal(kIdr, true);
    // Only the key frame gets this timestamp; the parameter sets keep 9000, so ts[2] must come
    // from the key frame's own datagram.
    i.ts = 123456;
    uint16_t seq = 1;
    std::vector<uint32_t> ts;
    for (const Packet &q : {s, p, i}) {
        const Bytes d = datagram(q, seq++);
        for (const auto &u : a.Push(d.data(), static_cast<int>(d.size())))
            ts.push_back(u.timestamp);
    }
    ASSERT_EQ(ts.size(), 3u);
    EXPECT_EQ(ts[2], 123456u);
}

TEST(Mp4Assembler, AccessUnitsUpToFourMiBAreKeptBeyondAreDropped)
{
    for (const int total : {3 * 1024 * 1024, 5 * 1024 * 1024}) {
        H264FrameAssembler a;
        uint16_t seq = 1;
        // Returns the units by value, since a plain auto return type drops a reference; below only
        // their length is read.
        auto push = [&](const Packet &q) {
            const Bytes d = datagram(q, seq++);
            return a.Push(d.data(), static_cast<int>(d.size()));
        };
        push(nal(kSps));
        push(nal(kPps));
        const int chunk = 60000;
        Bytes body(chunk, 0x5A);
        Bytes first = body;
        first[0] = 0x88;  // first_mb_in_slice 0
        push(fu(kIdr, true, false, false, first));
        int sent = chunk;
        // Stays 0 when the last fragment yields no unit, which is how a dropped picture shows.
        size_t lastLength = 0;
        while (sent < total) {
            // Whole chunks are sent, so the data overshoots total: for 3 MiB (3,145,728) the 53rd
            // chunk is the last and sent ends at 3,180,000.
            const bool last = sent + chunk >= total;
            const auto &units = push(fu(kIdr, false, last, last, body));
            sent += chunk;
            if (last && !units.empty())
                lastLength = static_cast<size_t>(units.back().length);
        }
        // A kept sample holds the 4 length bytes, the 1 rebuilt NAL header byte and all the data:
        // 3,180,005 bytes for the 3 MiB run.
        if (total <= H264FrameAssembler::kMaxAccessUnit)
            EXPECT_EQ(lastLength, static_cast<size_t>(4 + 1 + sent)) << total;
        else
            EXPECT_EQ(lastLength, 0u) << total;
    }
}

} // namespace
