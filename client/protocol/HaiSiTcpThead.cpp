/*
 * Runs the command connection to one camera on its own thread. run() clears what an earlier
 * connection left, then gives m_link a set of hooks through which it asks for the address, greets
 * the camera and delivers replies. Send_ methods build a frame and put it in the link's queue,
 * while reply handlers store records in m_records and signal the user interface, whose getters
 * read copies of them. The raw frame rate is the delicate part: requests, the connect sequence and
 * device information replies meet there under m_rawRateMutex. startThread, then stopThread or
 * waitForStop, bound a run.
 */
#include "HaiSiTcpThead.h"

#include "AppPaths.h"
#include "CommandCodes.h"
#include "DeviceTexts.h"
#include "JsonDocumentReader.h"
#include "LinkRequests.h"
#include "LittleEndian.h"
#include "LocalCodePage.h"
#include "MtRecords.h"
#include "NetworkHelpers.h"
#include "PacketProto.h"
#include "ProgramSettings.h"
#include "ThreadStop.h"

#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <memory>
#include <vector>

using namespace LittleEndian;

// noquote stops QDebug from putting quotation marks round QString and QByteArray values.
#define LOG qDebug().noquote()

namespace {

// fgets stores one character less than this, so a longer line would come back in pieces, each
// parsed as an entry of its own.
constexpr int kCorrectTableLine = 2048;

const uint8_t *bytesOf(const char *p) { return reinterpret_cast<const uint8_t *>(p); }

// Text of a fixed field: up to its first NUL, at most `size` bytes.
QByteArray fieldText(const uint8_t *p, size_t size)
{
    // A field filled to its last byte has no NUL, and then the full size is the length. With "AB",
    // a NUL and old bytes behind it, the result is the two bytes "AB".
    const void *nul = std::memchr(p, 0, size);
    return QByteArray(reinterpret_cast<const char *>(p), nul ? int(static_cast<const uint8_t *>(nul) - p) : int(size));
}

// Reads one number the way "%f" does, independent of the process locale (the program's
// locale may use a decimal comma). Leading white space is skipped. Returns false when no
// number starts there.
bool scanFloat(const char *&p, float &out)
{
    // Created on the first call and kept for the process, since making a locale for every number
    // would be wasteful. The initialisation of a static local is thread-safe in C++.
    static locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", locale_t(0));
    char *end = nullptr;
    const float value = strtof_l(p, &end, cLocale);
    // An unmoved end means no number was found; out and p then keep their old values, so the
    // caller can still look at the same position.
    if (end == p)
        return false;
    out = value;
    p = end;
    return true;
}

// The "%f,%f" reading of one table line: the count of numbers read (0, 1 or 2).
int scanEntry(const char *line, float &first, float &second)
{
    // "1.5,2.0" gives 2 and so does "1.5, 2", because blanks before a number are skipped. "1.5 ,2"
    // gives 1, as the comma must follow the first number directly. Anything after the second
    // number is ignored.
    const char *p = line;
    if (!scanFloat(p, first))
        return 0;
    if (*p != ',')
        return 1;
    ++p;
    return scanFloat(p, second) ? 2 : 1;
}

QString ipText(const uint8_t *p) { return BytesToString(p, 4, true, '.'); }

} // namespace

HaiSiTcpThead::HaiSiTcpThead(QObject *parent) : QThread(parent) {}

HaiSiTcpThead::~HaiSiTcpThead()
{
    // Destroying a QThread that still runs is fatal, so the join must also happen when an earlier
    // stop lowered the flag but the run has not ended yet. That is the second branch.
    if (clearRunFlag())
        joinBeforeDestruction(*this, m_timing.stopWaitMs, "HaiSiTcpThead");
    else if (isRunning())
        joinBeforeDestruction(*this, m_timing.stopWaitMs, "HaiSiTcpThead");
}

// run() takes a copy of the timing when it starts, so a change made during a run affects the
// connection from the next run on.
void HaiSiTcpThead::setTiming(const ChannelTiming &timing)
{
    std::lock_guard<std::mutex> lock(m_bindMutex);
    m_timing = timing;
}

ChannelTiming HaiSiTcpThead::timing() const
{
    std::lock_guard<std::mutex> lock(m_bindMutex);
    return m_timing;
}

void HaiSiTcpThead::startThread()
{
    // A start is dropped while the previous run is still winding down, even if its flag is already
    // low. To restart, wait for the old run to end first.
    if (m_link.runFlag() || isRunning())
        return;
    // Raised here and only here, before the thread starts: run() never raises it again, so
    // a stop (or the destructor) that comes before run() begins is kept and ends it.
    m_link.raiseRunFlag();
    start(QThread::InheritPriority);
}

// Waits only if this call is the one that lowered the flag. A second caller returns at once,
// perhaps before the thread has ended; waitForStop is for callers that need the end itself.
void HaiSiTcpThead::stopThread()
{
    if (clearRunFlag())
        stopThreadWithin(*this, m_timing.stopWaitMs, "HaiSiTcpThead");
}

bool HaiSiTcpThead::waitForStop()
{
    // Also when another stop lowered the flag: this caller needs the run's end itself.
    return stopThreadWithin(*this, timing().stopWaitMs, "HaiSiTcpThead");
}

