/*
 * Sends firmware in timed steps; the panel's other buttons only emit signals. A chosen file goes
 * to upgradeFile, which picks framed packets or raw chunks; the start method prepares the data and
 * sends the first piece, and the timer calls the matching step for each further one. m_busy is the
 * wish to go on and m_mode the transfer under way, so clearing m_busy makes the next step stop.
 * endStep brings both back to idle.
 */
#include "WidgetAdministrator.h"
#include "ui_WidgetAdministrator.h"

#include "DlgWarning.h"
#include "OwnedDialog.h"
#include "UiTextTable.h"
#include "UpgradeFile.h"
#include "WOP_control.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>

#include <cmath>

namespace {

constexpr qint64 kLargestPacketFile = 1572864;
constexpr int kRawChunk = 1024;
constexpr qint64 kRawMegabyte = 1048575;

} // namespace

WidgetAdministrator::WidgetAdministrator(QWidget *parent)
    : QDialog(parent), ui(new Ui::WidgetAdministrator), m_timer(new QTimer(this))
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Administrator"));
    // One-shot, so that each step sets its own pause after handing over its data; a step that ends
    // the transfer just does not start it again.
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (m_mode == Mode::Packets)
            packetStep();
        else if (m_mode == Mode::Raw)
            rawStep();
    });
}

WidgetAdministrator::~WidgetAdministrator() { delete ui; }

void WidgetAdministrator::SetControl(WOP_control *control) { m_control = control; }

bool WidgetAdministrator::goesRaw(qint64 size, const QString &suffix)
{
    return size > kLargestPacketFile || suffix == QLatin1String("pkg");
}

void WidgetAdministrator::send(const char *data, int length)
{
    // A sender, if set, replaces the controller. With neither left, for example after the
    // controller behind the QPointer was destroyed, the data is dropped.
    if (m_sender)
        m_sender(data, length);
    else if (m_control)
        m_control->sendToAllCommandChannels(data, length);
}

// Values go as typed (Celsius, metres); a field that is not a number sends nothing.
void WidgetAdministrator::on__btnOnClickSet_clicked()
{
    // toFloat() reads the C locale: 0.95 is accepted, while 0,95 and an empty field are not.
    bool okE = false, okR = false, okD = false;
    const float emissivity = ui->lineEditEmissivity->text().toFloat(&okE);
    const float reflected = ui->lineEditReflTemp->text().toFloat(&okR);
    const float distance = ui->lineEditDistance->text().toFloat(&okD);
    if (okE && okR && okD)
        emit signal_OnClickSetAll(emissivity, reflected, distance);
}

void WidgetAdministrator::on_checkBoxShowDebugOSD_clicked() { emit signal_ShowDebugOSD(ui->checkBoxShowDebugOSD->isChecked()); }
void WidgetAdministrator::on__btnOnClickReboot_clicked() { emit signal_RebootAll(); }
void WidgetAdministrator::on__btnOnClickSetStall_clicked() { emit signal_SetStallAll(ui->comboBoxStall->currentIndex()); }
void WidgetAdministrator::on__btnShowGrayAndPot_clicked() { emit signal_ShowGrayAndPot(); }
void WidgetAdministrator::on__btnOnClickDoZero_clicked() { emit signal_DoZeroAll(); }

