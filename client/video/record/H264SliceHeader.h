#pragma once
// The start of an H.264 slice header, as far as it tells whether a slice begins a new
// picture (ITU-T H.264 7.4.1.2.4): first_mb_in_slice 0, another picture parameter set, IDR
// against non-IDR, a reference picture against a non-reference one. frame_num needs the
// sequence parameter set and is not compared. Slices of one picture that each follow
// repeated parameter sets (as rtph264pay's config-interval sends them) stay one picture.
#include <cstdint>

struct H264SliceHeader
{
    bool valid = false;         // enough bytes for the fields below
    bool firstMbZero = false;   // first_mb_in_slice == 0
    bool idr = false;           // nal_unit_type 5
    bool reference = false;     // nal_ref_idc != 0
    uint32_t ppsId = 0;

    // `header` is the NAL unit's first byte, `rest` what follows it (still escaped).
    static H264SliceHeader Parse(uint8_t header, const uint8_t *rest, int restLength);
    // Whether this slice begins a picture after `previous`, a slice of the open one.
    bool BeginsPictureAfter(const H264SliceHeader &previous) const;
};