// Raising the flag here does not start a thread, and startThread returns early for as long as it
// is up.
void HaiSiTcpThead::setRunFlag(bool run)
{
    if (run)
        m_link.raiseRunFlag();
    else
        clearRunFlag();
}

bool HaiSiTcpThead::clearRunFlag() { return m_link.clearRunFlag(); }

// The hooks set up in run() read address and port anew at each call, so a change made here needs
// no restart to be seen by them.
void HaiSiTcpThead::setDeviceAddress(const QString &address, int port)
{
    std::lock_guard<std::mutex> lock(m_bindMutex);
    m_hostAddress = address;
    m_tcpPort.store(port);
}

QString HaiSiTcpThead::hostAddress() const
{
    std::lock_guard<std::mutex> lock(m_bindMutex);
    return m_hostAddress;
}

void HaiSiTcpThead::setHostAddress(const QString &address)
{
    std::lock_guard<std::mutex> lock(m_bindMutex);
    m_hostAddress = address;
}

void HaiSiTcpThead::setDeviceRecord(const PtrDeviceData &record)
{
    std::lock_guard<std::mutex> lock(m_bindMutex);
    if (m_deviceRecord != record)
        m_deviceRecord = record;
}

PtrDeviceData HaiSiTcpThead::deviceRecord() const
{
    std::lock_guard<std::mutex> lock(m_bindMutex);
    return m_deviceRecord;
}

// Without a device record the first stream is assumed. The record is fetched once, so the test and
// the use refer to the same one even if another thread replaces it in between.
bool HaiSiTcpThead::isSecondStream() const
{
    const PtrDeviceData record = deviceRecord();
    return record && record->selectedChannel() == 1;
}

void HaiSiTcpThead::setImageSize(int width, int height)
{
    // A size with a zero or negative side is ignored as a whole and the last good one stays. The
    // return to 0 x 0 is done by run() itself.
    if (width > 0 && height > 0) {
        m_rawWidth.store(width);
        m_rawHeight.store(height);
    }
}

// Either pointer may be null if the caller wants one side only. Both values are 0 from the start
// of a run until a size is set.
void HaiSiTcpThead::imageSize(int *width, int *height) const
{
    if (width)
        *width = m_rawWidth.load();
    if (height)
        *height = m_rawHeight.load();
}

bool HaiSiTcpThead::writeRawData(const char *data, int length) { return m_link.writeRaw(data, length); }

// ---------------------------------------------------------------------------------------
// Run loop

void HaiSiTcpThead::run()
{
    const ThreadRunEnd runEnd; // destroyed last: the end of the run, for the joiner
    const ChannelTiming t = timing();
    const QString address = hostAddress();
    LOG << "Reruvere-VID: " << address << " HaiTcpThead In";
    // What belongs to the previous connection is dropped before the link starts, so that the
    // search information, MAC texts and image size of another camera are not shown for this one.
    m_records.invalidateSearchInfo();
    m_macWithheld.store(true);
    m_rawWidth.store(0);
    m_rawHeight.store(0);
    m_spareValue.store(0);

    ChannelConnection::Hooks hooks;
    // Asks for the current address on each call, unlike the copy above, which serves the log lines
    // of this run.
    hooks.host = [this] { return hostAddress(); };
    hooks.port = [this] { return quint16(m_tcpPort.load()); };
    hooks.prepare = [this] { prepareConnection(); };
    hooks.announce = [this] { emit signal_SuccessConnect(); };
    hooks.greet = [this] { greet(); };
    hooks.heartBeat = [this] { Send_HeartBreak(); };
    hooks.reply = [this](const char *payload, int length, uint32_t code) { dispatchReply(payload, length, code); };
    hooks.broken = [this] { emit singal_EnableMutiDataThread(false); };
    m_link.run(t, hooks);

    LOG << "Reruvere-VID: " << "haisiSocketTcp.close() --------------------";
    // The link may also return with the flag still up. Lowering it here lets a later startThread
    // pass its check.
    m_link.clearRunFlag();
    LOG << "Reruvere-VID: " << address << " HaiTcpThead Out";
    m_link.setHeartBeatEnabled(false);
}

void HaiSiTcpThead::prepareConnection()
{
    resetRequestCaches();
    // Set before the channel is seen connected: a rate asked from then on is kept for
    // the connect sequence.
    m_rawStreamSetupPending.store(1);
}

// The order matters at the end: the camera is told whether correction is in use before it gets the
// table. The reply to Send_GetDeviceInfo arrives later in onDeviceInfo, which completes the
// connect sequence with the raw rate.
void HaiSiTcpThead::greet()
{
    Send_SetUdpPort(m_localUdpPort.load());
    Send_GetAllPresetNames();
    Send_GetDeviceInfo();
    Send_GetDspConfigPara();
    // One snapshot serves the whole greeting, so the alarm limit and the correction switch come
    // from the same state of the settings.
    const std::shared_ptr<const ProgramSettingsValues> settings = ProgramSettings::snapshot();
    Send_SetImageAlarm(0, float(settings->HighTemp), float(settings->HighTemp));
    const bool correction = settings->AiMt;
    Send_EnableCorrectTable(correction);
    if (correction)
        Send_SendCorrectTable();
}

// ---------------------------------------------------------------------------------------
// Requests

