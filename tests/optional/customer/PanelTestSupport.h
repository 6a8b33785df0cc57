#pragma once
// What the customer panel tests share: requests the camera simulator recorded, picked by
// code and compared as lower-case hex, and little-endian payload builders.
#include "CamSim.h"
#include "Kind1Session.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace PanelTest {

using SessionTest::waitFor;

struct Request
{
    uint32_t code;
    QString payload; // lower-case hex
    QString frame;   // the whole request frame, lower-case hex
    double time;     // seconds, when the simulator read it
};

inline QList<Request> requests(const QString &record, const QSet<uint32_t> &codes)
{
    QList<Request> out;
    for (const QJsonObject &r : CamSim::commandRequests(record)) {
        const uint32_t code = uint32_t(r.value("code").toDouble());
        if (codes.contains(code))
            out << Request{code, r.value("payload").toString(), r.value("hex").toString(), r.value("t").toDouble()};
    }
    return out;
}

// Waits until the simulator recorded `count` more requests of `codes` than `before` and
// returns the new ones (more may still arrive: the caller compares what it expects).
inline QList<Request> newRequests(const QString &record, const QSet<uint32_t> &codes, int before, int count)
{
    QList<Request> all;
    waitFor([&] {
        all = requests(record, codes);
        return all.size() >= before + count;
    });
    return all.mid(before);
}

inline QByteArray le32(int32_t v)
{
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i)
        b[i] = char(uint32_t(v) >> (8 * i));
    return b;
}

inline QByteArray le16(int16_t v)
{
    QByteArray b(2, 0);
    b[0] = char(uint16_t(v));
    b[1] = char(uint16_t(v) >> 8);
    return b;
}

// A 64-byte PTZ_INFO_t with the given bytes placed at their offsets.
inline QString ptzInfo(std::initializer_list<std::pair<int, QByteArray>> fields)
{
    QByteArray record(64, 0);
    for (const auto &f : fields)
        record.replace(f.first, f.second.size(), f.second);
    return QString::fromLatin1(record.toHex());
}

inline QByteArray byte(int v) { return QByteArray(1, char(v)); }

} // namespace PanelTest
