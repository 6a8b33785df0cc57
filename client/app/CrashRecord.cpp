/*
 * Converts a crash record to and from its fixed byte layout and words the notice shown for it.
 * pack and unpack must agree on the offsets: magic at 0, signal at 4, code at 8, address at 16.
 * Both go byte by byte, so the layout does not depend on the machine's byte order or on struct
 * padding.
 */
#include "CrashRecord.h"

#include <csignal>

namespace {
void put32(unsigned char *p, uint32_t v)
{
    // Lowest byte first: 0x48535243 is stored as 43 52 53 48, which reads "CRSH".
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void put64(unsigned char *p, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}
uint64_t get(const unsigned char *p, int n)
{
    uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}
} // namespace

void CrashRecord::pack(unsigned char *out) const
{
    put32(out, kMagic);
    put32(out + 4, signal);
    put32(out + 8, code);
    // Bytes 12 to 15 are filler that unpack ignores.
    put32(out + 12, 0);
    put64(out + 16, address);
}

bool CrashRecord::unpack(const QByteArray &bytes, CrashRecord *record)
{
    // Short input or a wrong magic leaves *record untouched; bytes beyond the 24 are ignored.
    if (bytes.size() < kSize)
        return false;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    if (get(p, 4) != kMagic)
        return false;
    record->signal = static_cast<uint32_t>(get(p + 4, 4));
    record->code = static_cast<uint32_t>(get(p + 8, 4));
    record->address = get(p + 16, 8);
    return true;
}

uint32_t CrashRecord::codeForSignal(int signal)
{
    switch (signal) {
    case SIGSEGV:
    case SIGBUS:
        return 0xC0000005u;
    case SIGILL:
        return 0xC000001Du;
    case SIGFPE:
        return 0xC0000094u;
    case SIGABRT:
        return 0x40000015u;
    default:
        return 0xC0000090u;
    }
}

QString crashNoticeText(uint32_t code, uint64_t address)
{
    QString text = QStringLiteral("I'm sorry For that Exe is Crashed!\n");
    text += QStringLiteral("Error Code\uFF1A%1\nError Addr\uFF1A%2\n")
                .arg(QString::number(code, 16), QString::number(address, 16));
    text += QStringLiteral("The Exe will automatically restart after 5 seconds");
    return text;
}
