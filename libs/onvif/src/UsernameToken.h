// WS-Security UsernameToken with a password digest (UsernameToken Profile 1.0).
#pragma once

#include <cstddef>
#include <ctime>
#include <string>

namespace onvif {

constexpr size_t kNonceSize = 20;

// Bytes 0-3: low 32 bits of now (little-endian); bytes 4-19: four random 4-byte blocks.
// False when the random generator fails.
bool makeNonce(unsigned char nonce[kNonceSize], time_t now);

// "%Y-%m-%dT%H:%M:%SZ" in UTC, or "1969-12-31T23:59:59Z" when the time cannot be converted.
std::string createdText(time_t now);

std::string base64Encode(const unsigned char *data, size_t size);

// Base64(SHA-1(nonce + created + password)).
std::string passwordDigest(const unsigned char *nonce, size_t nonceSize, const std::string &created,
                           const std::string &password);

} // namespace onvif
