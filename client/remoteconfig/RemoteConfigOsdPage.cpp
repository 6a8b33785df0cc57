#include "RemoteConfigOsdPage.h"

#include "HaiSiTcpThead.h"
#include "CameraSession.h"
#include "ui_WidgetRemoteConfiguration.h"

#include <cstring>

namespace {

constexpr size_t kItemsOffset = 20;

void putU32(uint8_t *p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

// Length of the longest prefix of `bytes` (at most `limit`) that ends on a whole UTF-8
// character: a cut never leaves the first bytes of a character behind.
int wholeCharacters(const char *bytes, int length, int limit)
{
    int n = qMin(length, limit);
    if (n == length)
        return n;
    // Step back over continuation bytes to the start of the character that was cut.
    int start = n;
    while (start > 0 && (uint8_t(bytes[start]) & 0xC0) == 0x80)
        --start;
    return start;
}

} // namespace

QByteArray RemoteConfigOsdPage::utf8Cut(const QString &text, int limit)
{
    const QByteArray utf8 = text.toUtf8();
    return utf8.left(wholeCharacters(utf8.constData(), utf8.size(), limit));
}

RemoteConfigOsdPage::Values RemoteConfigOsdPage::valuesOf(const OSD_CONFIG &record)
{
    Values v;
    v.week = record.dispWeek() != 0;
    v.timeFormat = int(record.timefmt());
    v.dateFormat = int(record.datefmt());
    for (int i = 0; i < kItems; ++i) {
        const OSD_INFO info = record.osdInfo(i);
        Item &item = v.items[i];
        item.enabled = info.enable != 0;
        item.x = int32_t(info.posx);
        item.y = int32_t(info.posy);
        const int length = int(qstrnlen(info.str, kShownTextBytes));
        // A text cut at byte 94 may end inside a character; the part is dropped, not shown
        // as a replacement mark.
        const int kept = length < kShownTextBytes ? length : wholeCharacters(info.str, kTextField, kShownTextBytes);
        item.text = QString::fromUtf8(info.str, kept);
    }
    return v;
}

OSD_CONFIG RemoteConfigOsdPage::recordOf(const Values &values)
{
    OSD_CONFIG r{};
    putU32(r.bytes + 4, values.week ? 1 : 0);
    putU32(r.bytes + 8, uint32_t(values.timeFormat));
    putU32(r.bytes + 12, uint32_t(values.dateFormat));
    putU32(r.bytes + 16, kItems);
    for (int i = 0; i < kItems; ++i) {
        const Item &item = values.items[i];
        uint8_t *p = r.bytes + kItemsOffset + OSD_INFO::kSize * size_t(i);
        putU32(p, item.enabled ? 1 : 0);
        putU32(p + 4, uint32_t(qBound(0, item.x, kOsdWidth - 1)));
        putU32(p + 8, uint32_t(qBound(0, item.y, kOsdHeight - 1)));
        if (i > 0) {
            const QByteArray text = utf8Cut(item.text, kTextField - 1);
            std::memcpy(p + 12, text.constData(), size_t(text.size()));
        }
        putU32(p + 108, 1);
    }
    return r;
}

RemoteConfigOsdPage::RemoteConfigOsdPage(Ui::WidgetRemoteConfiguration *ui) : ui(ui) {}

void RemoteConfigOsdPage::bind(CameraSession *session, WOP_Control_videoPlayerContainer *window)
{
    m_session = session;
    m_window = window;
    // The camera's OSD space is the same for every camera, window or not.
    if (session)
        for (QLabelOsdTitle *label : {ui->_labelOsdDateTime, ui->_labelOsdChannel, ui->_labelOsdSelf1, ui->_labelOsdSelf2})
            label->SetOriImgSize(QSize(kOsdWidth, kOsdHeight));
}

HaiSiTcpThead *RemoteConfigOsdPage::channel() const
{
    return m_session ? m_session->GetHaiSiTcpThead() : nullptr;
}

void RemoteConfigOsdPage::load()
{
    HaiSiTcpThead *ch = channel();
    if (!ch || !ch->isRunning())
        return;
    const OSD_CONFIG record = ch->osdConfig();
    if (record.tagWord() == 0 && record.osdNum() == 0)
        return; // no record from the camera yet
    const Values v = valuesOf(record);
    ui->_checkBoxShowWeek->setChecked(v.week);
    ui->_comboBoxOsdTimeFormat->setCurrentIndex(v.timeFormat >= 1 && v.timeFormat <= ui->_comboBoxOsdTimeFormat->count()
                                                    ? v.timeFormat - 1
                                                    : -1);
    ui->_comboBoxOsdDateFormat->setCurrentIndex(v.dateFormat >= 1 && v.dateFormat <= ui->_comboBoxOsdDateFormat->count()
                                                    ? v.dateFormat - 1
                                                    : -1);
    QCheckBox *boxes[kItems] = {ui->_checkBoxShowOsdDateTime, ui->_checkBoxShowChannelTitle, ui->_checkBoxOsdShowSelf1,
                                ui->_checkBoxShowOsdShowSelf2};
    QLabelOsdTitle *labels[kItems] = {ui->_labelOsdDateTime, ui->_labelOsdChannel, ui->_labelOsdSelf1,
                                      ui->_labelOsdSelf2};
    QLineEdit *edits[kItems] = {nullptr, ui->_lineEditShowChannelTitle, ui->_lineEditOsdShowSelf1,
                                ui->_lineEditOsdShowSelf2};
    for (int i = 0; i < kItems; ++i) {
        boxes[i]->setChecked(v.items[i].enabled);
        labels[i]->setVisible(v.items[i].enabled);
        labels[i]->moveToImagePos(v.items[i].x, v.items[i].y);
        if (edits[i]) {
            edits[i]->setText(v.items[i].text);
            labels[i]->setText(v.items[i].text);
            labels[i]->adjustSize();
        }
    }
}

void RemoteConfigOsdPage::save()
{
    Values v;
    v.week = ui->_checkBoxShowWeek->isChecked();
    v.timeFormat = ui->_comboBoxOsdTimeFormat->currentIndex() + 1;
    v.dateFormat = ui->_comboBoxOsdDateFormat->currentIndex() + 1;
    QCheckBox *boxes[kItems] = {ui->_checkBoxShowOsdDateTime, ui->_checkBoxShowChannelTitle, ui->_checkBoxOsdShowSelf1,
                                ui->_checkBoxShowOsdShowSelf2};
    QLabelOsdTitle *labels[kItems] = {ui->_labelOsdDateTime, ui->_labelOsdChannel, ui->_labelOsdSelf1,
                                      ui->_labelOsdSelf2};
    QLineEdit *edits[kItems] = {nullptr, ui->_lineEditShowChannelTitle, ui->_lineEditOsdShowSelf1,
                                ui->_lineEditOsdShowSelf2};
    for (int i = 0; i < kItems; ++i) {
        v.items[i].enabled = boxes[i]->isChecked();
        const QPoint at = labels[i]->imagePos();
        v.items[i].x = at.x();
        v.items[i].y = at.y();
        if (edits[i])
            v.items[i].text = edits[i]->text();
    }
    OSD_CONFIG record = recordOf(v);
    if (HaiSiTcpThead *ch = channel())
        ch->Send_SetOsdConfig(&record);
}

void RemoteConfigOsdPage::showItem(int item, bool shown)
{
    QLabelOsdTitle *labels[kItems] = {ui->_labelOsdDateTime, ui->_labelOsdChannel, ui->_labelOsdSelf1,
                                      ui->_labelOsdSelf2};
    if (item >= 0 && item < kItems)
        labels[item]->setVisible(shown);
}

void RemoteConfigOsdPage::dateTimeStateChanged(int state)
{
    for (QWidget *w : {static_cast<QWidget *>(ui->_checkBoxShowWeek), static_cast<QWidget *>(ui->_comboBoxOsdTimeFormat),
                       static_cast<QWidget *>(ui->_comboBoxOsdDateFormat)})
        w->setEnabled(state != 0);
}

void RemoteConfigOsdPage::channelInfoClicked(bool checked)
{
    if (m_window)
        m_window->setChannelOsdVisible(checked);
}

void RemoteConfigOsdPage::drawMarkerClicked(bool checked)
{
    if (HaiSiTcpThead *ch = channel())
        ch->Send_GuiMenuLayout(!checked);
}

void RemoteConfigOsdPage::mirroringChanged(int index)
{
    if (index < 0)
        return;
    if (HaiSiTcpThead *ch = channel())
        ch->Send_SetMirroring(index);
}
