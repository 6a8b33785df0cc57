// WS-Discovery search inside two network namespaces made by the test (veth pair in
// 192.0.2.0/24): the simulator answers in one, the library searches from the other. Nothing is
// multicast in the test's own namespace. Also validates the simulator with Debian's onvif-util.
#include "DUZ_SDK_Onvif.h"
#include "OnvifSim.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <map>
#include <regex>
#include <sched.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

const std::string kScope = "onvif://www.onvif.org/";

struct SearchResult {
    int result = -1;
    int count = -1;
    std::vector<std::map<std::string, std::string>> entries;
    std::string debug;
    double seconds = 0;
};

// Two namespaces joined by a veth pair: client 192.0.2.1, device 192.0.2.2.
class NetnsPair {
public:
    NetnsPair()
    {
        const std::string id = std::to_string(getpid());
        client_ = "onvif_c" + id;
        device_ = "onvif_d" + id;
        const std::string vc = "ovc" + id, vd = "ovd" + id;
        const std::vector<std::vector<std::string>> steps = {
            {"ip", "netns", "add", client_},
            {"ip", "netns", "add", device_},
            {"ip", "link", "add", vc, "netns", client_, "type", "veth", "peer", "name", vd, "netns", device_},
            {"ip", "-n", client_, "addr", "add", "192.0.2.1/24", "dev", vc},
            {"ip", "-n", device_, "addr", "add", "192.0.2.2/24", "dev", vd},
            {"ip", "-n", client_, "link", "set", vc, "up"},
            {"ip", "-n", device_, "link", "set", vd, "up"},
            {"ip", "-n", client_, "link", "set", "lo", "up"},
            {"ip", "-n", device_, "link", "set", "lo", "up"},
            {"ip", "-n", client_, "route", "add", "224.0.0.0/4", "dev", vc},
            {"ip", "-n", device_, "route", "add", "224.0.0.0/4", "dev", vd},
        };
        for (const auto &s : steps) {
            std::string out;
            if (runCommand(s, &out) != 0)
                return;
        }
        // The kernel starts sending on a veth end only once it has seen the peer's carrier
        // (the link's qdisc is attached then); until that, datagrams are dropped unseen.
        ok_ = linkUp(client_, vc) && linkUp(device_, vd);
    }
    ~NetnsPair()
    {
        std::string out;
        runCommand({"ip", "netns", "del", client_}, &out);
        runCommand({"ip", "netns", "del", device_}, &out);
    }
    bool ok() const { return ok_; }
    const std::string &client() const { return client_; }
    const std::string &device() const { return device_; }

private:
    static bool linkUp(const std::string &netns, const std::string &dev)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            std::string out;
            if (runCommand({"ip", "-n", netns, "-o", "link", "show", "dev", dev}, &out) == 0 &&
                out.find("LOWER_UP") != std::string::npos && out.find("state UP") != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    std::string client_, device_;
    bool ok_ = false;
};

// Runs onvif-util until its output holds expected (at most a generous deadline). It waits
// only half a second for discovery answers, one probe per run, which a loaded machine can
// miss: WS-Discovery clients repeat their probes for the same reason.
int runOnvifUtil(const std::vector<std::string> &args, const std::string &input, const std::string &expected,
                 std::string *out)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    int code = -1;
    do {
        code = runCommand(args, out, input);
        if (out->find(expected) != std::string::npos)
            break;
    } while (std::chrono::steady_clock::now() < deadline);
    return code;
}

