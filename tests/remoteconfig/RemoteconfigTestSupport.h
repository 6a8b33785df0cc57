#pragma once
// What the tool tests share: children by object name, firmware files and their framed packets.
#include "UpgradeFile.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QWidget>

namespace ToolsTest {

template <typename T>
T *child(QObject *w, const char *name)
{
    T *c = w->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Bytes that never hold the frame start 0xFF, so a camera reading the raw transfer from its
// command connection cannot take any of them for a request frame.
inline QByteArray rawFirmware(int size)
{
    QByteArray out(size, 0);
    for (int i = 0; i < size; ++i)
        out[i] = char((i * 7 + i / 251) % 255);
    return out;
}

// A framed upgrade file of `total` bytes (header included) of the given kind.
inline QByteArray packetFirmware(size_t total, int kind)
{
    for (size_t image = 1; image < total; ++image) {
        QByteArray out(int(qj_UpgradeSizeBound(image)), 0);
        QByteArray data = rawFirmware(int(image));
        const size_t n = qj_UpgradeFileMake(reinterpret_cast<uint8_t *>(out.data()),
                                            reinterpret_cast<const uint8_t *>(data.constData()), image, kind);
        if (n == total)
            return out.left(int(n));
        if (n > total)
            break;
    }
    return QByteArray();
}

// The framed packets of an upgrade file, in order.
inline QList<QByteArray> packetsOf(const QByteArray &file)
{
    QList<QByteArray> out;
    const auto *data = reinterpret_cast<const uint8_t *>(file.constData());
    const uint8_t *stream = nullptr;
    int unit = 0, kind = 0;
    qj_UpgradeFileOpen(data, size_t(file.size()), &stream, &unit, &kind);
    UpgradeFileReader reader;
    const uint8_t *packet = nullptr;
    size_t length = 0;
    if (!qj_UpgradeFileFirstPacket(&reader, stream, data + file.size(), &packet, &length))
        return out;
    do
        out << QByteArray(reinterpret_cast<const char *>(packet), int(length));
    while (qj_UpgradeFileNextPacket(&reader, &packet, &length));
    return out;
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace ToolsTest
