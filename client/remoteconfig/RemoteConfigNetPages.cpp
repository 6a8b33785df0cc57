#include "RemoteConfigNetPages.h"

#include "DlgWarning.h"
#include "HaiSiTcpThead.h"
#include "JsonDocumentReader.h"
#include "LocalCodePage.h"
#include "OwnedDialog.h"
#include "CameraCommands.h"
#include "CameraSession.h"
#include "UiTextTable.h"
#include "ui_WidgetRemoteConfiguration.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>

#include <array>
#include <cstring>

namespace {

const char kRtsp[] = "rtsp", kDevice[] = "tcpserver", kOnvif[] = "onvif", kHttp[] = "http",
           kMain[] = "mainstream", kSub[] = "substream", kRaw[] = "rawdata";

bool dotted(const QString &text, uint8_t out[4])
{
    // Four parts of digits only, no leading zeros (an old reader takes "010" for octal).
    static const QRegularExpression form(QStringLiteral("^(0|[1-9][0-9]{0,2})\\.(0|[1-9][0-9]{0,2})\\.(0|[1-9][0-9]{0,2})"
                                                        "\\.(0|[1-9][0-9]{0,2})$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return false;
    for (int i = 0; i < 4; ++i) {
        const int v = m.captured(i + 1).toInt();
        if (v > 255)
            return false;
        out[i] = uint8_t(v);
    }
    return true;
}

uint32_t word(const uint8_t b[4]) { return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3]; }

// Ones from the top, then zeros; at least one one bit.
bool contiguousMask(uint32_t mask) { return mask != 0 && ((~mask + 1) & ~mask) == 0; }

// A port text: empty takes the default; otherwise 1..65535.
bool portOf(const QString &text, int fallback, int &out)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        out = fallback;
        return true;
    }
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    if (!ok || v < 1 || v > 65535)
        return false;
    out = int(v);
    return true;
}

} // namespace

bool RemoteConfigNetPages::addressRecord(const QString &ip, const QString &mask, const QString &gateway, bool dhcp,
                                         uint8_t out[kAddressRecordSize])
{
    uint8_t a[4], m[4], g[4];
    if (!dotted(ip, a) || !dotted(mask, m) || !dotted(gateway, g))
        return false;
    const uint32_t wa = word(a), wm = word(m), wg = word(g);
    if (!contiguousMask(wm) || (wa & wm) != (wg & wm))
        return false;
    std::memcpy(out, a, 4);
    std::memcpy(out + 4, m, 4);
    std::memcpy(out + 8, g, 4);
    out[12] = dhcp ? 1 : 0;
    return true;
}

RemoteConfigNetPages::AccountCheck RemoteConfigNetPages::accountBlock(const QString &oldUser,
                                                                      const QString &oldPassword,
                                                                      const QString &newUser,
                                                                      const QString &newPassword,
                                                                      uint8_t out[kAccountBlockSize])
{
    if (oldPassword == newPassword)
        return AccountCheck::SamePassword;
    const QString texts[4] = {oldUser, oldPassword, newUser, newPassword};
    QByteArray bytes[4];
    for (int i = 0; i < 4; ++i) {
        bytes[i] = LocalCodePage::fromUnicode(texts[i]);
        if (texts[i].size() > kAccountFieldSize - 1 || bytes[i].size() > kAccountFieldSize - 1)
            return AccountCheck::TooLong;
    }
    std::memset(out, 0, kAccountBlockSize);
    for (int i = 0; i < 4; ++i)
        std::memcpy(out + i * kAccountFieldSize, bytes[i].constData(), size_t(bytes[i].size()));
    return AccountCheck::Ok;
}

