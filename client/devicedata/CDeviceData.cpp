/*
 * Builds, copies, saves and loads the record of one camera, and looks up its weekly schedule.
 * write puts the items out in a fixed order without a version number, and read takes them back in
 * that order, stopping where the given file version ends, so the two must change together.
 * Passwords pass through SecretProtector in both directions. The copy constructor, the assignment
 * and copyTo share copyFieldsFrom for the plain fields and handle the atomics and the locked data
 * themselves. Preset names and cruise paths are guarded by one mutex, and their getters hand out
 * copies.
 */
#include "CDeviceData.h"

#include "SecretProtector.h"

#include <QDebug>

#include <cstring>

namespace {
// An empty cruise path: path index, no points.
QByteArray emptyCruisePath(int index)
{
    QByteArray record(CDeviceData::kCruisePathBytes, '\0');
    record[0] = char(index);
    return record;
}

// Size that fromBuffer and toBuffer assume for every text buffer of the ONVIF record, terminator
// included.
constexpr int kOnvifBufferBytes = DUZ_ONVIF_TEXT_SIZE;

// The 23 texts of the ONVIF record in the record's order.
QVector<char **> onvifTexts(OnvifDeviceRecord *r)
{
    // Returns the addresses of the record's own pointers, valid only while the record lives. The
    // order is the file format: 5 addresses, 3 texts for each of 3 profiles and 9 device texts
    // make 23. A change here also affects kOnvifPasswordText and the run of empty texts in write.
    QVector<char **> t{&r->endpointReference, &r->deviceServerAddr, &r->mediaServerAddr,
                       &r->ptzServerAddr, &r->imagingServerAddr};
    for (OnvifProfileEntry &p : r->profiles) {
        t << &p.streamUri << &p.profileToken << &p.videoSourceToken;
    }
    t << &r->hardware << &r->name << &r->firmwareVersion << &r->location << &r->serialNumber
      << &r->cmdServerPortText << &r->deviceIp << &r->userName << &r->password;
    return t;
}
// Index of the password, the last of the 23 texts. If it no longer matched the list, the password
// would go to the file as plain text.
constexpr int kOnvifPasswordText = 22;

QString fromBuffer(const char *buffer)
{
    // strnlen bounds the scan, so a buffer without a terminator is not read past its end. A null
    // buffer gives a null string.
    return buffer ? QString::fromUtf8(buffer, int(strnlen(buffer, kOnvifBufferBytes))) : QString();
}

// Copies a text into a library buffer only when it fits with its terminator; a longer text
// leaves the buffer empty.
void toBuffer(char *buffer, const QString &text)
{
    if (!buffer)
        return;
    std::memset(buffer, 0, kOnvifBufferBytes);
    const QByteArray utf8 = text.toUtf8();
    // The size counts UTF-8 bytes, not characters, and must be strictly smaller so that at least
    // one zero from the memset remains as terminator.
    if (utf8.size() < kOnvifBufferBytes)
        std::memcpy(buffer, utf8.constData(), size_t(utf8.size()));
}

QString readPassword(QDataStream &in, int version, const SecretProtector &secrets)
{
    QString text;
    in >> text;
    // Files before version 14 hold plain passwords, so their text is taken as it is even if it
    // looks protected. From 14 on, a text without the protected form is still accepted as plain.
    if (version < 14 || !SecretProtector::isProtected(text))
        return text;
    QString plain;
    // The text has already been taken from the stream, so a failed decryption costs only this
    // password and the rest of the record loads normally.
    if (!secrets.unprotect(text, &plain)) {
        qWarning() << "Reruvere-VID: config: a stored password cannot be decrypted with this user's key; left empty";
        return QString();
    }
    return plain;
}

void writePassword(QDataStream &out, const QString &password, const SecretProtector &secrets)
{
    if (password.isEmpty()) {
        // An empty password is written directly, so it neither needs a key nor sets off the
        // warning below.
        out << password;
        return;
    }
    const QString protectedText = secrets.protect(password);
    if (protectedText.isEmpty())
        qWarning() << "Reruvere-VID: config: password not stored, no key to protect it";
    // If protecting failed, this writes an empty string instead of the plain password. One string
    // goes out in every case, which keeps the items after it in place.
    out << protectedText;
}

bool ok(const QDataStream &s)
{
    return s.status() == QDataStream::Ok;
}
} // namespace

