#pragma once
// The vendor H.264 software decoder the camera clients expect (Hi264DecCreate,
// Hi264DecFrame, Hi264DecImageEnhance, Hi264DecDestroy), made on libavcodec with its
// parser. Input is an Annex-B byte stream in chunks of any size; pictures come out as
// planar YUV 4:2:0 with their plane pointers, size and strides.
#include <cstdint>

extern "C" {

// The attributes handed to Hi264DecCreate: eight 32-bit words on the vendor's 32-bit
// platform (the user-data word is a pointer).
struct Hi264DecAttributes
{
    uint32_t pictureFormat;  // 0 = YUV 4:2:0, the only format there is
    uint32_t streamInType;   // 0 = byte stream
    uint32_t picWidthInMb;   // the largest picture the caller plans for, in macroblocks
    uint32_t picHeightInMb;  // (a hint: larger pictures are decoded too)
    uint32_t bufferCount;    // reference buffers
    uint32_t workMode;       // 0x30 in every caller
    void *userData;
    uint32_t reserved;
};
#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(sizeof(Hi264DecAttributes) == 32, "eight 32-bit words");
#endif

// The decoded-frame record Hi264DecFrame fills. The planes belong to the decoder and stay
// valid until the next Hi264DecFrame or Hi264DecDestroy on the same instance.
struct Hi264DecPicture
{
    uint8_t *y;
    uint8_t *u;
    uint8_t *v;
    uint32_t width;
    uint32_t height;
    uint32_t lumaStride;
    uint32_t chromaStride;
};

typedef void *Hi264DecHandle;

// Results of Hi264DecFrame and Hi264DecImageEnhance.
enum {
    HI264DEC_OK = 0,            // a picture is in the record
    HI264DEC_NO_PICTURE = -1,   // called without input and no further picture is held
    HI264DEC_NEED_MORE = -2,    // the input was taken and gave no picture yet
    HI264DEC_BAD_ARGUMENT = -3, // null instance or record, or a record not from this instance
    HI264DEC_FAILURE = -4       // out of memory
};

// Flags of Hi264DecFrame: end of stream pushes out the pictures the parser and the
// decoder still hold back (the callers pass 0 while the stream goes on).
enum { HI264DEC_END_OF_STREAM = 1 };

// A decoder instance, or null when the attributes are unusable (null, a format other than
// 4:2:0) or memory is short.
Hi264DecHandle Hi264DecCreate(const Hi264DecAttributes *attributes);

// Takes `length` bytes of the stream (bytes may be null with length 0 to ask for a further
// picture of the input already given) and fills `picture` with the next picture in output
// order. 0 when a picture is ready; -2 when this input gave none; -1 when asked without
// input and none is held; other negative values on errors.
int32_t Hi264DecFrame(Hi264DecHandle handle, const uint8_t *bytes, uint32_t length, uint64_t timeStamp,
                      Hi264DecPicture *picture, uint32_t flags);

// Strengthens the contrast of the luma plane of the picture last returned, the same way for
// the same input; chroma is left alone. The record's luma pointer and stride then name the
// enhanced plane, which belongs to the instance like the others (the decoded plane stays as
// it was: later pictures may refer to it); a further call on the same record enhances that
// plane again. Strength 0 changes nothing.
int32_t Hi264DecImageEnhance(Hi264DecHandle handle, Hi264DecPicture *picture, uint32_t strength);

void Hi264DecDestroy(Hi264DecHandle handle);

} // extern "C"
