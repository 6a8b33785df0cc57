#pragma once

#include <QObject>
#include <QPixmap>
#include <QSize>

class QAbstractButton;

// Pictures of the overlay's tool buttons (snapshot, record, stop recording, close), drawn at
// run time: one picture per state, painted over the whole button as a border image would be.
class OverlayButtonImages : public QObject
{
    Q_OBJECT
public:
    enum Glyph { Snapshot, Record, StopRecord, Close };
    enum State { Normal, Hover, Pressed };

    static QPixmap picture(Glyph glyph, State state, QSize size);
    // From now on the button shows the glyph's picture for its state; its text is cleared.
    static OverlayButtonImages *install(QAbstractButton *button, Glyph glyph);

    Glyph glyph() const { return m_glyph; }
    State state() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    OverlayButtonImages(QAbstractButton *button, Glyph glyph);

    QAbstractButton *m_button;
    Glyph m_glyph;
    bool m_hover = false;
};