CDeviceData::CDeviceData()
{
    // Every preset index from 0 to 254 gets an entry, so presetNames() of a new record lists them
    // all with empty names.
    for (int i = 0; i < kPresetNames; ++i)
        m_presetNames.insert(i, QString());
    for (int i = 0; i < kCruisePaths; ++i)
        m_cruisePaths[i] = emptyCruisePath(i);
    for (int i = 0; i < kCruiseDefinitions; ++i)
        cruiseDefinitions.insert(i, QList<CruiseDefPoint>());
}

// Written by hand because the mutex and the atomics cannot be copied. The new record is not yet
// visible to other threads, so its own members are set without the lock, while the source is read
// through its locking getters.
CDeviceData::CDeviceData(const CDeviceData &other)
    : m_streamMode(other.streamMode()), m_commandPort(other.commandPort()),
      m_selectedChannel(other.selectedChannel())
{
    copyFieldsFrom(other);
    m_presetNames = other.presetNames();
    for (int i = 0; i < kCruisePaths; ++i)
        m_cruisePaths[i] = other.cruisePath(i);
    m_cruisePathToSend = other.cruisePathToSend();
    session = other.session;
}

CDeviceData &CDeviceData::operator=(const CDeviceData &other)
{
    // Needed because copyFieldsFrom clears the channel list before it reads the source's;
    // assigning a record to itself would lose its channels.
    if (this == &other)
        return *this;
    setStreamMode(other.streamMode());
    setCommandPort(other.commandPort());
    setSelectedChannel(other.selectedChannel());
    copyFieldsFrom(other);
    session = other.session;
    // Everything locked is fetched from the source before this record's own mutex is taken. The
    // two locks are never held together, so two threads assigning a pair of records to each other
    // cannot deadlock.
    const QMap<int, QString> names = other.presetNames();
    QByteArray paths[kCruisePaths];
    for (int i = 0; i < kCruisePaths; ++i)
        paths[i] = other.cruisePath(i);
    const QByteArray toSend = other.cruisePathToSend();
    std::lock_guard<std::mutex> lock(m_ptzMutex);
    m_cruisePathToSend = toSend;
    m_presetNames = names;
    for (int i = 0; i < kCruisePaths; ++i)
        m_cruisePaths[i] = paths[i];
    return *this;
}

// Copies the plain fields only; the atomics, preset names, cruise paths and session are left to
// the callers. A new plain field must be added here, or all three ways of copying lose it.
void CDeviceData::copyFieldsFrom(const CDeviceData &o)
{
    reserved1 = o.reserved1;
    deviceServiceAddr = o.deviceServiceAddr;
    mediaServiceAddr = o.mediaServiceAddr;
    ptzServiceAddr = o.ptzServiceAddr;
    reserved2 = o.reserved2;
    ip = o.ip;
    deviceName = o.deviceName;
    userName = o.userName;
    password = o.password;
    channels.clear();
    for (const PtrDeviceChannel &c : o.channels)
        channels.append(PtrDeviceChannel::create(c ? *c : DeviceChannel()));
    modelName = o.modelName;
    ptzProtocol = o.ptzProtocol;
    baudRate = o.baudRate;
    ptzAddress = o.ptzAddress;
    railAddress = o.railAddress;
    cruiseDefinitions = o.cruiseDefinitions;
    extraNumbers = o.extraNumbers;
    searchAnswerHead = o.searchAnswerHead;
    imagingServiceAddr = o.imagingServiceAddr;
    connectStatus1 = o.connectStatus1;
    connectStatus2 = o.connectStatus2;
    firmwareText = o.firmwareText;
    macText = o.macText;
    rawDataPort = o.rawDataPort;
    specialModel = o.specialModel;
    rtspPort = o.rtspPort;
    onvifPort = o.onvifPort;
    onvif = o.onvif;
    deviceKind = o.deviceKind;
    scheduleOn = o.scheduleOn;
    scheduleRow1On = o.scheduleRow1On;
    scheduleRow2On = o.scheduleRow2On;
    scheduleRow3On = o.scheduleRow3On;
    weeklySchedule = o.weeklySchedule;
    deviceType = o.deviceType;
    dataLinksOverTcp = o.dataLinksOverTcp;
    referenceTemp = o.referenceTemp;
    extText1 = o.extText1;
    extText2 = o.extText2;
    extNumber = o.extNumber;
    dhcpValue = o.dhcpValue;
}

