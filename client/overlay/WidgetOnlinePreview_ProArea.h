#pragma once

#include "MtItems.h"
#include "WindowStatus.h"

#include <QColor>
#include <QMap>
#include <QStringList>
#include <QWidget>

#include <functional>

class QPushButton;
class QTableWidget;
struct MT_IMG_INFO;
struct MtObjectCount;

namespace Ui {
class WidgetOnlinePreview_ProArea;
}

// The analysis panel beside the video grid: what the active window's camera measures
// (temperature, alarm, task and parameter tables) and the body-temperature screening
// settings with the window's command buttons. It keeps no camera state: the page
// controller pushes the active window's records in once a second, and every operator
// action leaves as a signal. Temperatures arrive in Celsius and are shown in the
// program's display unit, with that unit's symbol in the captions.
class WidgetOnlinePreview_ProArea : public QWidget
{
    Q_OBJECT
public:
    // Dialog seams that answer at once (tests): an invalid colour or an empty path means
    // cancelled. Unset, the real dialogs open without waiting and belong to the panel, so a
    // panel that goes while one is open takes it along.
    using ColourChooser = std::function<QColor(const QColor &initial, QWidget *parent)>;
    using FileChooser = std::function<QString(QWidget *parent)>;
    using SetupRunner = std::function<void()>;

    explicit WidgetOnlinePreview_ProArea(QWidget *parent = nullptr);
    ~WidgetOnlinePreview_ProArea() override;

    // Refresh, in the controller's order. `cameraUnit` is the camera's own temperature
    // unit; it is accepted for the call's shape, values and captions follow the display unit.
    void setDeviceName(const QString &name);
    void updateParameterTable(const MT_IMG_INFO &info, const MtObjectCount &counts, int cameraUnit);
    void hideParameterTable();
    void updateTemperatureTableGlobal(const MT_IMG_INFO &info, const PointInfoList &spots, const LineInfoList &lines,
                                      const RectInfoList &boxes, int cameraUnit);
    void updateTemperatureTable(const PointInfoList &spots, const LineInfoList &lines, const RectInfoList &boxes,
                                int cameraUnit);
    void updateTaskTable(const WindowStatus &status);
    void hideTaskTable();
    void setRecordingState(bool recording);
    void setHumanBodyEnabled(bool enabled);
    // Sets the reference-source field without any signal.
    void setReferenceSourceTemp(float celsius);
    // Change of active window.
    void setActiveDevice(const QString &note);
    void hideNotesTable();

    void setColourChooser(ColourChooser chooser) { m_chooseColour = std::move(chooser); }
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    void setSetupRunner(SetupRunner runner) { m_runSetup = std::move(runner); }

    // The program-wide export path the export field writes (nothing reads it).
    static QString exportPath();

signals:
    void signal_SetEmissivity(float value);
    void signal_SetReflTemp(float value);
    void signal_SetDistance(float value);
    void signal_SetAtmosphericTemp(float value);
    void signal_SetExtOpticsTemp(float value);
    void signal_SetExtOpticsTrans(float value);
    void signal_SetRelativeHumidity(float value);
    void signal_ExportCSV(int location);
    void signal_SaveExcel();
    void signal_ManualRuler(float low, float high);
    void signal_AutoRuler(float low, float high);
    void sig_EnableReferenceSource(bool on, double celsius);
    void sigCorrectPos();
    void sigCaptureAllImage();
    void sigSetBodyHighTemp(double celsius);
    void sigChannelTemperatureMeasurement();
    void sigSetHeating(bool on);
    void sigRecordVideo();

public slots:
    void iniTableTemperature();
    void iniTablePalette();
    void iniTableAlarm();
    void iniTableTask();
    void AddLineNotes(QWidget *cell);
    void SubLineNotes(QWidget *cell);
    void on__tableParameter_cellChanged(int row, int column);
    void on__tablePalette_cellChanged(int row, int column);

