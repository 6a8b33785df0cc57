#pragma once

#include <cstddef>
#include <cstdint>

#include "DUZ_SDK_CHANNEL.h"

struct CHANNEL_CONTEXT;
struct GrayConverter;

// Which road a data message came by: the command link and data links (ChannelDispatch)
// or the measurement stream (ProcessThread). The two differ in small ways.
enum class DataRoad { Dispatch, Process };

void HandleMtParam(CHANNEL_CONTEXT *ch, const uint8_t *msg, size_t len);
void HandleRealTime(CHANNEL_CONTEXT *ch, const uint8_t *msg, size_t len, DataRoad road);
void HandleRawFrame(CHANNEL_CONTEXT *ch, const uint8_t *msg, size_t len, DataRoad road, GrayConverter &conv);
void HandleEvent(CHANNEL_CONTEXT *ch, const uint8_t *msg, size_t len, DataRoad road);
void HandleJpeg(CHANNEL_CONTEXT *ch, const uint8_t *msg, size_t len);

// Temperature table of grays -3000..10000 in steps of 100 from the kept parameter block.
int BuildTempTable(CHANNEL_CONTEXT *ch);
// Temperature frame from the kept raw frame through the table; 0 when a gray is out of range.
int TempFrameFromTable(CHANNEL_CONTEXT *ch);
// Temperature frame from the kept raw frame, one library call per pixel.
int TempFrameExact(CHANNEL_CONTEXT *ch);
// The 128-byte summary from a 260-byte image information record.
void MakeImgSummary(const uint8_t *imgInfo, CHANNEL_IMG_SUMMARY *out);
int AlarmState(int type, float maximum, float minimum, float high, float low);
