#pragma once

#include "EditImageShapeDialog.h"
#include "EditImageShapeText.h"
#include "MtItems.h"
#include "QGraphicsItemStaticText.h"

#include <QColor>
#include <QGraphicsScene>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class DlgItemFlagProInterface;

// What an editor spot, line or box keeps beside its item: its number, label, colour, the
// value its label shows and the record saved with the picture (`Part` of `Info` holding its
// local parameters). The item parents the label itself.
template <class Info, class Record, Record Info::*Part>
class EditImageShapeRecord
{
public:
    void SetLocalParams(int emissX1000, float bkTemper, int distX10)
    {
        SetEmissivity(uint16_t(emissX1000));
        SetBackgroundTemper(bkTemper);
        SetDistant(distX10);
    }
    void SetEmissivity(uint16_t emissX1000) { part().EmissX1000 = emissX1000; }
    void SetBackgroundTemper(float bkTemper) { part().BKTemper = bkTemper; }
    void SetDistant(int distX10) { part().ObjDistX10 = uint32_t(distX10); }

    int number() const { return m_number; }
    int displayedValue() const { return m_level; }
    QString labelName() const { return m_label.name(); }
    QString valueText() const { return m_label.valueText(); }
    QColor colour() const { return m_colour; }
    const Info &record() const { return m_record; }

protected:
    Record &part() { return m_record.*Part; }

    // A line's or box's label after measuring: the value it shows, or none when the
    // measuring failed; `item` is drawn again. Returns `ok`.
    bool showRangeValue(QGraphicsItem &item, bool ok)
    {
        const Record &r = part();
        m_label.setValueText(ok ? ShapeValueText(m_level, r.MaxTemper, r.MinTemper, r.AvgTemper, m_label.valueText())
                                : QString());
        item.update();
        return ok;
    }

    // What a new shape's record and colour start as; its temperatures are the shape's own.
    void startRecord()
    {
        Record &r = part();
        r.EmissX1000 = 990;
        r.ObjDistX10 = 50;
        r.BKTemper = 30.0f;
        r.AlarmType.enAlarmType = 4;
        r.AlarmType.HighTemper = 1000.0f;
        r.AlarmType.LowTemper = -273.5f;
        m_colour = QColor(255, 255, 255, 255);
    }

    // Opens the properties dialog of `item` (`kind` 1 spot, 2 line, 3 box; a spot's label
    // shows its one value) without waiting. Once accepted the label takes the colour,
    // `accepted` runs and the scene is drawn again.
    void editSettings(QGraphicsItem &item, int kind, std::function<void()> accepted)
    {
        const EditImageShapeSettings settings{m_colour, kind == 1 ? nullptr : &m_level, part().EmissX1000,
                                              part().BKTemper, part().ObjDistX10};
        EditImageOpenShapeDialog(item, m_dialog, kind, m_label.name(), settings,
                                 [this, &item, accepted = std::move(accepted)] {
                                     m_label.setColor(m_colour);
                                     if (accepted)
                                         accepted();
                                     if (item.scene())
                                         item.scene()->update();
                                 });
    }

    int m_number = -1;
    Info m_record;
    QGraphicsItemStaticText m_label;
    int m_level = 0;
    QColor m_colour;
    // The open properties dialog; it goes with the shape.
    std::unique_ptr<DlgItemFlagProInterface> m_dialog;
};