    void on__checkBoxReferenceSource_clicked(bool checked);
    void on__doubleSpinBoxReferenceSource_valueChanged(double value);
    void on__doubleSpinBoxReferenceSource_editingFinished();
    void on__btnEnableReferenceSource_clicked();
    void on__btnDisableReferenceSource_clicked();
    void on__doubleAbnormallyHighTemperature_valueChanged(double value);
    void on__btnCorrectPos_clicked();
    void on__btnCaptureAllImage_clicked();
    void on__spinBoxScreenshotInterval_valueChanged(int value);
    void on__checkBoxCaptureAllImage_clicked(bool checked);
    void on__checkBoxSoundAlarm_clicked(bool checked);
    void on__btnColorFirstAlarm_clicked();
    void on__btnColorSecondAlarm_clicked();
    void on__btnColorThreeAlarm_clicked();
    void on__doubleSpinBoxFirstAlarm_valueChanged(double value);
    void on__doubleSpinBoxSecondAlarm_valueChanged(double value);
    void on__doubleSpinBoxThreeAlarm_valueChanged(double value);
    void on__cbCaptureAlarmType_currentIndexChanged(int index);
    void on__cbVoiceAlarmType_currentIndexChanged(int index);
    void on__btnChannelTemperatureMeasurement_clicked();
    void on__checkBoxheating_clicked(bool checked);
    void on__btnRecordVideo_clicked();
    void on__btnStopRecordVideo_clicked();
    void on__checkBoxIOAlarm_clicked(bool checked);
    void on__cbIOAlarmType_currentIndexChanged(int index);
    void on__cbIoDelay_currentIndexChanged(int index);
    void on__btnHideBodyTempConfig_clicked();
    void on__btnSetup_clicked();
    void on__btnExportCSV_clicked();
    void on__lineEditCsvPath_textChanged(const QString &text);
    void on__btnSelectExportPath_clicked();
    void on__btnSaveExcel_clicked();
    void slot_SetPseudocoloMode(int mode);
    void on__doubleSpinBoxlowerlimit_valueChanged(double value);
    void on__doubleSpinBoxUpperlimit_valueChanged(double value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void iniTableParameter();
    void iniTableNotes();
    void initStyleSheets();
    void loadSettings();
    void retranslateTexts();
    void commonTableSetup(QTableWidget *table);
    void setRows(QTableWidget *table, int rows);
    void setCell(QTableWidget *table, int row, int column, const QString &text);
    bool writeRow(QTableWidget *table, int row, const QString &caption, const QString &value);
    void updateTemperatureCaptions();
    void updateAlarmTable(const MT_IMG_INFO *info, const PointInfoList &spots, const LineInfoList &lines,
                          const RectInfoList &boxes);
    void adjustReferenceSource(const MT_IMG_INFO &info);
    void chooseLevelColour(QPushButton *button, int32_t &setting);
    void insertNoteRow(int row);
    int noteRowOf(QWidget *cell) const;
    QString alarmCondition(const MtAlarmInfo &alarm) const;

    Ui::WidgetOnlinePreview_ProArea *ui = nullptr;

    // Values.
    QStringList m_parameterNames;
    QStringList m_parameterStartValues;
    QString m_labelPlaceholder;
    QString m_valuePlaceholder;
    QString m_alarmTypeCaption;
    QString m_alarmRangeCaption;
    QString m_alarmStateCaption;
    QMap<int, QString> m_alarmTypeTexts;
    // Last reference temperature sent or set, so finishing an edit without a change sends nothing.
    double m_referenceSent = 0.0;
    // Unit symbol and distance suffix the parameter captions carry (empty before the first refresh).
    QString m_parameterUnitSymbol;
    QString m_parameterDistanceSuffix;

    ColourChooser m_chooseColour;
    FileChooser m_chooseFile;
    SetupRunner m_runSetup;
};