RemoteConfigNetPages::NetConfigView RemoteConfigNetPages::parseNetConfig(const QByteArray &text)
{
    NetConfigView view;
    QJsonParseError error{};
    const QJsonDocument doc = JsonDocumentReader::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        qDebug().noquote() << QStringLiteral("Reruvere-VID: JSON network configuration of %1 bytes not read (%2 at byte %3)")
                                  .arg(text.size())
                                  .arg(error.error != QJsonParseError::NoError ? error.errorString()
                                                                               : QStringLiteral("no object"))
                                  .arg(error.offset);
        return view;
    }
    view.object = doc.object();
    if (view.object.isEmpty())
        return view;
    view.valid = true;
    const QJsonObject &o = view.object;
    struct Port
    {
        const char *key;
        bool *has;
        qint64 *value;
    };
    for (const Port &p : {Port{kRtsp, &view.hasRtsp, &view.rtsp}, Port{kDevice, &view.hasDevice, &view.device},
                          Port{kOnvif, &view.hasOnvif, &view.onvif}, Port{kHttp, &view.hasHttp, &view.http}}) {
        const QJsonValue v = o.value(QLatin1String(p.key));
        // A number no port can be (beyond what an integer holds) is not shown.
        const double d = v.toDouble();
        if (v.isDouble() && d > -1e15 && d < 1e15) {
            *p.has = true;
            *p.value = qint64(d);
        }
    }
    if (o.value(QLatin1String(kMain)).isString()) {
        view.hasMain = true;
        view.mainStream = o.value(QLatin1String(kMain)).toString();
    }
    if (o.value(QLatin1String(kSub)).isString()) {
        view.hasSub = true;
        view.subStream = o.value(QLatin1String(kSub)).toString();
    }
    return view;
}

RemoteConfigNetPages::SaveCheck RemoteConfigNetPages::saveNetConfig(QJsonObject object, const PortTexts &texts,
                                                                    QByteArray &out)
{
    for (const char *key : {kRtsp, kDevice, kRaw, kOnvif, kHttp, kMain, kSub})
        if (!object.contains(QLatin1String(key)))
            return SaveCheck::MissingKey;
    int rtsp = 0, device = 0, onvif = 0, http = 0;
    if (!portOf(texts.rtsp, 554, rtsp) || !portOf(texts.device, 4321, device) || !portOf(texts.onvif, 8080, onvif)
        || !portOf(texts.http, 80, http))
        return SaveCheck::BadPort;
    object.insert(QLatin1String(kRtsp), rtsp);
    object.insert(QLatin1String(kDevice), device);
    object.insert(QLatin1String(kOnvif), onvif);
    object.insert(QLatin1String(kHttp), http);
    object.insert(QLatin1String(kMain), texts.mainStream);
    object.insert(QLatin1String(kSub), texts.subStream);
    QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Compact);
    if (text.size() > kMaxJsonNetConfigText)
        return SaveCheck::TooLong;
    out = text;
    return SaveCheck::Ok;
}

RemoteConfigNetPages::RemoteConfigNetPages(Ui::WidgetRemoteConfiguration *ui, QWidget *owner)
    : ui(ui), m_owner(owner)
{
}

void RemoteConfigNetPages::bind(CameraSession *session) { m_session = session; }

HaiSiTcpThead *RemoteConfigNetPages::channel() const
{
    return m_session ? m_session->GetHaiSiTcpThead() : nullptr;
}

void RemoteConfigNetPages::warn(const QString &objectName, const QString &text) const
{
    auto *warning = new DlgWarning;
    warning->setObjectName(objectName);
    warning->setMainText(text);
    openOwnedDialog(warning, m_owner);
}

void RemoteConfigNetPages::fillDeviceInfo(const HaiSiTcpThead &ch)
{
    ui->_lineEditDevType->setText(ch.deviceTypeName());
    ui->_lineEditSerialNumber->setText(ch.serialNumber());
    ui->_lineEditSysVersion->setText(ch.softwareVersion());
    ui->_lineEditDevName->setText(ch.deviceName());

    ui->_lineEditRtspPort->setText(QString::number(ch.rtspPort()));
    ui->_lineEditOnvifPort->setText(QString::number(ch.onvifPort()));
    ui->_lineEditHttpPort->setText(QString::number(ch.httpPort()));
    ui->_lineEditDevicePort->setText(QString::number(ch.tcpServerPort()));
    ui->_lineEditMacAddr->setText(ch.macAddress());
    ui->_lineEditIpV4->setText(ch.ipAddress());
    ui->_lineEditSubMask->setText(ch.netmask());
    ui->_lineEditGateWay->setText(ch.gateway());
    ui->_checkBoxAutoIp->setChecked(ch.useDhcp());

    ui->_spinBoxTcpSendTimeout->setValue(int(qMin<uint32_t>(ch.deviceInfoTailWord(), 65535)));
}

void RemoteConfigNetPages::saveNetInfo()
{
    if (!m_session || !m_session->sessionRunning())
        return;
    std::array<uint8_t, kAddressRecordSize> record{};
    if (!addressRecord(ui->_lineEditIpV4->text(), ui->_lineEditSubMask->text(), ui->_lineEditGateWay->text(),
                       ui->_checkBoxAutoIp->isChecked(), record.data())) {
        warn(QStringLiteral("illegalNetworkConfiguration"), UiTextTable::text(611)); // "Illegal network configuration！"
        return;
    }
    m_session->commands().saveNetInfo(record);
}

