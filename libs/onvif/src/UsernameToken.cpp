#include "UsernameToken.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdint>
#include <vector>

namespace onvif {

bool makeNonce(unsigned char nonce[kNonceSize], time_t now)
{
    const uint32_t t = static_cast<uint32_t>(now);
    nonce[0] = static_cast<unsigned char>(t);
    nonce[1] = static_cast<unsigned char>(t >> 8);
    nonce[2] = static_cast<unsigned char>(t >> 16);
    nonce[3] = static_cast<unsigned char>(t >> 24);
    for (int block = 0; block < 4; ++block) {
        if (RAND_bytes(nonce + 4 + 4 * block, 4) != 1)
            return false;
    }
    return true;
}

std::string createdText(time_t now)
{
    struct tm utc;
    char text[64];
    if (!gmtime_r(&now, &utc) || strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc) == 0)
        return "1969-12-31T23:59:59Z";
    return text;
}

std::string base64Encode(const unsigned char *data, size_t size)
{
    std::vector<unsigned char> out(4 * ((size + 2) / 3) + 1);
    const int n = EVP_EncodeBlock(out.data(), data, static_cast<int>(size));
    return std::string(reinterpret_cast<const char *>(out.data()), n > 0 ? static_cast<size_t>(n) : 0);
}

std::string passwordDigest(const unsigned char *nonce, size_t nonceSize, const std::string &created,
                           const std::string &password)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    const bool ok = ctx && EVP_DigestInit_ex(ctx, EVP_sha1(), nullptr) == 1 &&
                    EVP_DigestUpdate(ctx, nonce, nonceSize) == 1 &&
                    EVP_DigestUpdate(ctx, created.data(), created.size()) == 1 &&
                    EVP_DigestUpdate(ctx, password.data(), password.size()) == 1 &&
                    EVP_DigestFinal_ex(ctx, digest, &length) == 1;
    EVP_MD_CTX_free(ctx);
    return ok ? base64Encode(digest, length) : std::string();
}

} // namespace onvif
