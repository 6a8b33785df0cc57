/*
 * Holds the device settings that several threads share. Single numbers are atomics, while preset
 * names and cruise paths sit behind m_ptzMutex and go in and out as whole copies, so a reader's
 * copy stays as it was when a writer replaces the original. Copying a device goes through the
 * other object's locking getters, and no method holds the locks of two devices.
 */
#include "CDeviceData.h"

namespace {
// An empty cruise path: path index, no points.
QByteArray emptyCruisePath(int index)
{
    QByteArray record(CDeviceData::kCruisePathBytes, '\0');
    record[0] = char(index);
    return record;
}
} // namespace

CDeviceData::CDeviceData()
{
    // Each index from 0 to 254 gets an entry, so presetNames() lists unnamed presets too.
    for (int i = 0; i < kPresetNames; ++i)
        m_presetNames.insert(i, QString());
    for (int i = 0; i < kCruisePaths; ++i)
        m_cruisePaths[i] = emptyCruisePath(i);
}

// Written by hand because a mutex and atomics cannot be copied. The new object needs no lock of
// its own, as no other thread can know it yet.
CDeviceData::CDeviceData(const CDeviceData &other)
    : m_streamMode(other.streamMode()), m_commandPort(other.commandPort()),
      m_selectedChannel(other.selectedChannel())
{
    m_presetNames = other.presetNames();
    for (int i = 0; i < kCruisePaths; ++i)
        m_cruisePaths[i] = other.cruisePath(i);
    m_cruisePathToSend = other.cruisePathToSend();
}

CDeviceData &CDeviceData::operator=(const CDeviceData &other)
{
    if (this == &other)
        return *this;
    setStreamMode(other.streamMode());
    setCommandPort(other.commandPort());
    setSelectedChannel(other.selectedChannel());
    // The other device is read completely before this one is locked. Holding both locks would let
    // a = b and b = a on two threads deadlock. Each getter locks separately, so each record is
    // whole, but a writer may get in between two of them.
    const QMap<int, QString> names = other.presetNames();
    QByteArray paths[kCruisePaths];
    for (int i = 0; i < kCruisePaths; ++i)
        paths[i] = other.cruisePath(i);
    const QByteArray toSend = other.cruisePathToSend();
    std::lock_guard<std::mutex> lock(m_ptzMutex);
    m_cruisePathToSend = toSend;
    m_presetNames = names;
    for (int i = 0; i < kCruisePaths; ++i)
        m_cruisePaths[i] = paths[i];
    return *this;
}

QString CDeviceData::presetName(int index) const
{
    std::lock_guard<std::mutex> lock(m_ptzMutex);
    return m_presetNames.value(index);
}

void CDeviceData::setPresetName(int index, const QString &name)
{
    std::lock_guard<std::mutex> lock(m_ptzMutex);
    m_presetNames.insert(index, name);
}

QMap<int, QString> CDeviceData::presetNames() const
{
    std::lock_guard<std::mutex> lock(m_ptzMutex);
    return m_presetNames;
}

QByteArray CDeviceData::cruisePath(int index) const
{
    std::lock_guard<std::mutex> lock(m_ptzMutex);
    // An empty array marks a bad index; a stored path has 136 bytes.
    return index >= 0 && index < kCruisePaths ? m_cruisePaths[index] : QByteArray();
}

bool CDeviceData::setCruisePath(int index, const QByteArray &record)
{
    // A refused record leaves the stored one in place, which keeps the fixed size readers rely on.
    if (index < 0 || index >= kCruisePaths || record.size() != kCruisePathBytes)
        return false;
    std::lock_guard<std::mutex> lock(m_ptzMutex);
    m_cruisePaths[index] = record;
    return true;
}

QByteArray CDeviceData::cruisePathToSend() const
{
    std::lock_guard<std::mutex> lock(m_ptzMutex);
    return m_cruisePathToSend;
}

bool CDeviceData::setCruisePathToSend(const QByteArray &record)
{
    if (record.size() != kCruisePathBytes)
        return false;
    std::lock_guard<std::mutex> lock(m_ptzMutex);
    m_cruisePathToSend = record;
    return true;
}
