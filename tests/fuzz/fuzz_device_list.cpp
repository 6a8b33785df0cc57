// The device-list reader on arbitrary bytes: never reads past the data, never loops on a
// damaged count.
#include "DeviceListFile.h"
#include "SecretProtector.h"

#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    static const SecretProtector secrets(dir.path() + "/secret.key");
    QMap<QString, PtrDeviceData> devices;
    DeviceListFile::load(QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size)), devices, secrets);
    return 0;
}