// Runs Ini + Search(nic) in a child process that joins the client namespace.
SearchResult searchIn(const std::string &netns, const char *nic)
{
    SearchResult r;
    int fds[2];
    if (pipe(fds) != 0)
        return r;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const int nsfd = open(("/var/run/netns/" + netns).c_str(), O_RDONLY);
        if (nsfd < 0 || setns(nsfd, CLONE_NEWNET) != 0)
            _exit(3);
        std::ostringstream out;
        std::string debug;
        const auto start = std::chrono::steady_clock::now();
        int result;
        {
            StderrCapture cap;
            DUZ_Onvif_Ini();
            result = DUZ_Onvif_Search(nic);
            debug = cap.text();
        }
        const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        int32_t count = 0;
        OnvifDeviceRecord *t = DUZ_Onvif_GetDeviceList(&count);
        out << "result=" << result << "\ncount=" << count << "\nseconds=" << secs << "\n";
        for (int i = 0; i < count; ++i) {
            out << "entry\n";
            out << "endpointReference=" << t[i].endpointReference << "\n";
            out << "deviceServerAddr=" << t[i].deviceServerAddr << "\n";
            out << "deviceIp=" << t[i].deviceIp << "\n";
            out << "ipV4=" << int(t[i].ipV4[0]) << "." << int(t[i].ipV4[1]) << "." << int(t[i].ipV4[2]) << "."
                << int(t[i].ipV4[3]) << "\n";
            out << "onvifPort=" << t[i].onvifPort << "\n";
            out << "cmdServerPort=" << t[i].cmdServerPort << "\n";
            out << "cmdServerPortText=" << t[i].cmdServerPortText << "\n";
            out << "name=" << t[i].name << "\n";
            out << "hardware=" << t[i].hardware << "\n";
            out << "location=" << t[i].location << "\n";
        }
        DUZ_Onvif_Quit();
        out << "debug-follows\n" << debug;
        const std::string text = out.str();
        size_t done = 0;
        while (done < text.size()) {
            const ssize_t w = write(fds[1], text.data() + done, text.size() - done);
            if (w <= 0)
                break;
            done += static_cast<size_t>(w);
        }
        _exit(0);
    }
    close(fds[1]);
    std::string text;
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        text.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const size_t dbg = text.find("debug-follows\n");
    if (dbg != std::string::npos) {
        r.debug = text.substr(dbg + 14);
        text.resize(dbg);
    }
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line == "entry") {
            r.entries.emplace_back();
            continue;
        }
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string k = line.substr(0, eq), v = line.substr(eq + 1);
        if (!r.entries.empty())
            r.entries.back()[k] = v;
        else if (k == "result")
            r.result = std::stoi(v);
        else if (k == "count")
            r.count = std::stoi(v);
        else if (k == "seconds")
            r.seconds = std::stod(v);
    }
    return r;
}

class OnvifDiscovery : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "network namespaces need root; discovery tests skipped";
        net_ = std::make_unique<NetnsPair>();
        if (!net_->ok())
            GTEST_SKIP() << "cannot create network namespaces; discovery tests skipped";
        sim_ = std::make_unique<OnvifSim>("192.0.2.2", true, net_->device());
        ASSERT_TRUE(sim_->started());
    }
    void TearDown() override
    {
        sim_.reset();
        net_.reset();
    }
    std::unique_ptr<NetnsPair> net_;
    std::unique_ptr<OnvifSim> sim_;
};

} // namespace