// A click during a transfer ends it; otherwise a file is chosen without a nested event loop.
void WidgetAdministrator::on__btnUpgrade_clicked()
{
    // Only the flag falls here. The pending step sees it, resets the bar and calls endStep, so the
    // button keeps its text until the current pause is over.
    if (m_busy) {
        m_busy = false;
        return;
    }
    if (!m_control && !m_sender)
        return;
    // Set before the choice, so isUpgrading() is already true while the file dialog is open; a
    // cancel clears it through endStep.
    m_busy = true;
    auto *dialog = new QFileDialog(this, UiTextTable::text(249), m_lastFolder, QStringLiteral("All File (*.*)")); // "Open"
    dialog->setObjectName(QStringLiteral("chooseFirmware"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    connect(dialog, &QFileDialog::fileSelected, this, &WidgetAdministrator::upgradeFile);
    connect(dialog, &QFileDialog::rejected, this, &WidgetAdministrator::endStep);
    dialog->open();
}

void WidgetAdministrator::upgradeFile(const QString &path)
{
    // The members hold a single transfer, so another file is ignored while one is running.
    if (m_mode != Mode::None)
        return;
    m_busy = true;
    if (path.isEmpty()) {
        endStep();
        return;
    }
    const QFileInfo info(path);
    m_lastFolder = info.absolutePath();
    if (goesRaw(info.size(), info.suffix()))
        startRaw(path);
    else
        startPackets(path);
}

void WidgetAdministrator::startPackets(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        endStep();
        return;
    }
    ui->_labelUpgradeName->setText(path);
    m_image = file.readAll();
    const auto *data = reinterpret_cast<const uint8_t *>(m_image.constData());
    const uint8_t *stream = nullptr;
    int unit = 0, kind = 0;
    // An unknown header counts as the first kind.
    if (!qj_UpgradeFileOpen(data, size_t(m_image.size()), &stream, &unit, &kind))
        kind = 0;
    UpgradeFileReader reader;
    if (!qj_UpgradeFileFirstPacket(&reader, stream, data + m_image.size(), &m_packet, &m_packetLength)) {
        // No mode is set yet and the button still has its idle text, so only the image and the
        // busy flag are undone here.
        m_image.clear();
        auto *warning = new DlgWarning;
        warning->setObjectName(QStringLiteral("notAValidFile"));
        warning->setMainText(UiTextTable::text(613)); // "Not a valid file!"
        openOwnedDialog(warning, this);
        m_busy = false;
        emit upgradeEnded();
        return;
    }
    // The reader is a local; its two pointers are kept so that packetStep can rebuild it. They run
    // over the bytes of m_image, which must stay unchanged until endStep.
    m_packetPos = reader.pos;
    m_packetEnd = reader.end;
    ui->_btnUpgrade->setText(UiTextTable::text(614)); // "Stop upgrading"
    const qint64 body = qMax<qint64>(0, m_image.size() - qint64(kUpgradeHeaderSize));
    ui->_progressBarUpdate->setRange(0, int((body + kUpgradeUnit - 1) / kUpgradeUnit) + 5);
    ui->_progressBarUpdate->setValue(0);
    m_packetPauseMs = kind <= 4 ? m_timing.slowPacketPauseMs : m_timing.fastPacketPauseMs;
    m_packetIndex = 0;
    m_mode = Mode::Packets;
    packetStep();
}

void WidgetAdministrator::packetStep()
{
    // Hiding or closing the panel ends the transfer just as the stop click does, at the next step.
    if (!m_busy || !isVisible()) {
        ui->_progressBarUpdate->setValue(0);
        endStep();
        return;
    }
    send(reinterpret_cast<const char *>(m_packet), int(m_packetLength));
    ui->_progressBarUpdate->setValue(m_packetIndex);
    UpgradeFileReader reader;
    reader.pos = m_packetPos;
    reader.end = m_packetEnd;
    const bool more = qj_UpgradeFileNextPacket(&reader, &m_packet, &m_packetLength);
    m_packetPos = reader.pos;
    ++m_packetIndex;
    // The bar's maximum also bounds the transfer: with a maximum of 15, packets 0 to 14 go out and
    // the sending ends even if more follow.
    if (!more || m_packetIndex >= ui->_progressBarUpdate->maximum()) {
        ui->_progressBarUpdate->setValue(0);
        endStep();
        return;
    }
    m_timer->start(m_packetPauseMs);
}

void WidgetAdministrator::startRaw(const QString &path)
{
    m_rawFile.setFileName(path);
    if (!m_rawFile.open(QIODevice::ReadOnly)) {
        endStep();
        return;
    }
    const QFileInfo info(path);
    ui->_labelUpgradeName->setText(info.completeBaseName() + "." + info.suffix());
    ui->_labelUpgradeSize->setText(QStringLiteral("Size:%1 Byte").arg(info.size()));
    ui->_progressBarUpdate->setRange(0, int(std::lround(double(info.size()) / 1024.0)));
    ui->_progressBarUpdate->setValue(0);
    ui->_btnUpgrade->setText(UiTextTable::text(614)); // "Stop upgrading"
    m_rawCounter = 0;
    m_mode = Mode::Raw;
    rawStep();
}

void WidgetAdministrator::rawStep()
{
    QByteArray chunk;
    if (m_busy && isVisible())
        chunk = m_rawFile.read(kRawChunk);
    // An empty chunk covers each way out: stopped, hidden, end of file or a failed read.
    if (chunk.isEmpty()) {
        ui->_progressBarUpdate->setValue(0);
        endStep();
        return;
    }
    ui->_progressBarUpdate->setValue(ui->_progressBarUpdate->value() + 1);
    send(chunk.constData(), chunk.size());
    m_rawCounter += kRawChunk;
    int pause = m_timing.rawChunkPauseMs;
    // Chunk 1024 brings the counter to 1048576, the first multiple of 1024 above 1048575, so the
    // other pause follows each full MiB.
    if (m_rawCounter > kRawMegabyte) {
        pause = m_timing.rawMegabytePauseMs;
        m_rawCounter = 0;
    }
    m_timer->start(pause);
}

// Also runs when nothing was started, after a cancelled choice or a file that would not open, so
// each line has to work on idle state. m_busy falls before the signal, so a receiver asking
// isUpgrading() gets false.
void WidgetAdministrator::endStep()
{
    m_timer->stop();
    m_rawFile.close();
    m_image.clear();
    m_packet = m_packetPos = m_packetEnd = nullptr;
    m_mode = Mode::None;
    ui->_btnUpgrade->setText(UiTextTable::text(573)); // "Remote upgrade"
    m_busy = false;
    emit upgradeEnded();
}
