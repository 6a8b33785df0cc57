// The H.264 depacketiser rules as one table: datagrams in, exact ring bytes out.
#include "RtpHeader.h"
#include "RtpRingBuffer.h"
#include "RtpTestUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace {

// Table-driven tests that feed RTP datagrams to RtpRingBuffer and compare the bytes read back, one
// by one, with an expected H.264 Annex B stream. Each Case holds a list of Packets; the
// parameterised test turns them into datagrams with running sequence numbers, pushes them into a
// fresh ring, drains it once and then checks the captured log. The plain tests after it cover
// input the table cannot express, such as a null pointer or a length shorter than the data, and
// the header check on its own.
const Bytes SC = {0, 0, 0, 1};
const Bytes SPS = {0x67, 0x42, 0x80, 0x1E, 0x88, 0x8B};
const Bytes SPS2 = {0x67, 0x64, 0x00, 0x28};
const Bytes PPS = {0x68, 0xCE, 0x38, 0x80};
// Slices: the byte after the NAL header starts the slice header; a set top bit means
// first_mb_in_slice = 0 (the slice opens a picture).
const Bytes IDR_FIRST = {0x65, 0x88, 0x84, 0x21};
// The slice header starts with 0x40, bits 0100 0000. Read as an Exp-Golomb code, 010 gives
// first_mb_in_slice = 1, so this slice continues a picture and must not get parameter sets in
// front of it.
const Bytes IDR_LATER = {0x65, 0x40, 0x11, 0x22};
const Bytes P_SLICE = {0x41, 0x9A, 0x02};

struct Packet
{
    // The defaults describe an acceptable packet: payload type 96 and first byte 0x80, which is
    // version 2 with no padding, extension or CSRC entries. A table row therefore spells out only
    // the field it wants to break.
    Packet(bool m, Bytes p, int pt = 96, uint8_t b0 = 0x80, int step = 1)
        : marker(m), payload(std::move(p)), payloadType(pt), firstByte(b0), sequenceStep(step) {}
    bool marker;
    Bytes payload;
    int payloadType;
    uint8_t firstByte;
    int sequenceStep;  // 2 simulates one lost datagram
};

struct Case
{
    // A row with neither log substrings nor the quiet flag checks the bytes only; whatever is
    // logged then goes unnoticed.
    Case(std::string n, std::vector<Packet> p, Bytes e, std::vector<std::string> l = {}, bool q = false)
        : name(std::move(n)), packets(std::move(p)), expected(std::move(e)), logs(std::move(l)), quiet(q) {}
    std::string name;
    std::vector<Packet> packets;
    Bytes expected;
    std::vector<std::string> logs;  // substrings that must appear
    bool quiet;                     // no log line at all
};

// Builds an aggregate: header byte 0x18 (type 24), then each unit behind its 16-bit big-endian
// size. For P_SLICE alone that is 18 00 03 41 9A 02.
Bytes stapA(std::initializer_list<Bytes> units)
{
    Bytes out = {0x18};
    for (const Bytes &u : units) {
        out.push_back(static_cast<uint8_t>(u.size() >> 8));
        out.push_back(static_cast<uint8_t>(u.size() & 0xFF));
        out.insert(out.end(), u.begin(), u.end());
    }
    return out;
}

