#pragma once

// What lines and boxes hold beyond MeasureItemState: which of their values go to the chart,
// which value their label shows and whether their hottest and coldest points are marked.
class RangeItemOptions
{
public:
    bool chartMax() const { return m_chartMax; }
    bool chartMin() const { return m_chartMin; }
    bool chartAvg() const { return m_chartAvg; }
    void setChartMax(bool on) { m_chartMax = on; }
    void setChartMin(bool on) { m_chartMin = on; }
    void setChartAvg(bool on) { m_chartAvg = on; }
    int displayIndex() const { return m_displayIndex; }
    void setDisplayIndex(int index) { m_displayIndex = index; }
    bool highIndication() const { return m_high; }
    void setHighIndication(bool on) { m_high = on; }
    bool lowIndication() const { return m_low; }
    void setLowIndication(bool on) { m_low = on; }

protected:
    bool m_chartMax = false;
    bool m_chartMin = false;
    bool m_chartAvg = false;
    int m_displayIndex = 0;
    bool m_high = true;
    bool m_low = true;
};
