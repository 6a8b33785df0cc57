/*
 * Runs the Python simulator as a child process and exchanges files with it through a temporary
 * directory: configure() writes config.json there, and recorded requests are read back from its
 * rec folder. The constructor learns the port from the child's stdout; the destructor ends the
 * child before deleting the directory. spawn() serves both the simulator and runCommand(), which
 * sees a command through to its end. StderrCapture stands apart and sends the process's stderr to
 * a temporary file until text() restores it.
 */
#include "OnvifSim.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <openssl/crypto.h>
#include <poll.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The ONVIF workers draw their nonces from OpenSSL, which keeps state per thread and frees it
// when the thread ends, unless its own clean-up at the process's exit has run first. A worker
// that ends during the exit (one stopped by a static's destructor) would then leave its state
// behind, a leak report of the test's process. OpenSSL stays up until the process is gone.
const bool kOpenSslKeptUntilExit = OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr) == 1;

std::string makeTempDir()
{
    char tmpl[] = "/tmp/onvif_sim_XXXXXX";
    const char *d = mkdtemp(tmpl);
    return d ? d : "";
}

// On success the caller owns both descriptors, the read end of the child's stdout and the write
// end of its stdin, and has to reap the pid. The child's stderr stays the parent's.
pid_t spawn(const std::vector<std::string> &args, int *outFd, int *inFd)
{
    int out[2], in[2];
    if (pipe(out) != 0 || pipe(in) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(in[0], STDIN_FILENO);
        // A copy of in[1] left open in the child would keep its own stdin from reaching end of
        // file.
        close(out[0]);
        close(out[1]);
        close(in[0]);
        close(in[1]);
        std::vector<char *> argv;
        for (const std::string &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Reached only when execvp fails. _exit skips the exit handlers and stdio buffers copied
        // from the parent; 127 is the shell's code for a command not found.
        _exit(127);
    }
    // With the parent's write end still open, reading out[0] would never see end of file.
    close(out[1]);
    close(in[0]);
    *outFd = out[0];
    *inFd = in[1];
    return pid;
}

} // namespace

int runCommand(const std::vector<std::string> &args, std::string *out, const std::string &input)
{
    int outFd = -1, inFd = -1;
    const pid_t pid = spawn(args, &outFd, &inFd);
    if (pid < 0)
        return -1;
    if (!input.empty()) {
        ssize_t w = write(inFd, input.data(), input.size());
        (void)w;
    }
    // Gives end of input to a command that reads stdin to its end.
    close(inFd);
    std::string text;
    char buf[4096];
    ssize_t n;
    // Output is drained before waitpid, since a command blocked on a full pipe would never exit.
    while ((n = read(outFd, buf, sizeof buf)) > 0)
        text.append(buf, static_cast<size_t>(n));
    close(outFd);
    int status = 0;
    waitpid(pid, &status, 0);
    if (out)
        *out = text;
    // A command ended by a signal gives -1, the same as a failed spawn.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

OnvifSim::OnvifSim(const std::string &bind, bool discovery, const std::string &netns) : bind_(bind)
{
    dir_ = makeTempDir();
    mkdir((dir_ + "/rec").c_str(), 0700);
    std::vector<std::string> args;
    if (!netns.empty())
        args = {"ip", "netns", "exec", netns};
    args.insert(args.end(), {MORAVEL_PYTHON, std::string(MORAVEL_SOURCE_DIR) + "/tests/sim/onvif_device.py",
                             "--record", dir_ + "/rec", "--config", dir_ + "/config.json", "--bind", bind});
    if (discovery)
        args.push_back("--discovery");
    int outFd = -1, inFd = -1;
    pid_ = spawn(args, &outFd, &inFd);
    if (pid_ < 0)
        return;
    close(inFd);
    // Wait (bounded) for "HTTP_PORT <n>".
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline && line.find('\n') == std::string::npos) {
        // Waits in slices of 200 ms so that the deadline is checked again while the child is
        // silent.
        struct pollfd p = {outFd, POLLIN, 0};
        if (poll(&p, 1, 200) <= 0)
            continue;
        char c[256];
        const ssize_t n = read(outFd, c, sizeof c);
        if (n <= 0)
            break;
        line.append(c, static_cast<size_t>(n));
    }
    close(outFd);
    // "HTTP_PORT 8080" sets port_ to 8080; other text leaves it 0, and started() is then false.
    sscanf(line.c_str(), "HTTP_PORT %d", &port_);
}

