/* A plain C11 host on the exported header alone, against the camera simulator: the calling
 * order of a host, and the refusals of Open. */
#define _POSIX_C_SOURCE 200809L
#include "DUZ_SDK_CHANNEL.h"

#include <fcntl.h>
#include <stdatomic.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static int failures;
/* A failed check is counted and the run goes on, so one run can show several failures; main turns
   the count into the exit status. The condition is evaluated once, so calls with side effects may
   stand in it, and the do/while form makes the macro a single statement. */
#define CHECK(cond)                                                                  \
    do {                                                                             \
        if (!(cond)) {                                                               \
            fprintf(stdout, "FAILED %s:%d: %s\n", __FILE__, __LINE__, #cond);       \
            ++failures;                                                              \
        }                                                                            \
    } while (0)

/* Stays -1 until the fork, and main signals it just when it is positive: kill() with -1 would
   address every process the user may signal. */
static pid_t sim = -1;

/* Starts camsim with a command port; returns the port or 0. */
static int start_camsim(const char *record)
{
    int out[2];
    if (pipe(out) != 0)
        return 0;
    sim = fork();
    if (sim == 0) {
        /* The child's standard output becomes the pipe, which is how the parent learns the port
           the simulator reports. */
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        /* Python looks for the module named by -m in the current directory, hence the change of
           directory. Failure leaves through _exit, which does not flush stdio buffers copied from
           the parent. */
        if (chdir(MORAVEL_SOURCE_DIR "/tests/sim") != 0)
            _exit(127);
        execl(MORAVEL_PYTHON, MORAVEL_PYTHON, "-m", "camsim", "--port", "0", "--record", record,
              "--device-info", "caps=0,devType=5,rawFps=25", "--firmware-info", "ones", "--dsp-config",
              "distinct", (char *)NULL);
        _exit(127);
    }
    /* Without closing its own write end the parent would never see end of file if the child died,
       and the read loop below would hang. */
    close(out[1]);
    FILE *f = fdopen(out[0], "r");
    char line[256];
    int port = 0;
    /* Other output lines are skipped. End of file before the port line leaves port at 0, which the
       caller treats as failure. */
    while (f && fgets(line, sizeof line, f)) {
        if (sscanf(line, "camsim command port %d", &port) == 1)
            break;
    }
    /* The read end stays open on purpose of the running child: closing it would make the
       simulator's later writes to standard output fail. */
    return port;
}

/* Milliseconds on the monotonic clock, so a change of the system time cannot distort the deadlines
   and durations measured with it. */
static double now_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

/* Atomic because the callback may run on another thread while main polls the flag. */
static atomic_int commands_ok;
static void on_command(CHANNEL_CONTEXT *ch, int32_t code, int32_t success)
{
    (void)ch;
    if (code == 1012 && success)
        commands_ok = 1;
}

static void fill_param(CHANNEL_OPEN_PARAM *p, const char *address, int port, int timeout)
{
    /* Clears the fields not set below, such as capabilityMode, so no stack garbage reaches Open. */
    memset(p, 0, sizeof *p);
    snprintf(p->deviceAddress, sizeof p->deviceAddress, "%s", address);
    p->commandPort = port;
    p->heartbeatMode = 1;
    p->heartbeatTimeout = 10;
    p->connectTimeoutMs = timeout;
}

/* Runs one Open with standard error caught in a file; 1 when `needle` was written. */
static int open_logs(CHANNEL_CONTEXT *ch, CHANNEL_OPEN_PARAM *p, const char *needle, int32_t *result)
{
    /* A writable array, because mkstemp replaces the X characters in place. */
    char path[] = "/tmp/duz_c_api_XXXXXX";
    int fd = mkstemp(path);
    /* Text already buffered goes to the real standard error before descriptor 2 is redirected; the
       second flush, after Open, does the same for the file. The redirection covers the whole
       process, so lines from other threads are caught as well. */
    fflush(stderr);
    int saved = dup(2);
    dup2(fd, 2);
    *result = DUZ_ChannelOpen(ch, p);
    fflush(stderr);
    dup2(saved, 2);
    close(saved);
    char text[8192] = {0};
    /* Descriptor 2 was a duplicate of fd and shared its file offset, which now stands after the
       written text. Reading one byte less than the zeroed buffer keeps the text terminated for
       strstr. */
    lseek(fd, 0, SEEK_SET);
    ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    unlink(path);
    fputs(text, stderr);
    return n > 0 && strstr(text, needle) != NULL;
}

int main(void)
{
    char record[] = "/tmp/duz_c_api_record_XXXXXX";
    /* Creates the file just to reserve a unique name; the simulator opens it by path. */
    int rfd = mkstemp(record);
    close(rfd);
    int port = start_camsim(record);
    CHECK(port > 0);

    CHANNEL_OPEN_PARAM param;
    fill_param(&param, "127.0.0.1", port, 3000);

    /* Open before Init starts nothing. */
    CHANNEL_CONTEXT *early = DUZ_ChannelCreate();
    CHECK(early != NULL);
    CHECK(DUZ_ChannelOpen(early, &param) == 0);
    DUZ_ChannelDestory(early);

    CHECK(DUZ_ChannelInit() == 1);
    CHECK(strcmp(DUZ_ChannelVersion(), "DUZ-SDK V4.0.0.5-Build_20191024 16:00") == 0);
    CHECK(DUZ_ChannelOpen(NULL, &param) == 0);
    CHECK(DUZ_ChannelClose(NULL) == 0);

    CHANNEL_CONTEXT *ch = DUZ_ChannelCreate();
    CHECK(ch != NULL);
    CHECK(DUZ_ChannelClose(ch) == 1); /* never opened */
    CHECK(DUZ_ChannelSetOpt(ch, 8, (void *)on_command) == 1);
    CHECK(DUZ_ChannelOpen(ch, &param) == 1);

    int32_t flag = -1;
    CHECK(DUZ_ChannelQuery(ch, 1, &flag) == 1 && flag == 1);
    double deadline = now_ms() + 10000;
    int32_t raw[3] = {0};
    /* Both conditions are awaited, the callback and the stored record, since either may be seen
       first. The wait polls every 2 ms for at most 10 s. */
    while (now_ms() < deadline && !(commands_ok && DUZ_ChannelRead(ch, 15, raw)))
        nanosleep(&(struct timespec){0, 2000000}, NULL);
    CHECK(commands_ok);
    CHECK(DUZ_ChannelRead(ch, 15, raw) == 1);
    char name[64];
    /* The non-zero fill means that a terminator found within the first 33 bytes must have been
       written by the read. */
    memset(name, 0x55, sizeof name);
    CHECK(DUZ_ChannelRead(ch, 10, name) == 1);
    CHECK(memchr(name, 0, 33) != NULL);
    CHANNEL_FRAME_BUFFER fb = {0};
    /* Static because 640 * 480 * 2 bytes, about 600 KB, is a lot for the stack. */
    static uint16_t frame[640 * 480];
    fb.buffer = frame;
    CHECK(DUZ_ChannelRead(ch, 1, &fb) == 0); /* no raw frame has come */
    CHECK(DUZ_ChannelRead(ch, 99, &fb) == 0);
    /* Lens position: a fresh DSP record asked for and waited for. */
    int32_t lens[3] = {7, -1, 5000};
    CHECK(DUZ_ChannelRead(ch, 25, lens) == 1);
    CHECK(lens[0] == 1);
    uint8_t dsp[164];
    CHECK(DUZ_ChannelRead(ch, 21, dsp) == 1);
    /* The position is bytes 100 and 101 of the DSP record, low byte first; bytes 0x34 and 0x12
       would give 0x1234. The starting values 7 and -1 show that the call overwrote both words. */
    CHECK(lens[1] == (dsp[100] | (dsp[101] << 8)));
    CHECK(DUZ_ChannelWrite(ch, 1011, NULL) == 1);
    uint8_t palette = 3;
    CHECK(DUZ_ChannelWrite(ch, 1009, &palette) == 1);
    CHECK(DUZ_ChannelWrite(ch, 1005, NULL) == 0);
    CHECK(DUZ_ChannelWrite(ch, 1000, NULL) == 0);
    float age = -1.f;
    CHECK(DUZ_ChannelQuery(ch, 2, &age) == 1 && age >= 0.f);
    CHECK(DUZ_ChannelClose(ch) == 1);
    CHECK(DUZ_ChannelQuery(ch, 0, &flag) == 0 && flag == 0);
    DUZ_ChannelDestory(ch);

    /* Unreachable: a closed port, and an address nothing answers; each within the time-out
     * plus 100 ms, with the line. */
    const char *addresses[] = {"127.0.0.1", "192.0.2.1"};
    for (int i = 0; i < 2; ++i) {
        CHANNEL_CONTEXT *c = DUZ_ChannelCreate();
        CHANNEL_OPEN_PARAM p;
        fill_param(&p, addresses[i], i == 0 ? 1 : 20001, 300);
        int32_t result = -1;
        double t0 = now_ms();
        int logged = open_logs(c, &p, "Device Is Not Online!", &result);
        double spent = now_ms() - t0;
        CHECK(result == 0);
        CHECK(logged);
        /* At most 400 ms, which includes the redirection and file reading in open_logs, because
           the clock starts before it. */
        CHECK(spent <= 300 + 100);
        DUZ_ChannelDestory(c);
    }

    DUZ_ChannelQuit();
    if (sim > 0) {
        kill(sim, SIGTERM);
        /* Reaps the child, so the simulator has ended before its record file is removed. */
        waitpid(sim, NULL, 0);
    }
    unlink(record);
    printf("%s\n", failures ? "FAILED" : "OK");
    return failures ? 1 : 0;
}
