#pragma once
// The texts and numbers of one player's RTSP/1.0 dialogue, the request texts it writes and
// how it reads the camera's answers (status, headers and a body bounded by Content-Length).
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class RtspSession
{
public:
    enum Kind { Options = 0, Describe = 1, Setup = 2, Play = 3, Teardown = 4, GetParameter = 5 };

    // Limits of the texts taken from answers; longer values refuse the answer.
    static constexpr size_t kMaxRealmNonce = 63;
    static constexpr size_t kMaxControlSession = 255;
    // Largest answer the player reads, headers and body together.
    static constexpr size_t kMaxAnswer = 256 * 1024;

    std::string method, user, realm, password, url, nonce, control, sessionId;
    int clientRtpPort = 0;
    int serverRtpPort = 0;
    int serverRtcpPort = 0;
    bool digest = false;
    bool interleaved = false;
    uint32_t cseq = 0;
    // Bytes received after the last answer (interleaved data that followed it).
    std::vector<uint8_t> leftover;

    // The request text of `kind` with the next CSeq (the counter is reset first when asked).
    std::string buildRequest(Kind kind, bool resetCounter);
    bool sendRequest(int fd, Kind kind, bool resetCounter, const std::atomic<bool> *run);
    // Reads one answer (up to 20 waits of 1 s) and takes what `kind` needs from it.
    bool readResponse(int fd, Kind kind, const std::atomic<bool> *run);
    // Interprets one complete answer text (status line, headers, body) for `kind`.
    bool acceptAnswer(const std::string &answer, Kind kind);

    std::string digestResponse() const;
    static const char *methodName(Kind kind);
};