OnvifSim::~OnvifSim()
{
    if (pid_ > 0) {
        // With "ip netns exec" the interpreter replaces ip (exec), so the pid is the simulator's.
        kill(pid_, SIGTERM);
        int status = 0;
        // The simulator has to be gone before its directory is removed, or it could still write
        // there.
        waitpid(pid_, &status, 0);
    }
    if (!dir_.empty()) {
        std::string out;
        runCommand({"rm", "-rf", dir_}, &out);
    }
}

std::string OnvifSim::deviceUrl() const
{
    return url("/onvif/device_service");
}

std::string OnvifSim::url(const std::string &path) const
{
    return "http://" + bind_ + ":" + std::to_string(port_) + path;
}

void OnvifSim::configure(const std::string &json)
{
    // The rename replaces config.json in one step, so the simulator reads the old or the new text,
    // not half of one. The inner block closes the stream first, which flushes it.
    const std::string tmp = dir_ + "/config.json.tmp";
    {
        std::ofstream f(tmp);
        f << json;
    }
    rename(tmp.c_str(), (dir_ + "/config.json").c_str());
}

std::vector<std::string> OnvifSim::requests(const std::string &nameContains) const
{
    std::vector<std::string> files;
    DIR *d = opendir((dir_ + "/rec").c_str());
    if (!d)
        return files;
    while (struct dirent *e = readdir(d)) {
        const std::string n = e->d_name;
        if (n.size() > 4 && n.compare(n.size() - 4, 4, ".xml") == 0 && n.find(nameContains) != std::string::npos)
            files.push_back(dir_ + "/rec/" + n);
    }
    closedir(d);
    // readdir promises no order; the result follows the file names.
    std::sort(files.begin(), files.end());
    return files;
}

void OnvifSim::clearRequests()
{
    for (const std::string &f : requests())
        unlink(f.c_str());
    // requests() lists only .xml files, so this one is removed separately.
    unlink((dir_ + "/rec/overlaps.txt").c_str());
}

std::vector<std::string> OnvifSim::overlaps() const
{
    std::vector<std::string> lines;
    std::ifstream in(dir_ + "/rec/overlaps.txt");
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

std::vector<std::vector<std::string>> OnvifSim::xpath(const std::string &file, const std::vector<std::string> &exprs)
{
    std::vector<std::string> args = {MORAVEL_PYTHON, std::string(MORAVEL_SOURCE_DIR) + "/tests/sim/onvif_xpath.py",
                                     file};
    args.insert(args.end(), exprs.begin(), exprs.end());
    std::string out;
    runCommand(args, &out);
    // Each line is a JSON list of strings; the values never contain quotes in these tests.
    std::vector<std::vector<std::string>> result;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> values;
        size_t at = 0;
        // Takes the text between pairs of quotes: ["a", "b"] gives a and b, and [] gives an empty
        // row.
        while ((at = line.find('"', at)) != std::string::npos) {
            const size_t end = line.find('"', at + 1);
            if (end == std::string::npos)
                break;
            values.push_back(line.substr(at + 1, end - at - 1));
            at = end + 1;
        }
        result.push_back(values);
    }
    // One row per expression, even if the script printed fewer lines, so callers can index by
    // expression.
    result.resize(exprs.size());
    return result;
}

StderrCapture::StderrCapture()
{
    char tmpl[] = "/tmp/onvif_stderr_XXXXXX";
    const int fd = mkstemp(tmpl);
    path_ = tmpl;
    // Text buffered before the capture goes to the old stderr, not into the file.
    fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    dup2(fd, STDERR_FILENO);
    close(fd);
}

std::string StderrCapture::text()
{
    if (!done_) {
        fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        done_ = true;
        std::ifstream f(path_);
        std::stringstream s;
        s << f.rdbuf();
        text_ = s.str();
        unlink(path_.c_str());
    }
    return text_;
}

StderrCapture::~StderrCapture()
{
    // Restores stderr and removes the file if text() was not called before; otherwise done_ makes
    // this do nothing.
    text();
}
