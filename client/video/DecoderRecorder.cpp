/*
 * Defines the recorder interface's destructor, which the header only declares.
 */
#include "DecoderRecorder.h"

DecoderRecorder::~DecoderRecorder() = default;