bool HaiSiTcpThead::queue(const ChannelRequest &request, bool guard)
{
    // With guard set, a request made while no thread runs is dropped instead of waiting in the
    // queue for some later connection. Send_GetDeviceInfo passes false and is queued regardless.
    if (guard && !isRunning())
        return false;
    const QByteArray frame = request.frame();
    // An empty frame means the request could not be packed, and it is reported as a failure like a
    // refused enqueue.
    if (frame.isEmpty())
        return false;
    return m_link.enqueue(frame.constData(), frame.size());
}

bool HaiSiTcpThead::queue(const std::optional<ChannelRequest> &request, bool guard)
{
    // An empty optional ends the expression before it is dereferenced, so builders that refuse
    // their input can be passed in directly.
    return request && queue(*request, guard);
}

void HaiSiTcpThead::Send_SetImageAlarm(ALARM_TYPE alarmType, float max, float min)
{
    // queue would drop the request as well; returning here also keeps the log from naming a
    // request that was not sent.
    if (!isRunning())
        return;
    queue(MeasureRequests::imageAlarm(alarmType, max, min));
    LOG << "Reruvere-VID: COMMAND_SET_IMAGE_ALARM_INFO " << " enAlarmType " << alarmType << " max " << max << " min "
        << min;
}

void HaiSiTcpThead::Send_EnableCorrectTable(bool bEnable)
{
    if (!isRunning())
        return;
    queue(LinkRequests::enableCorrectTable(bEnable));
    LOG << "Reruvere-VID:  EnableCorrectTable " << (bEnable ? "true" : "false");
}

void HaiSiTcpThead::Send_DoZero() { queue(LinkRequests::doZero()); }

void HaiSiTcpThead::Send_RawDataSpeed(int speed, int bTcp)
{
    // Device type 7 gets 50 whatever the caller asked for; setRawFrameRateLocked applies the same
    // rule to the frame rate.
    if (deviceInfo().devType() == 7) {
        speed = 50;
        LOG << "Reruvere-VID: devType 7: raw data speed forced to" << 50;
    }
    queue(LinkRequests::rawDataSpeed(speed, bTcp));
}

void HaiSiTcpThead::Send_SetRawFrameRate(int speed)
{
    // std::mutex is not recursive. Code that already holds this lock, such as onDeviceInfo and
    // requestRawFrames, has to call setRawFrameRateLocked, because coming through here would
    // deadlock.
    std::lock_guard<std::mutex> lock(m_rawRateMutex);
    setRawFrameRateLocked(speed);
}

void HaiSiTcpThead::setRawFrameRateLocked(int speed)
{
    // The caller must hold m_rawRateMutex. The forced value is set first, so the request, the
    // stored record and the remembered wish below all carry 50 and not the number asked for.
    if (deviceInfo().devType() == 7) {
        speed = 50;
        LOG << "Reruvere-VID: devType 7: raw frame rate forced to" << 50;
    }
    if (!isRunning())
        return;
    queue(LinkRequests::rawFrameRate(speed));
    // The camera does not answer this request, so the stored record is updated at once;
    // rawDataFrameRate() would otherwise show the old rate until the next device information.
    m_records.editDeviceInfo([speed](DEVICE_INFO &info) { info.setRawDataFrameRate(uint32_t(speed)); });
    // A rate asked before the connect sequence has set one is the rate that sequence sends.
    if (rawRateStillToSet())
        m_wantedRawRate = speed;
    LOG << "Reruvere-VID: " << "Send Set RawFrameRate " << speed;
}

// A camera with data links gets its raw rate through them, never from the connect sequence.
bool HaiSiTcpThead::rawRateStillToSet() const
{
    // Until a first device record is held the capabilities are unknown, so the connect sequence is
    // assumed to be still ahead.
    if (!m_deviceInfoHeld.load())
        return true;
    // Any one of these three bits is enough to hand the raw rate to the data links. A camera with
    // just CAP_JPEG_STREAM therefore gives false here even while the setup is marked pending.
    const uint32_t links = CAP_TEMP_STREAM | CAP_RAW_FRAME_STREAM | CAP_JPEG_STREAM;
    return m_rawStreamSetupPending.load() != 0 && (deviceInfo().capabilities() & links) == 0;
}

void HaiSiTcpThead::requestRawFrames()
{
    std::lock_guard<std::mutex> lock(m_rawRateMutex);
    // The connect sequence still to come (a request now would be lost with the connection
    // too): it keeps the rate of the record it gets unless that is 0.
    if (rawRateStillToSet() || !isConnected()) {
        // A rate of 0 or more in m_wantedRawRate is an explicit wish and must survive, so only the
        // default is changed. The new value means: use the camera's rate, but 1 if that is 0.
        if (m_wantedRawRate == kRawRateOfCamera)
            m_wantedRawRate = kRawRateOfCameraOrOne;
        return;
    }
    // Frames are already coming, and a faster rate chosen elsewhere must not be lowered to 1.
    if (rawDataFrameRate() > 0)
        return;
    setRawFrameRateLocked(1);
    // The camera answers a new raw rate with nothing; its device information tells what it took.
    Send_GetDeviceInfo();
}

void HaiSiTcpThead::Send_SetUdpPort(unsigned short udpLocalPort) { queue(LinkRequests::udpPort(udpLocalPort)); }

