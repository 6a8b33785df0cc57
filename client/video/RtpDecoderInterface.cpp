#include "RtpDecoderInterface.h"

RtpDecoderInterface::~RtpDecoderInterface() = default;
