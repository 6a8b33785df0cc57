/*
 * Computes a 16-byte MD5 digest over input that may arrive in pieces of any size. Update adds to
 * the bit count, collects bytes in a 64-byte buffer and hands full blocks to transform, which
 * folds them into the four state words. Finish pads through that same Update path, then writes the
 * state out as bytes. From then on Update ignores new data until Reset, while the digest getters
 * can be called again.
 */
#include "Md5.h"

#include <cstring>

namespace {

// n must stay within 1 to 31, as in kShift; 0 would shift right by 32, which C++ leaves undefined.
inline uint32_t rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// Per-round shift amounts and the sine-derived constants of RFC 1321, section 3.4.
const int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                        5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                        4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                        6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

const uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

} // namespace

Md5::Md5() { Reset(); }

Md5::Md5(const void *data, size_t length)
{
    Reset();
    Update(data, length);
}

Md5::Md5(const QByteArray &data)
{
    Reset();
    Update(data);
}

Md5::Md5(FILE *file)
{
    Reset();
    Update(file);
}

void Md5::Reset()
{
    m_state[0] = 0x67452301;
    m_state[1] = 0xefcdab89;
    m_state[2] = 0x98badcfe;
    m_state[3] = 0x10325476;
    m_count[0] = m_count[1] = 0;
    std::memset(m_buffer, 0, sizeof m_buffer);
    std::memset(m_digest, 0, sizeof m_digest);
    m_finished = false;
}

void Md5::Update(const void *data, size_t length)
{
    if (m_finished || (data == nullptr && length > 0))
        return;
    const uint8_t *in = static_cast<const uint8_t *>(data);
    // Bytes already waiting in the buffer: after 70 bytes the count is 560 bits, and 70 & 63 gives
    // 6.
    size_t index = (m_count[0] >> 3) & 0x3f;
    // Bit length as a 64-bit number in two halves; it wraps like the reference code.
    const uint64_t bits = (uint64_t(m_count[1]) << 32 | m_count[0]) + (uint64_t(length) << 3);
    m_count[0] = uint32_t(bits);
    m_count[1] = uint32_t(bits >> 32);

    const size_t room = 64 - index;
    size_t i = 0;
    // An exact fit goes this way too, so a full buffer never waits between calls. With 6 bytes
    // waiting and 130 new, 58 complete the buffer, 64 are hashed straight from the input and 8 are
    // kept.
    if (length >= room) {
        std::memcpy(m_buffer + index, in, room);
        transform(m_buffer);
        for (i = room; i + 63 < length; i += 64)
            transform(in + i);
        index = 0;
    }
    if (length > i)
        std::memcpy(m_buffer + index, in + i, length - i);
}

void Md5::Update(const QByteArray &data) { Update(data.constData(), size_t(data.size())); }

void Md5::Update(FILE *file)
{
    if (file == nullptr)
        return;
    uint8_t block[1024];
    size_t n;
    while ((n = std::fread(block, 1, sizeof block, file)) > 0)
        Update(block, n);
    std::fclose(file);
}

void Md5::Finish()
{
    if (m_finished)
        return;
    // Saved before padding, because Update counts the padding bytes into m_count as well.
    uint8_t bits[8];
    for (int i = 0; i < 4; ++i) {
        bits[i] = uint8_t(m_count[0] >> (8 * i));
        bits[4 + i] = uint8_t(m_count[1] >> (8 * i));
    }
    // Pad with 0x80 and zeros to 56 bytes modulo 64, then the bit length.
    static const uint8_t padding[64] = {0x80};
    const size_t index = (m_count[0] >> 3) & 0x3f;
    // From 56 waiting bytes on, the 8 length bytes no longer fit, so padding runs into another
    // block: 60 + 60 + 8 = 128.
    const size_t padLength = index < 56 ? 56 - index : 120 - index;
    Update(padding, padLength);
    Update(bits, 8);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m_digest[4 * i + j] = uint8_t(m_state[i] >> (8 * j));
    // Set last: the Update calls above would do nothing once it is true.
    m_finished = true;
}

QByteArray Md5::Digest()
{
    Finish();
    return QByteArray(reinterpret_cast<const char *>(m_digest), 16);
}

QString Md5::HexDigest()
{
    return QString::fromLatin1(Digest().toHex());
}

void Md5::transform(const uint8_t block[64])
{
    uint32_t x[16];
    // Assembled low byte first, so neither the host's byte order nor the alignment of the caller's
    // data matters.
    for (int i = 0; i < 16; ++i)
        x[i] = uint32_t(block[4 * i]) | uint32_t(block[4 * i + 1]) << 8 |
               uint32_t(block[4 * i + 2]) << 16 | uint32_t(block[4 * i + 3]) << 24;
    uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) & 15;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) & 15;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) & 15;
        }
        // Needs the old a and b, so it comes before the words move along; the sums wrap modulo
        // 2^32.
        const uint32_t next = b + rotl(a + f + kSine[i] + x[g], kShift[i]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}