void HaiSiTcpThead::Send_GetAllPresetNames() { queue(LinkRequests::allPresetNames()); }

void HaiSiTcpThead::Send_GetDeviceInfo()
{
    queue(LinkRequests::deviceInfo(), false);
    LOG << "Reruvere-VID: GetDeviceInfo() ";
}

void HaiSiTcpThead::Send_ConnectIni() { queue(LinkRequests::connectInit()); }

void HaiSiTcpThead::Send_HeartBreak() { queue(LinkRequests::heartBeat()); }

void HaiSiTcpThead::Send_GetDspConfigPara()
{
    if (!isRunning())
        return;
    queue(LinkRequests::dspConfig());
    LOG << "Reruvere-VID: Send_GetDspConfigPara-----------------------------";
}

void HaiSiTcpThead::Packet_HeartBreak(char *cmd, int *cmdlen)
{
    // cmd must have room for the whole heartbeat frame. cmdlen is purely an output: its value on
    // entry is not read as a buffer size.
    if (!cmd || !cmdlen)
        return;
    const QByteArray frame = LinkRequests::heartBeat().frame();
    std::memcpy(cmd, frame.constData(), size_t(frame.size()));
    *cmdlen = frame.size();
}

void HaiSiTcpThead::Send_SendCorrectTable()
{
    if (!isRunning())
        return;
    // fopen takes bytes, so the path is converted to the encoding the file system uses for names.
    const QByteArray path = QFile::encodeName(AppPaths::filePath(QStringLiteral("td.tdp")));
    FILE *file = std::fopen(path.constData(), "r");
    if (!file)
        return;
    LOG << "Reruvere-VID: find camera data, ready save...";
    std::vector<std::pair<float, float>> entries;
    int n = 0;
    char line[kCorrectTableLine];
    bool cancelled = false;
    // Lines beyond the table's capacity are left unread and do no harm, even if they are
    // malformed.
    while (n < LinkRequests::kCorrectTableEntries) {
        if (!std::fgets(line, sizeof line, file))
            break;
        float first = 0, second = 0;
        // One bad line discards the whole table: three good lines and then a broken one send
        // nothing, while three good lines and the end of the file send three entries. A blank line
        // counts as bad, even at the end of the file.
        if (scanEntry(line, first, second) < 2) {
            LOG << "Reruvere-VID: find incorrect camera data line:" << n;
            LOG << "Reruvere-VID: not save camera data " << n << 0;
            cancelled = true;
            break;
        }
        entries.emplace_back(first, second);
        ++n;
    }
    // Reached on each way out of the loop, so the file is closed before the cancelled and empty
    // cases return.
    std::fclose(file);
    if (cancelled)
        return;
    if (n == 0) {
        LOG << "Reruvere-VID: not save camera data " << 0 << 1;
        return;
    }
    queue(LinkRequests::correctTable(entries));
    LOG << "Reruvere-VID: save camera data " << n;
}

// ---------------------------------------------------------------------------------------
// Replies that fill the device, firmware and gray-alarm records

void HaiSiTcpThead::onDeviceInfo(const char *payload, int length)
{
    LOG << "Reruvere-VID: DEVICE_INFO Arrive---------------------------------" << length << 1704;
    // The length must match exactly, as the record is stored as one block. A refused reply leaves
    // the old record and the pending raw rate setup untouched.
    if (length != int(DEVICE_INFO::kSize)) {
        LOG << "Reruvere-VID: Fatal error-------------RES_GET_DEVICE_INFO " << "Len Error! = " << length
            << " sizeof(DEVICE_INFO)=" << 1704;
        return;
    }
    LOG << "Reruvere-VID: memcpy _pDEVICE_INFO " << 1704 << 1704;
    // Stored before the flag, the counter and the signals, so whoever reacts to one of them
    // already reads the new record.
    const uint32_t caps = m_records.storeDeviceInfo(payload);
    m_deviceInfoHeld.store(true);
    m_deviceInfoReplies.fetch_add(1);
    LOG << "Reruvere-VID: DEVICE_INFO Capabilities " << caps;
    emit signal_queue_UpdateDeviceInfo();
    emit signal_queue_UpdateRawFrameConfig();
    emit signal_queue_UpdateVideoConfig();
    // These cameras deliver raw frames over separate links, so the listener is told to open them.
    // The pending mark stays set on this path; rawRateStillToSet allows for that by testing the
    // capabilities too.
    if (GetCap_TempStream() || GetCap_RawFrameStream() || GetCap_JpegStream()) {
        emit singal_EnableMutiDataThread(true);
        return;
    }
    // Under the rate lock, so a rate asked meanwhile is either sent after this one or is the
    // one sent here.
    std::unique_lock<std::mutex> rateLock(m_rawRateMutex);
    // exchange lets one reply per connection through. Later replies, such as those requested by
    // requestRawFrames, refresh the record but do not set the rate again.
    if (m_rawStreamSetupPending.exchange(0) == 0)
        return;
    Send_RawDataSpeed(1, 0);
    const DEVICE_INFO info = deviceInfo();
    int rate = int(info.RawDataFrameRate());
    // An explicit wish wins over the camera's rate. With 25 in the record, a wish of 9 sends 9 and
    // no wish sends 25; with 0 in the record, kRawRateOfCameraOrOne sends 1 and kRawRateOfCamera
    // sends 0.
    if (m_wantedRawRate >= 0)
        rate = m_wantedRawRate;
    else if (m_wantedRawRate == kRawRateOfCameraOrOne && rate == 0)
        rate = 1;
    // The wish is used up, so the next connection starts from the camera's own rate. The call
    // below does not store it again, because the pending mark is already 0.
    m_wantedRawRate = kRawRateOfCamera;
    LOG << "Reruvere-VID: Send Ini Raw Fps " << rate;
    setRawFrameRateLocked(rate);
    // The rate is settled, so other threads need not wait for the remaining requests.
    rateLock.unlock();
    if (info.devType() == 7) {
        Send_ConnectIni();
        Send_DoZero();
    }
}

