// Starts the ONVIF device simulator (tests/sim/onvif_device.py) for one test and reads what
// it recorded.
#pragma once

#include <string>
#include <vector>

class OnvifSim {
public:
    // netns: run inside that network namespace (empty: this one). bind: address to serve on.
    explicit OnvifSim(const std::string &bind = "127.0.0.1", bool discovery = false, const std::string &netns = "");
    ~OnvifSim();
    OnvifSim(const OnvifSim &) = delete;
    OnvifSim &operator=(const OnvifSim &) = delete;

    bool started() const { return port_ > 0; }
    int port() const { return port_; }
    std::string deviceUrl() const;
    std::string url(const std::string &path) const;

    // Answer settings (JSON object text), re-read by the simulator on every request.
    void configure(const std::string &json);

    // Recorded request files in arrival order; name filter matches "<prefix>-<Operation>".
    std::vector<std::string> requests(const std::string &nameContains = "") const;
    void clearRequests();
    // Requests that arrived while another was being answered: "<Operation> during <Operations>".
    std::vector<std::string> overlaps() const;

    // ElementTree XPath values in one recorded message (see tests/sim/onvif_xpath.py).
    static std::vector<std::vector<std::string>> xpath(const std::string &file, const std::vector<std::string> &exprs);

private:
    std::string dir_;
    std::string bind_;
    int pid_ = -1;
    int port_ = 0;
};

// Captures what the library writes on stderr (its debug output) while alive.
class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();
    std::string text(); // stops capturing on first call
private:
    int saved_ = -1;
    std::string path_;
    bool done_ = false;
    std::string text_;
};

// Runs a command (argument list, no shell); returns its exit code and stdout.
int runCommand(const std::vector<std::string> &args, std::string *out = nullptr, const std::string &input = "");
