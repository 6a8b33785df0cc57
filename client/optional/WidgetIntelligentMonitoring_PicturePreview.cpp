/*
 * Lists the monitored cameras with their unhandled alarm counts, and turns the start and stop
 * buttons into one signal carrying true or false. Cameras, counts and list rows are three parallel
 * sequences: they grow together in setCellCamera() and are emptied together in stopAllCells().
 * showCell() rebuilds a row's text from the first two after each change.
 */
#include "WidgetIntelligentMonitoring_PicturePreview.h"

#include "ui_WidgetIntelligentMonitoring_PicturePreview.h"

WidgetIntelligentMonitoring_PicturePreview::WidgetIntelligentMonitoring_PicturePreview(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::WidgetIntelligentMonitoring_PicturePreview)
{
    m_ui->setupUi(this);
    connect(m_ui->_btnStartMonitor, &QPushButton::clicked, this, [this] { emit signal_EnableMonitor(true); });
    connect(m_ui->_btnStopMonitor, &QPushButton::clicked, this, [this] { emit signal_EnableMonitor(false); });
    setStyleSheet(QStringLiteral("QLabel{color:white;} QListWidget{color:white;background-color:rgb(49,49,49);}"));
}

WidgetIntelligentMonitoring_PicturePreview::~WidgetIntelligentMonitoring_PicturePreview()
{
    delete m_ui;
}

void WidgetIntelligentMonitoring_PicturePreview::stopAllCells()
{
    m_calls << QStringLiteral("stopAllCells");
    m_cells.clear();
    m_alarms.clear();
    m_ui->_listWidgetCells->clear();
}

void WidgetIntelligentMonitoring_PicturePreview::setCellCamera(int index, const CameraInfoRecord &record)
{
    m_calls << QStringLiteral("setCellCamera %1 %2").arg(index).arg(record.cameraNo);
    // Cells have no gaps: with 3 cells, index 1 replaces a camera and keeps its alarm count, index
    // 3 appends, and index 4 is ignored. The call is recorded in every case.
    if (index < 0 || index > m_cells.size())
        return;
    if (index == m_cells.size()) {
        m_cells.append(record);
        m_alarms.append(-1); // no count yet
        // The empty row must exist before showCell() looks it up by index.
        m_ui->_listWidgetCells->addItem(QString());
    } else {
        m_cells[index] = record;
    }
    showCell(index);
}

void WidgetIntelligentMonitoring_PicturePreview::setCellAlarm(int index, int count)
{
    m_calls << QStringLiteral("setCellAlarm %1 %2").arg(index).arg(count);
    if (index < 0 || index >= m_cells.size())
        return;
    m_alarms[index] = count;
    showCell(index);
}

void WidgetIntelligentMonitoring_PicturePreview::showCell(int index)
{
    // Callers have checked the index, which at() requires.
    const CameraInfoRecord &r = m_cells.at(index);
    QListWidgetItem *item = m_ui->_listWidgetCells->item(index);
    const int alarms = m_alarms.at(index);
    item->setText(QStringLiteral("%1  %2 (%3)  未处理报警: %4")
                      .arg(index + 1)
                      .arg(r.name)
                      .arg(r.cameraNo)
                      .arg(alarms < 0 ? QStringLiteral("—") : QString::number(alarms)));
    // A count of -1 shows a dash and 0 shows the number, both in white; from 1 up the row turns
    // pink-red.
    item->setForeground(alarms > 0 ? QColor(250, 110, 134) : QColor(Qt::white));
}