void RemoteConfigNetPages::saveAccount()
{
    std::array<uint8_t, kAccountBlockSize> block{};
    switch (accountBlock(ui->_lineEditOldUserName->text(), ui->_lineEditOldPassWord->text(),
                         ui->_lineEditNewUserName->text(), ui->_lineEditNewPassWord->text(), block.data())) {
    case AccountCheck::SamePassword:
        warn(QStringLiteral("samePasswords"), UiTextTable::text(902)); // "Old and new passwords cannot be the same!"
        return;
    case AccountCheck::TooLong:
        warn(QStringLiteral("accountTooLong"), UiTextTable::text(612));
        return;
    case AccountCheck::Ok: break;
    }
    if (m_session)
        m_session->commands().setAccount(block);
}

void RemoteConfigNetPages::jsonNetConfigArrived()
{
    HaiSiTcpThead *ch = channel();
    if (!ch)
        return;
    QByteArray text;
    ch->streamName(text);
    const NetConfigView view = parseNetConfig(text);
    if (!view.valid)
        return; // a text that does not parse, is no object or is empty changes nothing
    m_jsonNetConfig = view.object;
    if (view.hasRtsp)
        ui->_lineEditRtspPort->setText(QString::number(view.rtsp));
    if (view.hasDevice)
        ui->_lineEditDevicePort->setText(QString::number(view.device));
    if (view.hasOnvif)
        ui->_lineEditOnvifPort->setText(QString::number(view.onvif));
    if (view.hasHttp)
        ui->_lineEditHttpPort->setText(QString::number(view.http));
    if (view.hasMain)
        ui->_lineEditMainStream->setText(view.mainStream);
    if (view.hasSub)
        ui->_lineEditSubStream->setText(view.subStream);
    ui->_btnSaveJsonNetSetings->setEnabled(true);
}

void RemoteConfigNetPages::saveJsonNetSettings()
{
    HaiSiTcpThead *ch = channel();
    if (!ch || m_jsonNetConfig.isEmpty())
        return;
    const PortTexts texts{ui->_lineEditRtspPort->text(),  ui->_lineEditDevicePort->text(),
                          ui->_lineEditOnvifPort->text(), ui->_lineEditHttpPort->text(),
                          ui->_lineEditMainStream->text(), ui->_lineEditSubStream->text()};
    QByteArray text;
    switch (saveNetConfig(m_jsonNetConfig, texts, text)) {
    case SaveCheck::MissingKey:
        qDebug().noquote() << "Reruvere-VID: JSON network configuration lacks a key, not saved";
        return;
    case SaveCheck::BadPort:
        warn(QStringLiteral("illegalPort"), QObject::tr("Ports must be numbers from 1 to 65535"));
        return;
    case SaveCheck::TooLong:
        qDebug().noquote() << "Reruvere-VID The command is too long!!!";
        return;
    case SaveCheck::Ok: break;
    }
    m_jsonNetConfig = JsonDocumentReader::fromJson(text).object();
    ch->Send_SetJsonNetConfig(text);
}

void RemoteConfigNetPages::debug()
{
    HaiSiTcpThead *ch = channel();
    if (!ch)
        return;
    const int index = ui->_comboBoxDebugCmd->currentIndex();
    if (index < 0)
        return;
    if (index == 2)
        ui->_lineEditDebug->clear();
    ch->Send_GetRunTimeInfo(char(index));
}

void RemoteConfigNetPages::runtimeInfoArrived()
{
    if (HaiSiTcpThead *ch = channel())
        ui->_lineEditDebug->setPlainText(ch->runtimeInfo());
}

bool RemoteConfigNetPages::saveVideoFormat()
{
    HaiSiTcpThead *ch = channel();
    const int format = ui->_cbVideoFormat->currentIndex();
    if (!ch || format < 0 || format > 1)
        return false;
    ch->Send_SetFirmwareInfo(format);
    return true;
}

void RemoteConfigNetPages::setLocalDateTime()
{
    if (HaiSiTcpThead *ch = channel())
        ch->Send_SetLocalTime();
}

void RemoteConfigNetPages::setCameraSendTimeout()
{
    if (HaiSiTcpThead *ch = channel())
        ch->Send_SetCameraSendTimeout(static_cast<unsigned short>(ui->_spinBoxTcpSendTimeout->value() & 0xFFFF));
}
