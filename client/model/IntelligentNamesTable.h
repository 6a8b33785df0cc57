#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The camera's 16 area names, 16 bytes each in the local code page, NUL-terminated and
// NUL-padded: rows 0-4 cross-border lines, 5 full-screen motion, 6-10 motion polygons,
// 11-15 regional-invasion polygons.
class IntelligentNamesTable
{
public:
    static constexpr int kNames = 16;
    static constexpr int kNameBytes = 16;
    static constexpr int kTableBytes = kNames * kNameBytes;

    // Names beyond 16 are dropped; a name that takes more than 15 bytes leaves its slot empty
    // rather than being cut inside a character or losing its NUL.
    static QByteArray Pack(const QStringList &names);
    // The 16 names of a table, each up to its first NUL; a short table gives empty names for
    // the slots it does not hold whole.
    static QStringList Unpack(const QByteArray &table);
};
