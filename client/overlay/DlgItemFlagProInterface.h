#pragma once

#include "MtRecords.h"

#include <QColor>
#include <QString>

#include <functional>
#include <memory>

// The measurement-item properties dialog as the overlay items use it. The application makes
// the real one's factory (below) and hands it to the scenes whose items open it; without a
// factory the items open nothing.
class DlgItemFlagProInterface
{
public:
    virtual ~DlgItemFlagProInterface() = default;

    virtual void InitTempCombo(int kind) = 0;
    // Which kind of item the dialog edits (1 spot, 2 line, 3 box); dialogs that show the
    // same form for every kind ignore it.
    virtual void SetItemType(int kind) { (void)kind; }
    virtual void SetTitle(const QString &title) = 0;
    virtual void SetAlarm(const MtAlarmInfo &alarm) = 0;
    virtual void SetLocalParameters(int emissX1000, float bkTemper, int objDistX10) = 0;
    virtual void SetColor(const QColor &color) = 0;
    virtual void HideTempIndication() = 0;
    virtual void SetTempIndication(bool high, bool low) = 0;
    virtual void SetTempDisplayIndex(int index) = 0;
    virtual void SetTempUnit(int unit) = 0;

    // Shows the dialog and returns at once; `finished` runs once when the operator closes
    // it (true: accepted). Destroying the dialog closes it without calling `finished`.
    virtual void open(std::function<void(bool accepted)> finished) = 0;

    virtual QColor GetColor() const = 0;
    virtual int GetTempDisplayIndex() const = 0;
    virtual bool IsHighTempIndication() const = 0;
    virtual bool IsLowTempIndication() const = 0;
    virtual int GetAlarmMode() const = 0;
    virtual float GetAlarmValue() const = 0;
    virtual float GetAlarmUpperBound() const = 0;
    virtual float GetAlarmLowerBound() const = 0;
    virtual float GetAlarmUpperBoundEx() const = 0;
    virtual float GetAlarmLowerBoundEx() const = 0;
    virtual float GetRectAlarmUpperBound() const = 0;
    virtual float GetRectAlarmLowerBound() const = 0;
    // Emissivity (0..1), reflected temperature (Celsius), distance (metres).
    virtual void GetLocalParameters(float &emissivity, float &bkTemper, float &distance) const = 0;
};

using DlgItemFlagProFactory = std::function<std::unique_ptr<DlgItemFlagProInterface>()>;