void HaiSiTcpThead::onFirmwareInfo(const char *payload, int length)
{
    LOG << "Reruvere-VID: RES_GET_FIRMWARE_INFO------------------------------------ " << 4120;
    // Shorter payloads would leave part of the record stale; they are refused like an
    // untagged one.
    if (length >= int(FIRMWARE_INFO::kSize) && hasRecordTag(bytesOf(payload), size_t(length))) {
        const uint32_t magic = m_records.storeFirmwareInfo(payload);
        emit signal_queue_UpdateFIRMWARE_INFO();
        LOG << "Reruvere-VID: RES_GET_FIRMWARE_INFO--magic " << magic;
        return;
    }
    LOG << "Reruvere-VID: RES_GET_FIRMWARE_INFO Error u32Magic";
}

void HaiSiTcpThead::onGrayAlarmInfo(const char *payload, int length)
{
    LOG << "Reruvere-VID: Gray Alarm--len: " << length << " sizeof(struct): " << int(kGrayAlarmInfoSize);
    // Checked before the first read, because the count and both corner tables are taken straight
    // from the payload.
    if (length < int(kGrayAlarmInfoSize)) {
        logDroppedReply(0x1122, length);
        return;
    }
    const uint8_t *p = bytesOf(payload);
    const uint32_t n = u32(p);
    LOG << "Reruvere-VID: Gray Alarm Count: " << n;
    // The layout has room for four rectangles; a larger count would make the loop read corners
    // from the wrong table and then past the block.
    if (n > 4) {
        LOG << "Reruvere-VID:RES_GRAY_ALARMINFO Error! u32AlarmRectValidNum=" << n;
        return;
    }
    for (uint32_t i = 0; i < n; ++i) {
        // The count takes bytes 0 to 3, four top-left corners bytes 4 to 19 and four bottom-right
        // corners bytes 20 to 35. Rectangle 1 thus pairs offset 8 with offset 24. The values are
        // logged and not stored.
        const uint8_t *tl = p + 4 + 4 * i;
        const uint8_t *br = p + 20 + 4 * i;
        LOG << "Reruvere-VID:  TopLeft" << "(" << u16(tl) << "," << u16(tl + 2) << ")" << "  BottemRight" << "("
            << u16(br) << "," << u16(br + 2) << ")";
    }
}

void HaiSiTcpThead::storePtzClientRes(const uint32_t *words, unsigned length)
{
    LOG << "Reruvere-VID: Res" << " PTZ_CLIENT_RES_t" << length;
    // The pointer and the length are checked before the words are stored, so a short reply leaves
    // the last result in place and raises no signal.
    if (!words || length < PTZ_CLIENT_RES_t::kSize) {
        logDroppedReply(RES_SET_KoreanDambira, int(length));
        return;
    }
    m_records.storePtzClientRes(words);
    emit signal_queue_koreanCustomRet();
}

// ---------------------------------------------------------------------------------------
// Preset names

bool HaiSiTcpThead::Json2PresetName(QByteArray &byteJson)
{
    QJsonParseError error;
    const QJsonDocument doc = JsonDocumentReader::fromJson(byteJson, &error);
    // False is returned for a document that cannot be parsed or has no "names" array. Faulty
    // entries inside the array are skipped and still end in true: with {"id":3,"name":"Gate"} and
    // {"id":4}, only preset 3 is named.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject root = doc.object();
    if (!root.contains(QStringLiteral("names")) || !root.value(QStringLiteral("names")).isArray())
        return false;
    const QJsonArray names = root.value(QStringLiteral("names")).toArray();
    for (const QJsonValue &element : names) {
        if (!element.isObject())
            continue;
        const QJsonObject entry = element.toObject();
        // Separate flags are needed because 0 and an empty text are valid values and cannot stand
        // for a missing field.
        bool haveId = false, haveName = false;
        int preset = 0;
        QString name;
        const QJsonValue id = entry.value(QStringLiteral("id"));
        // The integer part of a number that fits a preset number; anything else is skipped.
        if (id.isDouble() && std::isfinite(id.toDouble()) && std::fabs(id.toDouble()) < 2147483647.0) {
            preset = int(id.toDouble());
            haveId = true;
            LOG << "Reruvere-VID: id " << preset;
        }
        const QJsonValue text = entry.value(QStringLiteral("name"));
        if (text.isString()) {
            name = text.toString();
            haveName = true;
            LOG << "Reruvere-VID: name " << name;
        }
        if (haveId && haveName)
            SetPresetName(preset, name);
    }
    return true;
}

