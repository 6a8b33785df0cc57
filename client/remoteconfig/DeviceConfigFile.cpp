/*
 * Checks a file before it is imported as a device record and exports a record as its raw bytes,
 * with no header or conversion, so an exported file has exactly the length that the check asks
 * for.
 */
#include "DeviceConfigFile.h"

#include "AtomicFileWrite.h"
#include "LittleEndian.h"

DeviceConfigFile::Check DeviceConfigFile::check(const QByteArray &file, const DEVICE_INFO *current)
{
    if (!current)
        return NoCurrentRecord;
    // The size is tested before the magic because the next step reads the first four bytes; an
    // empty file ends here.
    if (file.size() != int(DEVICE_INFO::kSize))
        return WrongSize;
    if (LittleEndian::u32(reinterpret_cast<const uint8_t *>(file.constData())) != current->Magic())
        return WrongMagic;
    return Valid;
}

const char *DeviceConfigFile::checkName(Check result)
{
    switch (result) {
    case Valid: return "valid";
    case NoCurrentRecord: return "no device record from the camera yet";
    case WrongSize: return "not 1704 bytes";
    case WrongMagic: return "another record kind";
    }
    return "?";
}

bool DeviceConfigFile::save(const QString &path, const DEVICE_INFO &record, QString *error)
{
    return AtomicFileWrite::replaceFile(
        path, QByteArray(reinterpret_cast<const char *>(record.bytes), int(DEVICE_INFO::kSize)), error);
}
