#pragma once

#include <QImage>

// The tile's optional delay ring of seven pictures. Each new picture is pushed and at most
// one is popped, so the ring fills to four and then shows the picture of three calls
// earlier. Not locked: the tile calls it under its image lock.
class ImageBuffs
{
public:
    static constexpr int kSlots = 7;

    ImageBuffs();

    void Push(const QImage &image);
    // Target becomes the oldest picture once more than three wait; otherwise unchanged.
    void Pop(QImage &target);
    void ResetIndex();
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool on) { m_enabled = on; }

private:
    bool m_enabled = false;
    QImage m_slots[kSlots];
    int m_write = 0;
    int m_read = 0;
};