void CDeviceData::copyTo(CDeviceData *target) const
{
    if (!target || target == this)
        return;
    target->setStreamMode(streamMode());
    target->setCommandPort(commandPort());
    target->setSelectedChannel(selectedChannel());
    target->copyFieldsFrom(*this);
    // The names are copied and the source's lock released before the target's lock is taken.
    target->setPresetNames(presetNames());
}

int CDeviceData::validChannelIndex() const
{
    const int selected = selectedChannel();
    // An empty channel list also gives 0, so check channelCount() before using the result as an
    // index. With one channel, a selected channel of 1 gives 0.
    return selected >= 0 && selected < channels.size() ? selected : 0;
}

void CDeviceData::write(QDataStream &out, const SecretProtector &secrets) const
{
    out << reserved1 << deviceServiceAddr << mediaServiceAddr << ptzServiceAddr << reserved2 << ip
        << deviceName << modelName << userName;
    writePassword(out, password, secrets);
    out << qint32(channels.size());
    // A null entry is written as a default channel, so the number of channels matches the count
    // just written.
    for (const PtrDeviceChannel &c : channels)
        (c ? *c : DeviceChannel()).write(out);
    out << qint32(baudRate) << qint32(ptzAddress) << qint32(railAddress);
    // Works from one copy, so the count and the entries agree even if the command channel changes
    // names meanwhile.
    const QMap<int, QString> names = presetNames();
    out << qint32(names.size());
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        out << qint32(it.key()) << it.value();
    out << qint32(cruiseDefinitions.size());
    for (auto it = cruiseDefinitions.cbegin(); it != cruiseDefinitions.cend(); ++it) {
        out << qint32(it.key()) << qint32(it.value().size());
        for (const CruiseDefPoint &p : it.value())
            out << qint32(p.presetIndex) << p.presetName << qint32(p.dwellSeconds);
    }
    out << qint32(extraNumbers.size());
    for (auto it = extraNumbers.cbegin(); it != extraNumbers.cend(); ++it)
        out << qint32(it.key()) << qint32(it.value());
    // Always exactly 136 bytes without a length in front, as read expects: 100 bytes get 36 zeros
    // added, longer data is cut.
    QByteArray head = searchAnswerHead.left(kSearchHeadBytes);
    head.append(QByteArray(kSearchHeadBytes - head.size(), '\0'));
    out.writeRawData(head.constData(), kSearchHeadBytes);
    out << imagingServiceAddr << qint32(streamMode()) << qint32(selectedChannel()) << qint32(commandPort())
        << qint32(rtspPort) << qint32(onvifPort) << qint32(deviceKind);

    OnvifDeviceRecord *rec = onvif ? onvif->get() : nullptr;
    if (rec) {
        const QVector<char **> texts = onvifTexts(rec);
        for (int i = 0; i < texts.size(); ++i) {
            if (i == kOnvifPasswordText)
                writePassword(out, fromBuffer(*texts[i]), secrets);
            else
                out << fromBuffer(*texts[i]);
        }
        for (const OnvifPresetEntry &p : rec->presets)
            out << qint32(p.used) << fromBuffer(p.name) << fromBuffer(p.token);
    } else {
        // Without an ONVIF record, empty items of the same number and types are written, so the
        // schedule fields after them stay where read looks for them.
        for (int i = 0; i < 23; ++i)
            out << QString();
        for (int i = 0; i < DUZ_ONVIF_PRESET_COUNT; ++i)
            out << qint32(0) << QString() << QString();
    }
    out << scheduleOn << scheduleRow1On << scheduleRow2On << scheduleRow3On << weeklySchedule
        << qint32(deviceType) << dataLinksOverTcp << double(referenceTemp);
}

