#include "OnvifCall.h"
#include "OnvifDebug.h"
#include "OnvifRecord.h"

#include <cstring>

namespace onvif {

std::string recordText(const char *buffer)
{
    if (!buffer)
        return std::string();
    return std::string(buffer, strnlen(buffer, DUZ_ONVIF_TEXT_SIZE - 1));
}

char *requestText(struct soap *soap, const char *buffer)
{
    return soap_strdup(soap, recordText(buffer).c_str());
}

bool usableRecord(const OnvifDeviceRecord *rec)
{
    return isInitialised() && rec;
}

bool openSigned(OnvifSession &session, const OnvifDeviceRecord *rec)
{
    if (!session.open())
        return false;
    session.addUsernameToken(rec->userName, rec->password);
    return true;
}

bool beginRequest(OnvifSession &session, const OnvifDeviceRecord *rec)
{
    return usableRecord(rec) && openSigned(session, rec);
}

bool checkOutcome(const char *name, int err)
{
    if (err == SOAP_OK)
        return true;
    debugOut("DUZ-Onvif: %s Error = %d\n", name, err);
    return false;
}

void reportSuccess(const char *name)
{
    debugOut("DUZ-Onvif: %s Success\n", name);
}

int reportOutcome(const char *name, int err)
{
    if (!checkOutcome(name, err))
        return 0;
    reportSuccess(name);
    return 1;
}

bool checkSdkOutcome(const char *name, int err)
{
    if (err == SOAP_OK)
        return true;
    debugOut("SDK-Onvif: %s failure, soap->error = %d\n", name, err);
    return false;
}

int reportSdkOutcome(const char *name, int err)
{
    if (!checkSdkOutcome(name, err))
        return 0;
    debugOut("SDK-Onvif: %s success\n", name);
    return 1;
}

} // namespace onvif
