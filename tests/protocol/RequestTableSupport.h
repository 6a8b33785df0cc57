#pragma once

#include "ChannelTestSupport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstring>
#include <functional>

// Helpers of the request tests: expected payloads written as little-endian hex, and the
// requests a row produced, cut out of the simulator's record by a sentinel request sent
// after every row.
namespace RequestTable {

inline QString le16(uint16_t v) { return QString::asprintf("%02x%02x", v & 0xFF, v >> 8); }
inline QString le32(uint32_t v)
{
    return QString::asprintf("%02x%02x%02x%02x", v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF, v >> 24);
}
inline QString f32(float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return le32(bits);
}
inline QString zeros(int n) { return QString(2 * n, QLatin1Char('0')); }
inline QString textHex(const char *text) { return QString::fromLatin1(QByteArray(text).toHex()); }

// One request a row must produce: its code and payload, or, for Pelco-D rows, the command of
// the simulator's encoder that gives the payload.
struct Expect
{
    uint32_t code;
    QString hex;
    QString pelco;
};
inline Expect F(uint32_t code, const QString &hex = QString()) { return Expect{code, hex, QString()}; }
inline Expect P(uint32_t code, const QString &command) { return Expect{code, QString(), command}; }

struct Row
{
    QString name;
    std::function<void(HaiSiTcpThead &)> call;
    QList<Expect> frames; // empty: the row sends nothing
    bool unguarded = false; // queued also while the channel thread does not run
};

// "code:payload" texts of the expected frames, Pelco-D commands replaced by the simulator's
// frames. False when the encoder could not be run.
inline bool resolve(const QList<Row> &rows, QList<QStringList> *out)
{
    QStringList commands;
    for (const Row &r : rows)
        for (const Expect &e : r.frames)
            if (!e.pelco.isEmpty())
                commands << e.pelco;
    const QStringList frames = commands.isEmpty() ? QStringList() : CamSim::pelcoFrames(commands);
    if (frames.size() != commands.size())
        return false;
    int next = 0;
    out->clear();
    for (const Row &r : rows) {
        QStringList texts;
        for (const Expect &e : r.frames)
            texts << QString("%1:%2").arg(e.code, 0, 16).arg(e.pelco.isEmpty() ? e.hex : frames[next++]);
        *out << texts;
    }
    return true;
}

// The channel's requests of connection `connection` from request `first` on, cut into
// groups at every `sentinel` request (the sentinels left out); heart-beats are skipped.
inline QList<QStringList> groups(const QString &record, int connection, int first, uint32_t sentinel)
{
    QList<QStringList> out;
    QStringList current;
    const QList<ChannelTest::SimEvent> requests = ChannelTest::requestsOfConnection(ChannelTest::simEvents(record),
                                                                                    connection);
    for (int i = first; i < requests.size(); ++i) {
        const ChannelTest::SimEvent &e = requests[i];
        if (e.code == 0x80000103u)
            continue;
        if (e.code == sentinel) {
            out << current;
            current.clear();
            continue;
        }
        current << QString("%1:%2").arg(e.code, 0, 16).arg(e.payload);
    }
    return out;
}

} // namespace RequestTable