TEST_F(OnvifDiscovery, FindsTheSimulatorWithTheScopeRules)
{
    sim_->configure(R"({"discovery_answers": [
        {"no_match": true},
        {"epr": "urn:uuid:cam-1", "xaddrs": "http://192.0.2.2:8080/onvif/device_service http://[fe80::1]/onvif",
         "scopes": ")" + kScope + R"(type/video_encoder  )" + kScope + R"(name/My%20Cam%20X )" + kScope +
                    R"(hardware/TC%20640 )" + kScope + R"(CmdServerPort/9000 )" + kScope + R"(location/Hall"},
        {"epr": "urn:uuid:cam-2", "xaddrs": "http://192.0.2.2/onvif/device_service", "scopes": ""},
        {"epr": "urn:uuid:cam-3", "xaddrs": "http://cam.example/onvif/device_service",
         "scopes": ")" + kScope + R"(CmdServerPort/x1"},
        {"epr": "urn:uuid:cam-4", "xaddrs": "http://300.1.1.1/onvif/device_service"}]})");
    SearchResult r = searchIn(net_->client(), nullptr);
    EXPECT_EQ(r.result, 4) << r.debug;
    EXPECT_EQ(r.count, 4);
    ASSERT_EQ(r.entries.size(), 4u);
    auto e = r.entries[0];
    EXPECT_EQ(e["endpointReference"], "urn:uuid:cam-1");
    EXPECT_EQ(e["deviceServerAddr"], "http://192.0.2.2:8080/onvif/device_service");
    EXPECT_EQ(e["deviceIp"], "192.0.2.2");
    EXPECT_EQ(e["ipV4"], "192.0.2.2");
    EXPECT_EQ(e["onvifPort"], "8080");
    EXPECT_EQ(e["name"], "My Cam%20X"); // only the first %20 becomes a blank
    EXPECT_EQ(e["hardware"], "TC 640");
    EXPECT_EQ(e["cmdServerPort"], "9000");
    EXPECT_EQ(e["cmdServerPortText"], kScope + "CmdServerPort/9000");
    EXPECT_EQ(e["location"], ""); // not read by the search
    e = r.entries[1];
    EXPECT_EQ(e["onvifPort"], "80");
    EXPECT_EQ(e["deviceIp"], "192.0.2.2");
    EXPECT_EQ(e["name"], "");
    e = r.entries[2];
    EXPECT_EQ(e["deviceServerAddr"], "http://cam.example/onvif/device_service");
    EXPECT_EQ(e["deviceIp"], ""); // a host name leaves the address fields cleared
    EXPECT_EQ(e["onvifPort"], "0");
    EXPECT_EQ(e["cmdServerPortText"], kScope + "CmdServerPort/x1");
    EXPECT_EQ(e["cmdServerPort"], "0");
    e = r.entries[3]; // an address out of range is not folded into another one
    EXPECT_EQ(e["deviceServerAddr"], "http://300.1.1.1/onvif/device_service");
    EXPECT_EQ(e["deviceIp"], "");
    EXPECT_EQ(e["ipV4"], "0.0.0.0");
    // Duration: last answer plus one receive time-out.
    EXPECT_GE(r.seconds, 0.9);
    EXPECT_LT(r.seconds, 3.0);
    EXPECT_NE(r.debug.find("DUZ-Onvif: soap_send___wsdd__Probe result  result = 0\n"), std::string::npos);
    EXPECT_TRUE(std::regex_search(r.debug, std::regex("DUZ-Onvif: RemoteDiscovery_Probe   Recv_timeout:  1\\.[0-9]{2} s\n")))
        << r.debug;

    // The probe on the wire.
    const std::vector<std::string> probes = sim_->requests("udp-Probe");
    ASSERT_EQ(probes.size(), 1u);
    const auto v = OnvifSim::xpath(probes[0], {"s:Header/wsa:MessageID", "s:Header/wsa:To", "s:Header/wsa:Action",
                                               "s:Header/wsa:ReplyTo", "s:Header/wsse:Security",
                                               "s:Body/wsd:Probe/wsd:Types", "s:Body/wsd:Probe/wsd:Scopes",
                                               "s:Body/wsd:Probe/wsd:Scopes/@MatchBy"});
    ASSERT_EQ(v[0].size(), 1u);
    EXPECT_TRUE(std::regex_match(v[0][0], std::regex("[0-9]{14}")));
    EXPECT_EQ(v[1], std::vector<std::string>{"urn:schemas-xmlsoap-org:ws:2005:04:discovery"});
    EXPECT_EQ(v[2], std::vector<std::string>{"http://schemas.xmlsoap.org/ws/2005/04/discovery/Probe"});
    EXPECT_TRUE(v[3].empty());
    EXPECT_TRUE(v[4].empty());
    EXPECT_TRUE(v[5].empty());
    EXPECT_EQ(v[6], std::vector<std::string>{""});
    EXPECT_TRUE(v[7].empty());
}

