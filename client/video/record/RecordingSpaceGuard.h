#pragma once
// Makes room for a new recording: while no more than 2 GiB are free on the folder's drive,
// the oldest recording of the folder that matches the pattern is removed. Files named in
// `keep` (the one being written) are never touched, and a file that cannot be removed
// ends the attempt instead of being tried again and again.
#include <QString>
#include <QStringList>

class FreeSpaceProvider;

class RecordingSpaceGuard
{
public:
    static constexpr double kMinimumFreeGiB = 2.0;

    explicit RecordingSpaceGuard(FreeSpaceProvider &provider) : provider(provider) {}

    // True once more than 2 GiB are free; false when the free space is unknown or nothing
    // more can be removed.
    bool Ensure(const QString &folder, const QString &pattern, const QStringList &keep = {});

private:
    FreeSpaceProvider &provider;
};