QString HaiSiTcpThead::GetPresetName(int preset)
{
    // Presets are numbered from 1 for callers and from 0 in the record, so preset 1 is entry 0;
    // SetPresetName makes the same shift. Without a record the result is a null string.
    const PtrDeviceData record = deviceRecord();
    return record ? record->presetName(preset - 1) : QString();
}

void HaiSiTcpThead::SetPresetName(int preset, QString strName)
{
    const PtrDeviceData record = deviceRecord();
    if (!record)
        return;
    record->setPresetName(preset - 1, strName);
    LOG << "Reruvere-VID: SetPresetName " << strName;
}

// ---------------------------------------------------------------------------------------
// Getters

DEVICE_INFO HaiSiTcpThead::deviceInfo() const { return m_records.deviceInfo(); }

VIDEO_CONFIG HaiSiTcpThead::videoConfig() const
{
    const int stream = isSecondStream() ? 1 : 0;
    // A copy, so the conversion of the rate-control letter below leaves the stored record alone.
    VIDEO_CONFIG config = deviceInfo().video(stream);
    // Callers get the rate-control index; the stored record keeps the camera's letter, so
    // an export still carries what the camera sent.
    config.cRcMode = char(rateControlLetterToIndex(config.cRcMode));
    return config;
}

RAW_FRAME_CONFIG HaiSiTcpThead::rawFrameConfig() const { return deviceInfo().rawFrame(); }

IMAGE_CONFIG HaiSiTcpThead::imageConfig() const { return m_records.imageConfig(); }

OSD_CONFIG HaiSiTcpThead::osdConfig() const { return m_records.osdConfig(); }

FIRMWARE_INFO HaiSiTcpThead::firmwareInfo() const { return m_records.firmwareInfo(); }

DSP_CONFIG_PARA HaiSiTcpThead::dspConfig() const { return m_records.dspConfig(); }

void HaiSiTcpThead::streamName(QByteArray &out) const
{
    out = m_records.jsonNetConfig();
}

QString HaiSiTcpThead::runtimeInfo() const { return m_records.runtimeInfo(); }

QVector<START_TIME_STAMP> HaiSiTcpThead::startTimeStamps(int *count) const
{
    // The count reported is the fixed table size, not the number of entries the camera has filled.
    if (count)
        *count = kStartTimeStamps;
    return m_records.startTimeStamps();
}

int HaiSiTcpThead::startTimeStampIndex() const { return m_records.startTimeStampIndex(); }

PTZ_CLIENT_RES_t HaiSiTcpThead::ptzClientRes() const { return m_records.ptzClientRes(); }

void HaiSiTcpThead::rs232Config(PORT_CONFIG *out) const
{
    if (out)
        *out = deviceInfo().rs232();
}

void HaiSiTcpThead::rs485Config(PORT_CONFIG *out) const
{
    if (out)
        *out = deviceInfo().rs485();
}

void HaiSiTcpThead::extraConfig(HEATING_INFO *out) const
{
    if (out)
        *out = deviceInfo().heating();
}

QString HaiSiTcpThead::serialNumber() const
{
    // The local copy keeps the bytes alive while fieldText reads them; a pointer into the
    // temporary returned by deviceInfo() would dangle after the statement.
    const DEVICE_INFO info = deviceInfo();
    return QString::fromLatin1(fieldText(info.bytes + DEVICE_INFO::kOffsetSn, 96));
}

QString HaiSiTcpThead::softwareVersion() const
{
    const DEVICE_INFO info = deviceInfo();
    return QString::fromLatin1(fieldText(info.bytes + DEVICE_INFO::kOffsetSoftVer, 32));
}

QString HaiSiTcpThead::deviceName() const
{
    // The temporary byte array lives until the end of the full expression, and fieldText copies
    // out of it before then. Up to 32 bytes are searched, so the stored name must be that long.
    // Unlike the serial number, it is decoded with the local code page.
    return LocalCodePage::toUnicode(fieldText(reinterpret_cast<const uint8_t *>(deviceNameBytes().constData()), 32));
}

QByteArray HaiSiTcpThead::deviceNameBytes() const { return m_records.deviceNameBytes(); }

QString HaiSiTcpThead::deviceTypeName() const { return ModelNameFromCode(deviceInfo().devType()); }

uint16_t HaiSiTcpThead::tcpServerPort() const { return deviceInfo().TCPServerPort(); }
uint16_t HaiSiTcpThead::rtspPort() const { return deviceInfo().RtspPort(); }
uint16_t HaiSiTcpThead::onvifPort() const { return deviceInfo().OnvifPort(); }
uint16_t HaiSiTcpThead::httpPort() const { return deviceInfo().HttpPort(); }

QString HaiSiTcpThead::macAddress() const
{
    const DEVICE_INFO info = deviceInfo();
    const uint8_t *m = info.mac();
    return QString::asprintf("%02X-%02X-%02X-%02X-%02X-%02X", m[0], m[1], m[2], m[3], m[4], m[5]);
}

bool HaiSiTcpThead::macText(QString &out) const
{
    // run() withholds the address at its start, so the MAC of a previously connected camera is not
    // handed out. On false, out keeps its old content; macHex follows the same rule, while
    // macAddress formats whatever is stored.
    if (m_macWithheld.load())
        return false;
    const DEVICE_INFO info = deviceInfo();
    const uint8_t *m = info.mac();
    out = QString::asprintf("mac%02X%02X%02X%02X%02X%02X", m[0], m[1], m[2], m[3], m[4], m[5]);
    return true;
}

