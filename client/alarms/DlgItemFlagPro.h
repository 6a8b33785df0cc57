#pragma once

#include "DlgItemFlagProInterface.h"

#include <QColor>
#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;

namespace Ui {
class DlgItemFlagPro;
}

// The properties of one measurement item (spot, line or box): shown value, colour, local
// emissivity, reflected temperature and distance, the item's temperature alarm, and the
// program-wide alarm actions. The item fills it through the setters and, after "Save",
// reads it back through the getters; the dialog never touches the item. The alarm-action
// controls write their settings the moment they change, whatever the dialog's answer.
class DlgItemFlagPro : public QDialog, public DlgItemFlagProInterface
{
    Q_OBJECT
public:
    explicit DlgItemFlagPro(QWidget *parent = nullptr);
    ~DlgItemFlagPro() override;

    void InitTempCombo(int kind) override;
    void SetItemType(int kind) override;
    void SetTitle(const QString &name) override;
    void SetAlarm(const MtAlarmInfo &alarm) override;
    void SetLocalParameters(int emissX1000, float bkTemper, int objDistX10) override;
    void SetTempDisplayIndex(int index) override;
    int GetTempDisplayIndex() const override;
    void SetColor(const QColor &color) override;
    QColor GetColor() const override;
    void HideTempIndication() override;
    void SetTempIndication(bool high, bool low) override;
    bool IsHighTempIndication() const override;
    bool IsLowTempIndication() const override;
    void SetTempUnit(int unit) override;

    int GetAlarmMode() const override;
    float GetAlarmValue() const override;
    float GetAlarmUpperBound() const override;
    float GetAlarmLowerBound() const override;
    // Lines and boxes ask through these; they carry the plain bounds.
    float GetAlarmUpperBoundEx() const override { return GetAlarmUpperBound(); }
    float GetAlarmLowerBoundEx() const override { return GetAlarmLowerBound(); }
    float GetRectAlarmUpperBound() const override { return GetAlarmUpperBound(); }
    float GetRectAlarmLowerBound() const override { return GetAlarmLowerBound(); }

    // Emissivity in thousandths, reflected temperature in Celsius, distance in tenths of a metre.
    void GetLocalParameters(qint16 &emissX1000, float &bkTemper, quint32 &objDistX10) const;
    void GetLocalParameters(float &emissivity, float &bkTemper, float &distance) const override;

    QString GetAlarmSoundPath() const;

    using QDialog::open;
    void open(std::function<void(bool accepted)> finished) override;

    // The field Save refused last, by object name; empty when Save was accepted.
    QString refusedField() const { return m_refusedField; }

private slots:
    void on__btnClose_clicked();
    void on__btnCancel_clicked();
    void on__btnSave_clicked();
    void on__btnSelectColor_clicked();
    void on__btnSelectAlarmPath_Capture_clicked();
    void on__checkBoxHighTempIndication_clicked();
    void on__checkBoxLowTempIndication_clicked();
    void on__btnSelectAlarmPath_Sound_clicked();
    void on__checkBoxAutoCapture_clicked();
    void on__checkBoxSoundAlarm_clicked();
    void on__checkBoxAutoRecord_clicked();
    void on__checkBoxAutoPopUp_clicked();
    void on__spinBoxCaptureIntervals_valueChanged(int value);
    void on__spinBoxVideoDelayTime_valueChanged(int value);

private:
    void applyStyle();
    void applyTexts();
    void loadUnifiedAlarm();
    void showColor();
    float fieldCelsius(const QLineEdit *field) const;
    // The first field Save needs that holds no acceptable value, or null.
    QLineEdit *firstBadField(QLabel **label) const;
    QList<QLineEdit *> usedThresholdFields() const;

    Ui::DlgItemFlagPro *ui;
    QColor m_color;
    int m_itemType = 0;
    QString m_refusedField;
};
