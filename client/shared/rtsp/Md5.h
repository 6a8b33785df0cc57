#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>

// MD5 message digest as RFC 1321 defines it. Used for the RTSP Digest answer.
class Md5
{
public:
    Md5();
    Md5(const void *data, size_t length);
    explicit Md5(const QByteArray &data);
    explicit Md5(FILE *file); // reads to the end in 1024-byte blocks and closes the file

    void Reset();
    void Update(const void *data, size_t length);
    void Update(const QByteArray &data);
    void Update(FILE *file);
    void Finish();

    // Both finish the digest first when needed.
    QByteArray Digest();
    QString HexDigest();

private:
    void transform(const uint8_t block[64]);

    uint32_t m_state[4];
    uint32_t m_count[2]; // message length in bits, low word first; wraps at 2^64
    uint8_t m_buffer[64];
    uint8_t m_digest[16];
    bool m_finished;
};
