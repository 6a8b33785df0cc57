#pragma once
// The seven DSP pages of the remote-configuration dialog: loads the camera's DSP record
// into their controls and builds the parts the apply buttons send. Values the operator
// cannot change (lens positions and directions) and values a control could not take as
// reported (clipped by a spin box, no entry of a combo box) go back as the camera last
// reported them, so an apply never writes a value the camera did not have.
#include "DeviceRecords.h"
#include "DspRecords.h"

#include <QVector>

class QAbstractButton;
class QComboBox;
class QDoubleSpinBox;
class QSpinBox;
class QWidget;

namespace Ui {
class WidgetRemoteConfiguration;
}

class RemoteConfigDspPages
{
public:
    explicit RemoteConfigDspPages(Ui::WidgetRemoteConfiguration *ui);

    // Fills the combo boxes, texts and read-only states once after the form is set up.
    void iniDspCtrls();
    // Shows the record; the first record enables the apply buttons.
    void load(const DSP_CONFIG_PARA &record);
    bool hasRecord() const { return m_hasRecord; }

    char language() const;
    float accuracy() const;
    bool tempMarkersHidden() const;
    DSP_CONFIG_PARA_IMAGE image() const;
    DSP_CONFIG_PARA_FOCUS_LENS focusLens() const;
    DSP_CONFIG_PARA_ZOOM_LENS zoomLens() const;
    DSP_CONFIG_PARA_HT_ALARM htAlarm() const;
    DSP_CONFIG_PARA_HT_PROTECT htProtect() const;
    DSP_CONFIG_PARA_CROSS_INFO crossInfo() const;
    DSP_CONFIG_PARA_MOTO_PRESET preset() const;

private:
    void showIndex(QComboBox *box, int reported);
    void showInt(QSpinBox *box, int reported);
    void showFloat(QDoubleSpinBox *box, float reported);
    // The reported value while the control still shows what the load put there, else the
    // control's own value.
    int indexOf(QComboBox *box, int reportedFallback) const;
    int intOf(QSpinBox *box, int reportedFallback) const;
    float floatOf(QDoubleSpinBox *box, float reportedFallback) const;
    QVector<QWidget *> applyButtons() const;

    Ui::WidgetRemoteConfiguration *ui;
    DSP_CONFIG_PARA m_record{};
    bool m_hasRecord = false;
};