// Reads the items the file's version has, in order; a stream that runs dry stops the read
// there (the caller sees the stream's status), so a damaged count never loops on.
void CDeviceData::read(int version, QDataStream &in, const SecretProtector &secrets)
{
    in >> reserved1 >> deviceServiceAddr >> mediaServiceAddr >> ptzServiceAddr >> reserved2 >> ip >> deviceName;
    // The model name came with version 2 and sits between device name and user name, so reading it
    // for a version 1 file would swallow the user name.
    if (version > 1)
        in >> modelName;
    in >> userName;
    password = readPassword(in, version, secrets);
    qint32 n = 0;
    in >> n;
    // Channels are added to the list, not put in its place, so read expects a record that has none
    // yet. An entry cut off by the end of the stream is dropped.
    for (qint32 i = 0; i < n && ok(in); ++i) {
        auto channel = PtrDeviceChannel::create();
        channel->read(in, version);
        if (ok(in))
            channels.append(channel);
    }
    // Leaving early, here and below, keeps the values the record already had for all later items.
    if (version < 3 || !ok(in))
        return;
    qint32 a = 0, b = 0, c = 0;
    in >> a >> b >> c;
    baudRate = a;
    ptzAddress = b;
    railAddress = c;
    // Starts from the present names, so indices the file does not list keep their entries, and the
    // result is put back in one step under the lock.
    QMap<int, QString> names = presetNames();
    in >> n;
    for (qint32 i = 0; i < n && ok(in); ++i) {
        qint32 key = 0;
        QString name;
        in >> key >> name;
        if (ok(in))
            names[key] = name;
    }
    setPresetNames(names);
    in >> n;
    for (qint32 i = 0; i < n && ok(in); ++i) {
        qint32 key = 0, count = 0;
        in >> key >> count;
        QList<CruiseDefPoint> points;
        for (qint32 j = 0; j < count && ok(in); ++j) {
            CruiseDefPoint p;
            qint32 index = 0, dwell = 0;
            in >> index >> p.presetName >> dwell;
            p.presetIndex = index;
            p.dwellSeconds = dwell;
            if (ok(in))
                points.append(p);
        }
        if (ok(in))
            cruiseDefinitions[key] = points;
    }
    in >> n;
    for (qint32 i = 0; i < n && ok(in); ++i) {
        qint32 key = 0, value = 0;
        in >> key >> value;
        if (ok(in))
            extraNumbers[key] = value;
    }
    if (version < 4 || !ok(in))
        return;
    QByteArray head(kSearchHeadBytes, '\0');
    // A short read marks the stream as ended, so the check below returns, and searchAnswerHead
    // keeps its former bytes because they were read into a local array.
    if (in.readRawData(head.data(), kSearchHeadBytes) == kSearchHeadBytes)
        searchAnswerHead = head;
    else
        in.setStatus(QDataStream::ReadPastEnd);
    if (version < 5 || !ok(in))
        return;
    in >> imagingServiceAddr;
    if (version < 6)
        return;
    qint32 v = 0;
    in >> v;
    // A stored 0 is turned into 1, so a device saved with the own RTSP client comes back with
    // FFmpeg over UDP. A stream that has run dry also yields 0 and ends up at 1.
    setStreamMode(v == 0 ? 1 : v);
    if (version < 7)
        return;
    in >> v;
    setSelectedChannel(v);
    if (version < 8)
        return;
    in >> a >> b >> c;
    setCommandPort(a);
    rtspPort = b;
    onvifPort = c;
    if (version < 9)
        return;
    in >> v;
    // The unsigned cast checks both ends at once: -1 becomes 4294967295, which is above 5, and
    // gives 0.
    deviceKind = quint32(v) <= 5 ? v : 0;

    // Copies of a record share its handle, so a new one is made here; filling the old one would
    // change those copies too.
    onvif = OnvifDeviceHandle::create();
    if (OnvifDeviceRecord *rec = onvif->get()) {
        const QVector<char **> texts = onvifTexts(rec);
        for (int i = 0; i < texts.size() && ok(in); ++i) {
            // The password goes through readPassword like the main one; the other texts are read
            // as they are.
            const QString text = i == kOnvifPasswordText ? readPassword(in, version, secrets) : [&in] {
                QString t;
                in >> t;
                return t;
            }();
            toBuffer(*texts[i], text);
        }
        for (OnvifPresetEntry &p : rec->presets) {
            if (!ok(in))
                break;
            qint32 used = 0;
            QString name, token;
            in >> used >> name >> token;
            p.used = used;
            toBuffer(p.name, name);
            toBuffer(p.token, token);
        }
    }
    if (version < 10 || !ok(in))
        return;
    QByteArray schedule;
    in >> scheduleOn >> scheduleRow1On >> scheduleRow2On >> scheduleRow3On >> schedule;
    // A schedule of another length is taken from the stream but not stored, so weeklySchedule
    // keeps its former value.
    if (schedule.size() == kScheduleBytes)
        weeklySchedule = schedule;
    if (version < 11)
        return;
    in >> v;
    deviceType = v;
    if (version < 12)
        return;
    in >> dataLinksOverTcp;
    if (version < 13)
        return;
    double temp = 0;
    in >> temp;
    // A failed read would leave 0 in temp; the check keeps the former reference temperature
    // instead.
    if (ok(in))
        referenceTemp = float(temp);
}

