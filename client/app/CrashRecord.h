#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// What the crash handler of the client hands its supervisor through a pipe: one fixed
// 24-byte record, little-endian, written with a single write().
struct CrashRecord
{
    static constexpr uint32_t kMagic = 0x48535243; // "CRSH"
    static constexpr int kSize = 24;

    uint32_t signal = 0;
    uint32_t code = 0;    // exception code in the Windows numbering the notice shows
    uint64_t address = 0; // instruction address of the fault

    // Packs into out[kSize] (no allocation: used inside the signal handler).
    void pack(unsigned char *out) const;
    static bool unpack(const QByteArray &bytes, CrashRecord *record);

    // The exception code a signal stands for: access violation c0000005 for SIGSEGV and
    // SIGBUS, illegal instruction c000001d, integer division by zero c0000094, other
    // arithmetic faults c0000090, abort 40000015.
    static uint32_t codeForSignal(int signal);
};

// The crash notice: "I'm sorry For that Exe is Crashed!\n", "Error Code：<code>\nError
// Addr：<address>\n" (lower-case hex, no prefix) and "The Exe will automatically restart after
// 5 seconds".
QString crashNoticeText(uint32_t code, uint64_t address);