bool HaiSiTcpThead::macHex(QString &out) const
{
    if (m_macWithheld.load())
        return false;
    const DEVICE_INFO info = deviceInfo();
    const uint8_t *m = info.mac();
    out = QString::asprintf("%02X%02X%02X%02X%02X%02X", m[0], m[1], m[2], m[3], m[4], m[5]);
    return true;
}

QString HaiSiTcpThead::ipAddress() const { return ipText(deviceInfo().ip()); }
QString HaiSiTcpThead::netmask() const { return ipText(deviceInfo().netmask()); }
QString HaiSiTcpThead::gateway() const { return ipText(deviceInfo().gateway()); }
bool HaiSiTcpThead::useDhcp() const { return deviceInfo().useDhcp() != 0; }

// Follows the selected channel like videoConfig, so the result can change without a new reply from
// the camera.
uint32_t HaiSiTcpThead::videoFrameRate() const { return deviceInfo().video(isSecondStream() ? 1 : 0).FrameRate; }
uint32_t HaiSiTcpThead::rawDataFrameRate() const { return deviceInfo().RawDataFrameRate(); }
uint32_t HaiSiTcpThead::deviceInfoTailWord() const { return deviceInfo().sendTimeout(); }
// Until the camera's device record arrives its head is taken to answer at the usual address 1.
uint32_t HaiSiTcpThead::rs485Address() const { return m_deviceInfoHeld.load() ? deviceInfo().rs485().address : 1; }

QByteArray HaiSiTcpThead::ptzSchedule() const { return m_records.ptzSchedule(); }

QByteArray HaiSiTcpThead::presetNameDocument() const { return m_records.presetNameDocument(); }

DeviceSearchInfo HaiSiTcpThead::searchInfo(bool *valid) const
{
    return m_records.searchInfo(valid);
}

bool HaiSiTcpThead::capability(uint32_t bit, const char *label) const
{
    // Reads the record anew at each call and logs the answer, so repeated checks show up as
    // repeated log lines.
    const bool on = (deviceInfo().capabilities() & bit) != 0;
    LOG << label << (on ? "true" : "false");
    return on;
}

bool HaiSiTcpThead::GetCap_Upgrade() const { return capability(CAP_UPGRADE, "Reruvere-VID: GetCap_Upgrade "); }
bool HaiSiTcpThead::GetCap_TempStream() const
{
    return capability(CAP_TEMP_STREAM, "Reruvere-VID: GetCap_TempStream ");
}
bool HaiSiTcpThead::GetCap_RawFrameStream() const
{
    return capability(CAP_RAW_FRAME_STREAM, "Reruvere-VID: GetCap_RawFrameStream ");
}
bool HaiSiTcpThead::GetCap_JpegStream() const
{
    return capability(CAP_JPEG_STREAM, "Reruvere-VID: GetCap_JpegStream ");
}
bool HaiSiTcpThead::GetCap_DataServer() const
{
    return capability(CAP_DATA_SERVER, "Reruvere-VID: GetCap_DataServer ");
}

// ---------------------------------------------------------------------------------------
// Diagnostics

void HaiSiTcpThead::dumpOsdConfig(const OSD_CONFIG *osd) const
{
    if (!osd)
        return;
    LOG << "dispWeek " << osd->dispWeek();
    LOG << "timefmt " << osd->timefmt();
    LOG << "datefmt " << osd->datefmt();
    LOG << "osdNum " << osd->osdNum();
    for (int i = 0; i < 4; ++i) {
        const OSD_INFO e = osd->osdInfo(i);
        LOG << "osd Info " + QString::number(i);
        LOG << "enable " << e.enable;
        LOG << "posx " << e.posx;
        LOG << "posy " << e.posy;
        LOG << "str " << LocalCodePage::toUnicode(fieldText(reinterpret_cast<const uint8_t *>(e.str), sizeof e.str));
        LOG << "isupdate " << e.isupdate;
    }
}

