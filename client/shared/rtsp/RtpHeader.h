#pragma once
// The RTP header rule shared by every reader of the cameras' RTP video.
#include <cstdint>

// True for an RTP version 2 header without a header extension that carries H.264
// payload type 96. Reads only the first two bytes; a null pointer or any other header
// logs "SSRC Check Failure" and gives false.
bool IsValidRtpHeader(const uint8_t *header);

// Where the payload of an RTP datagram of n bytes lies once the CSRC list and any
// padding are taken off. False when the counts in the header do not fit the datagram.
bool RtpPayloadRange(const uint8_t *datagram, int n, int *offset, int *length);