TEST_F(OnvifDiscovery, BindsToTheGivenLocalInterface)
{
    SearchResult r = searchIn(net_->client(), "192.0.2.1");
    EXPECT_EQ(r.result, 1) << r.debug;
    ASSERT_EQ(r.entries.size(), 1u);
    EXPECT_EQ(r.entries[0]["deviceServerAddr"], "http://192.0.2.2:" + std::to_string(sim_->port()) + "/onvif/device_service");
    EXPECT_EQ(r.entries[0]["name"], "IR Camera");
    EXPECT_NE(r.debug.find("DUZ-Onvif: Bind Success NIC:192.0.2.1\n"), std::string::npos) << r.debug;
}

TEST_F(OnvifDiscovery, NonLocalInterfaceFailsAndSendsNothing)
{
    SearchResult r = searchIn(net_->client(), "10.9.9.9");
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.count, 0);
    EXPECT_NE(r.debug.find("DUZ-Onvif: Bind Failure NIC:10.9.9.9\n"), std::string::npos) << r.debug;
    EXPECT_NE(r.debug.find("DUZ-Onvif: soap_send___wsdd__Probe result  result = 28\n"), std::string::npos) << r.debug;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(sim_->requests("udp-").empty());
}

TEST_F(OnvifDiscovery, AtMost128Answers)
{
    // Paced as responders do (WS-Discovery answers after a random delay), so the datagrams are
    // not dropped by the receiver's socket buffer.
    std::string answers = R"({"discovery_answers": [)";
    for (int i = 0; i < 130; ++i)
        answers += std::string(i ? "," : "") + R"({"epr": "urn:uuid:n)" + std::to_string(i) +
                   R"(", "xaddrs": "http://192.0.2.)" + std::to_string(i + 10) + R"(/onvif/device_service", "delay": 0.004})";
    answers += "]}";
    sim_->configure(answers);
    SearchResult r = searchIn(net_->client(), nullptr);
    EXPECT_EQ(r.result, 128) << r.debug;
    ASSERT_EQ(r.entries.size(), 128u);
    EXPECT_EQ(r.entries[127]["deviceIp"], "192.0.2.137");
    EXPECT_EQ(r.debug.find("soap->error"), std::string::npos); // the loop ended by count, not time-out
}

TEST_F(OnvifDiscovery, OnvifUtilDiscoversAndReadsTheSimulator)
{
    std::string out;
    if (runCommand({"sh", "-c", "command -v onvif-util"}, &out) != 0)
        GTEST_SKIP() << "onvif-util (package onvif-tools) is not installed";
    const std::vector<std::string> util = {"timeout", "30", "ip", "netns", "exec", net_->client(), "onvif-util"};
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> args = util;
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    ASSERT_EQ(runOnvifUtil(with({"-a"}), "", "192.0.2.2 (IR Camera TC 640)", &out), 0) << out;
    EXPECT_NE(out.find("192.0.2.2 (IR Camera TC 640)"), std::string::npos) << out;
    ASSERT_EQ(runOnvifUtil(with({"-u", "admin", "-p", "admin123", "192.0.2.2"}), "get profiles\nquit\n",
                           "serial: SN0001", &out),
              0)
        << out;
    EXPECT_NE(out.find("serial: SN0001"), std::string::npos) << out;
    EXPECT_NE(out.find("Token 0: Profile_1"), std::string::npos) << out;
    EXPECT_NE(out.find("Token 1: Profile_2"), std::string::npos) << out;
    // The simulator checked onvif-util's UsernameToken digest; a wrong password is refused.
    runOnvifUtil(with({"-u", "admin", "-p", "wrong", "192.0.2.2"}), "get profiles\nquit\n", "NotAuthorized", &out);
    EXPECT_NE(out.find("NotAuthorized"), std::string::npos) << out;
    EXPECT_FALSE(sim_->requests("tds-GetDeviceInformation").empty());
}