void HaiSiTcpThead::dumpDeviceInfo(QTextStream &out) const
{
    // One copy serves the whole dump, so a reply arriving meanwhile cannot mix two records in the
    // output.
    const DEVICE_INFO d = deviceInfo();
    auto line = [&out](const QString &label, const QString &value) { out << label << ":" << value << "\r\n"; };
    // The 64-bit parameter holds the full range of uint32_t: 4294967295 is printed as such and not
    // as -1.
    auto num = [](qint64 v) { return QString::number(v); };
    auto dotted = [](const uint8_t *p, int n) { return BytesToString(p, n, true, '.'); };
    // Decodes in the local code page and stops at the first NUL, so leftover bytes behind a short
    // text are not written out.
    auto text = [](const uint8_t *p, size_t n) { return LocalCodePage::toUnicode(fieldText(p, n)); };

    line("Magic", num(d.Magic()));
    line("Vesion ", num(d.Vesion()));
    line("TCPServerPort", num(d.TCPServerPort()));
    line("UDPRawDataPort", num(d.UDPRawDataPort()));
    line("sn", text(d.bytes + DEVICE_INFO::kOffsetSn, 96));
    line("softVer", text(d.bytes + DEVICE_INFO::kOffsetSoftVer, 32));
    line("devName", text(d.bytes + DEVICE_INFO::kOffsetDevName, 32));
    line("mac", dotted(d.mac(), 6));
    line("devType", num(d.devType()));
    line("RtspPort", num(d.RtspPort()));
    line("OnvifPort", num(d.OnvifPort()));
    line("HttpPort", num(d.HttpPort()));
    line("OsdUpdateFlag", num(d.OsdUpdateFlag()));
    // The baud label is passed in whole because it does not always follow the prefix: the rs232
    // port uses "s232.baud". Readers of the dump may depend on these spellings.
    auto port = [&](const PORT_CONFIG &c, const QString &prefix, const QString &baudLabel) {
        line(prefix + "protocol", num(c.protocol));
        line(baudLabel, num(c.baud));
        line(prefix + "databits", num(c.databits));
        line(prefix + "stopbits", num(c.stopbits));
        line(prefix + "parity", QString(QLatin1Char(c.parity)));
        line(prefix + "address", num(c.address));
    };
    port(d.portIn(), "rs232 In ", "rs232 In baud");
    port(d.rs232(), "rs232.", "s232.baud");
    port(d.rs485(), "rs485.", "rs485.baud");
    const OSD_CONFIG osd = d.osdConfig();
    line("osdConfig.dispWeek ", num(osd.dispWeek()));
    line("osdConfig.timefmt ", num(osd.timefmt()));
    line("osdConfig.datefmt ", num(osd.datefmt()));
    line("osdConfig.osdNum ", num(osd.osdNum()));
    for (int i = 0; i < 4; ++i) {
        const OSD_INFO e = osd.osdInfo(i);
        const QString p = "osdConfig.osdInfo" + QString::number(i);
        line(p + " enable", num(e.enable));
        line(p + " posx", num(e.posx));
        line(p + " posy", num(e.posy));
        line(p + " str", text(reinterpret_cast<const uint8_t *>(e.str), sizeof e.str));
        line(p + " isupdate", num(e.isupdate));
    }
    for (int s = 0; s < 2; ++s) {
        // Taken from the record and not through videoConfig(), so both streams are written
        // whatever channel is selected, and cRcMode appears as the camera's letter.
        const VIDEO_CONFIG v = d.video(s);
        const QString p = "stream" + QString::number(s);
        line(p + " SensorType ", num(v.SensorType));
        line(p + " StreamType ", num(v.StreamType));
        line(p + " VideoType ", num(v.VideoType));
        line(p + " EncodeType ", num(v.EncodeType));
        line(p + " EncodeProfile ", num(v.EncodeProfile));
        line(p + " EncodeWidth ", num(v.EncodeWidth));
        line(p + " EncodeHeight ", num(v.EncodeHeight));
        line(p + " FrameRate ", num(v.FrameRate));
        line(p + " FrameInterval ", num(v.FrameInterval));
        line(p + " MaxBitRate ", num(v.MaxBitRate));
        line(p + " VideoInputMode ", num(v.VideoInputMode));
        line(p + " cRcMode ", QString(QLatin1Char(v.cRcMode)));
        line(p + " VideoSize ", num(v.VideoSize));
        line(p + " MaxFrameRate ", num(v.MaxFrameRate));
        line(p + " InputWidth ", num(v.InputWidth));
        line(p + " InputHeight", num(v.InputHeight));
    }
    for (int s = 0; s < 2; ++s) {
        // Each stream has its own attribute block, in which luma is the 32-bit word at offset 4
        // and contrast the one at offset 8.
        const uint8_t *a = d.bytes + (s ? DEVICE_INFO::kOffsetImageAttr1 : DEVICE_INFO::kOffsetImageAttr0);
        const QString p = "stream" + QString::number(s);
        line(p + " CSCLuma ", num(u32(a + 4)));
        line(p + " CSCContrast ", num(u32(a + 8)));
    }
    line("stJpegCfg Width", num(d.jpegWidth()));
    line("stJpegCfg Height", num(d.jpegHeight()));
    line("stJpegCfg EncodeProfile", num(d.jpegEncodeProfile()));
    const RAW_FRAME_CONFIG r = d.rawFrame();
    line("RawFrameCfg.Offset", num(r.Offset));
    line("RawFrameCfg.RawDataWidth", num(r.RawDataWidth));
    line("RawFrameCfg.RawDataHeight", num(r.RawDataHeight));
    line("RawFrameCfg.RawDataFrameRate", num(r.RawDataFrameRate));
    line("RawFrameCfg.u32Size", num(r.u32Size));
    line("RawFrameCfg.TempFrameRate", num(r.TempFrameRate));
    line("CfgInfo.use_dhcp ", num(d.useDhcp()));
    line("NetCfgInfo.mac", dotted(d.netMac(), 6));
    line("NetCfgInfo.ip", dotted(d.ip(), 4));
    line("NetCfgInfo.netmask", dotted(d.netmask(), 4));
    line("NetCfgInfo.gateway", dotted(d.gateway(), 4));
    line("NetCfgInfo.dns", dotted(d.dns(), 4));
    line("NetCfgInfo.dns1", dotted(d.dns1(), 4));
    line("MaxConnections", num(d.MaxConnections()));
}