bool isInWeeklySchedule(const QByteArray &schedule, const QDateTime &now)
{
    const QDate date = now.date();
    const QTime time = now.time();
    // Each day takes 144 bytes, 3 rows of 48 half-hours, and only the first row is addressed.
    // Wednesday 14:45 gives 2 * 144 + 28 + 1 = 317.
    const int index = (date.dayOfWeek() - 1) * 144 + time.hour() * 2 + time.minute() / 30;
    // An invalid date has weekday 0 and gives a negative index, so it counts as outside the
    // schedule, as does a half-hour beyond a short array.
    if (index < 0 || index > 1007 || index >= schedule.size())
        return false;
    return schedule.at(index) != 0;
}

QString CDeviceData::presetName(int index) const
{
    std::lock_guard<std::mutex> lock(m_ptzMutex);
    // An index without an entry gives an empty string and adds nothing to the map.
    return m_presetNames.value(index);
}

void CDeviceData::setPresetName(int index, const QString &name)
{
    std::lock_guard<std::mutex> lock(m_ptzMutex);
    m_presetNames.insert(index, name);
}

QMap<int, QString> CDeviceData::presetNames() const
{
    std::lock_guard<std::mutex> lock(m_ptzMutex);
    return m_presetNames;
}

void CDeviceData::setPresetNames(const QMap<int, QString> &names)
{
    std::lock_guard<std::mutex> lock(m_ptzMutex);
    m_presetNames = names;
}

QByteArray CDeviceData::cruisePath(int index) const
{
    std::lock_guard<std::mutex> lock(m_ptzMutex);
    // A bad index gives an empty array, which callers can tell from a stored path by its size.
    return index >= 0 && index < kCruisePaths ? m_cruisePaths[index] : QByteArray();
}

bool CDeviceData::setCruisePath(int index, const QByteArray &record)
{
    // Only records of exactly 136 bytes are stored, so readers can rely on that size; a refused
    // one leaves the old path in place.
    if (index < 0 || index >= kCruisePaths || record.size() != kCruisePathBytes)
        return false;
    std::lock_guard<std::mutex> lock(m_ptzMutex);
    m_cruisePaths[index] = record;
    return true;
}

QByteArray CDeviceData::cruisePathToSend() const
{
    std::lock_guard<std::mutex> lock(m_ptzMutex);
    return m_cruisePathToSend;
}

bool CDeviceData::setCruisePathToSend(const QByteArray &record)
{
    // Checks the size only; the path number and points inside the record are not looked at.
    if (record.size() != kCruisePathBytes)
        return false;
    std::lock_guard<std::mutex> lock(m_ptzMutex);
    m_cruisePathToSend = record;
    return true;
}
