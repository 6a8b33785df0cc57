// The XML namespace table of the generated bindings (SOAP 1.2 envelope, WS-Addressing 2004/08,
// WS-Discovery 2005/04, WS-Security, ONVIF); the runtime also falls back to it by name.
#include "soapH.h"

#include "Device.nsmap"