// SPS and PPS that arrive without the marker are held back and come out in front of an IDR slice
// that opens a picture, so rows that send them expect them there and not at their place of
// arrival. With the marker an SPS is written like other units and is not stored.
std::vector<Case> cases()
{
    // These two sit on either side of the size limit for a stored SPS: 1 + 1022 = 1023 bytes is
    // kept, 1 + 1023 = 1024 bytes is ignored and leaves the earlier SPS in force.
    const Bytes sps1023 = cat({{0x67}, repeat(0xAB, 1022)});
    const Bytes sps1024 = cat({{0x67}, repeat(0xCD, 1023)});
    // In FU-A rows the NAL header is rebuilt from the top three bits of the first byte and the low
    // five of the second: 7C 85 gives 0x60 | 0x05 = 0x65, and FC 81 gives 0xE1. In the second byte
    // 0x80 marks the start and 0x40 the end, so C5 has both set and writes nothing. Missing
    // parameter sets still leave their start codes, hence three in a row before a lone IDR.
    return {
        {"twelve_byte_datagram_ignored_silently", {{true, {}}}, {}, {}, true},
        {"thirteen_bytes_marker_type1_writes_start_code_and_byte", {{true, {0x41}}}, cat({SC, {0x41}})},
        {"version_1_rejected", {{true, P_SLICE, 96, 0x40}}, {}, {"SSRC Check Failure", "Error: RTP Packet Head\n"}},
        {"payload_type_97_rejected", {{true, P_SLICE, 97}}, {}, {"SSRC Check Failure", "Error: RTP Packet Head\n"}},
        {"extension_bit_rejected", {{true, P_SLICE, 96, 0x90}}, {}, {"SSRC Check Failure", "Error: RTP Packet Head\n"}},
        {"sps_pps_then_fua_idr_start_middle_end",
         {{false, SPS}, {false, PPS}, {false, {0x7C, 0x85, 0x88, 0x01}}, {false, {0x7C, 0x05, 0x02, 0x03}},
          {true, {0x7C, 0x45, 0x04}}},
         cat({SC, SPS, SC, PPS, SC, {0x65, 0x88, 0x01, 0x02, 0x03, 0x04}})},
        {"fua_start_7c_85_rebuilds_0x65_after_stored_sets",
         {{false, SPS}, {false, PPS}, {false, {0x7C, 0x85, 0x88, 0xAA, 0xBB}}},
         cat({SC, SPS, SC, PPS, SC, {0x65, 0x88, 0xAA, 0xBB}})},
        {"fua_header_keeps_f_and_nri_of_indicator", {{false, {0xFC, 0x81, 0x9A}}, {true, {0x7C, 0x41, 0x07}}},
         cat({SC, {0xE1, 0x9A, 0x07}})},
        {"second_sps_of_other_length_replaces_first",
         {{false, SPS}, {false, SPS2}, {false, PPS}, {true, IDR_FIRST}}, cat({SC, SPS2, SC, PPS, SC, IDR_FIRST})},
        {"sps_of_1023_bytes_stored", {{false, sps1023}, {false, PPS}, {true, IDR_FIRST}},
         cat({SC, sps1023, SC, PPS, SC, IDR_FIRST})},
        {"sps_of_1024_bytes_ignored", {{false, SPS}, {false, sps1024}, {false, PPS}, {true, IDR_FIRST}},
         cat({SC, SPS, SC, PPS, SC, IDR_FIRST})},
        {"idr_before_any_sets_gets_three_start_codes", {{true, IDR_FIRST}}, cat({SC, SC, SC, IDR_FIRST})},
        {"sps_with_marker_written_not_stored", {{true, SPS}, {true, IDR_FIRST}}, cat({SC, SPS, SC, SC, SC, IDR_FIRST})},
        {"type1_without_marker_is_kept_as_slice_of_multi_slice_picture", {{false, P_SLICE}, {true, P_SLICE}},
         cat({SC, P_SLICE, SC, P_SLICE})},
        {"sei_and_delimiter_without_marker_kept", {{false, {0x06, 0x05, 0x01}}, {false, {0x09, 0xF0}}},
         cat({SC, {0x06, 0x05, 0x01}, SC, {0x09, 0xF0}})},
        {"multi_slice_idr_gets_sets_before_first_slice_only",
         {{false, SPS}, {false, PPS}, {false, IDR_FIRST}, {true, IDR_LATER}},
         cat({SC, SPS, SC, PPS, SC, IDR_FIRST, SC, IDR_LATER})},
        {"fua_idr_slice_not_opening_picture_gets_no_sets",
         {{false, SPS}, {false, PPS}, {false, {0x7C, 0x85, 0x40, 0x01}}, {true, {0x7C, 0x45, 0x02}}},
         cat({SC, {0x65, 0x40, 0x01, 0x02}})},
        {"fua_end_without_marker_is_kept", {{false, {0x7C, 0x81, 0x9A}}, {false, {0x7C, 0x41, 0x05}}},
         cat({SC, {0x61, 0x9A, 0x05}})},
        {"fua_start_and_end_bits_both_set_writes_nothing", {{true, {0x7C, 0xC5, 0x88}}, {false, {0x7C, 0xC1, 0x88}}},
         {}},
        {"fua_continuation_without_start_dropped", {{true, P_SLICE}, {false, {0x7C, 0x05, 0x01}}, {true, {0x7C, 0x45, 0x02}}},
         cat({SC, P_SLICE})},
        {"fua_cut_at_lost_datagram",
         {{false, {0x7C, 0x81, 0x9A, 0x01}}, {false, {0x7C, 0x01, 0x02}, 96, 0x80, 2}, {true, {0x7C, 0x41, 0x03}}},
         cat({SC, {0x61, 0x9A, 0x01}})},
        {"fua_interrupted_by_single_nal_not_glued", {{false, {0x7C, 0x81, 0x9A}}, {true, P_SLICE}, {true, {0x7C, 0x41, 0x03}}},
         cat({SC, {0x61, 0x9A}, SC, P_SLICE})},
        {"stap_a_sets_and_idr", {{true, stapA({SPS, PPS, IDR_FIRST})}}, cat({SC, SPS, SC, PPS, SC, IDR_FIRST})},
        {"stap_a_sets_then_fua_idr", {{false, stapA({SPS, PPS})}, {true, {0x7C, 0xC5, 0x88}}, {false, {0x7C, 0x85, 0x88}}},
         cat({SC, SPS, SC, PPS, SC, {0x65, 0x88}})},
        {"stap_a_sei_and_slice", {{true, stapA({{0x06, 0x05}, P_SLICE})}}, cat({SC, {0x06, 0x05}, SC, P_SLICE})},
        {"stap_a_unit_running_past_end_stops_there", {{true, cat({stapA({P_SLICE}), {0x00, 0x09, 0x41}})}},
         cat({SC, P_SLICE}), {"STAP-A unit size"}},
        {"annexb_payload_copied_unchanged", {{true, {0, 0, 0, 1, 0x41, 0x9A}}}, Bytes{0, 0, 0, 1, 0x41, 0x9A}},
        {"annexb_payload_of_four_bytes_dropped", {{true, {0, 0, 0, 1}}}, {}},
        {"type0_without_start_code_dropped", {{true, {0x00, 0x00, 0x01, 0x41, 0x9A}}}, {}},
        {"reserved_types_and_other_aggregates_dropped",
         {{true, {0x0D, 1}}, {true, {0x17, 1}}, {true, {0x19, 0, 1, 2}}, {true, {0x1A, 1}}, {true, {0x1B, 1}},
          {true, {0x1D, 0x81, 1}}, {true, {0x1E, 1}}, {true, {0x1F, 1}}},
         {}},
        {"csrc_entries_skipped", {{true, cat({{1, 2, 3, 4}, P_SLICE}), 96, 0x81}}, cat({SC, P_SLICE})},
        {"padding_removed", {{true, cat({P_SLICE, {0, 0, 3}}), 96, 0xA0}}, cat({SC, P_SLICE})},
        {"padding_count_beyond_packet_dropped", {{true, {0x41, 0x09}, 96, 0xA0}}, {}, {"padding"}},
    };
}

class Depacketiser : public ::testing::TestWithParam<Case>
{
};

TEST_P(Depacketiser, WritesExactBytes)
{
    const Case &c = GetParam();
    auto ring = std::make_unique<RtpRingBuffer>();
    LogCapture log;
    uint16_t sequence = 1000;
    for (const Packet &p : c.packets) {
        // The step is added before sending, so the first packet carries 1001. A step of 2 goes
        // from 1001 to 1003, which the depacketiser sees as one lost datagram.
        sequence = static_cast<uint16_t>(sequence + p.sequenceStep);
        const Bytes d = rtp(p.marker, p.payloadType, sequence, p.payload, p.firstByte);
        ring->PushRtpPacket(d.data(), static_cast<int>(d.size()));
    }
    // The buffer is as large as the ring, so a single Read takes out all that was written, and the
    // resize cuts it to the returned count.
    Bytes out(RtpRingBuffer::kRingSize);
    out.resize(static_cast<size_t>(ring->Read(out.data(), static_cast<int>(out.size()))));
    EXPECT_EQ(out, c.expected);
    for (const std::string &l : c.logs)
        EXPECT_TRUE(log.contains(QString::fromStdString(l))) << "missing log line: " << l;
    if (c.quiet) {
        EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('|').toStdString();
    }
}

// The row name becomes part of the test name, so it must be unique and made of letters, digits and
// underscores. These runs are registered as Table/Depacketiser, apart from the plain Depacketiser
// tests below.
INSTANTIATE_TEST_SUITE_P(Table, Depacketiser, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case> &info) { return info.param.name; });

TEST(Depacketiser, DatagramLargerThanRingIgnored)
{
    auto ring = std::make_unique<RtpRingBuffer>();
    Bytes d = rtp(true, 96, 1, cat({{0x41}, repeat(0x11, RtpRingBuffer::kRingSize)}));
    ring->PushRtpPacket(d.data(), static_cast<int>(d.size()));
    EXPECT_EQ(ring->BufferedBytes(), 0);
}

// The datagram really has 13 bytes, but the length passed is 12, a bare header. The given length
// decides, so the payload byte lying behind it must not be used.
TEST(Depacketiser, NullAndShortInputIgnored)
{
    RtpRingBuffer ring;
    ring.PushRtpPacket(nullptr, 100);
    const Bytes d = rtp(true, 96, 1, {0x41});
    ring.PushRtpPacket(d.data(), 12);
    EXPECT_EQ(ring.BufferedBytes(), 0);
}

TEST(RtpHeaderRule, VersionExtensionAndPayloadTypeOnly)
{
    struct Row { uint8_t b0, b1; bool valid; };
    const Row rows[] = {
        {0x80, 0x60, true},  {0x80, 0xE0, true},   // marker does not matter
        {0xAF, 0x60, true},                        // padding and CSRC count not examined
        {0x40, 0x60, false}, {0xC0, 0x60, false}, {0x00, 0x60, false},
        {0x90, 0x60, false}, {0x80, 0x61, false}, {0x80, 0x08, false},
    };
    for (const Row &r : rows) {
        // Only two bytes exist here, so the rule has to decide from these alone; reading further
        // would run past the array.
        const uint8_t h[2] = {r.b0, r.b1};
        // A new capture for each row keeps the message of an earlier rejected row from satisfying
        // or spoiling this one.
        LogCapture log;
        EXPECT_EQ(IsValidRtpHeader(h), r.valid) << int(r.b0) << " " << int(r.b1);
        EXPECT_EQ(log.contains("SSRC Check Failure"), !r.valid);
    }
    LogCapture log;
    EXPECT_FALSE(IsValidRtpHeader(nullptr));
    EXPECT_TRUE(log.contains("SSRC Check Failure"));
}

} // namespace
