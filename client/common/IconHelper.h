#pragma once

#include <QChar>
#include <QFont>
#include <QObject>

class QAbstractButton;
class QLabel;
class QPixmap;

// Puts glyphs of the Font Awesome 4.7 icon font (private-use code points U+F000 upward) on
// labels and buttons.
class IconHelper : public QObject
{
    Q_OBJECT
public:
    explicit IconHelper(QObject *parent = nullptr);

    // True when the icon font could be loaded; without it the glyphs show in the default font.
    bool hasIconFont() const { return m_loaded; }
    QFont iconFont() const { return m_iconFont; }

    void setIcon(QLabel *label, QChar character, int pointSize);
    void setIcon(QAbstractButton *button, QChar character, int pointSize);
    void setZoomInButton(QAbstractButton *button, int pointSize);
    // 40 x 40 transparent pixmap with the glyph drawn centred.
    void iconPixmap(QPixmap &out, QChar character, int pointSize);

private:
    QFont m_iconFont;
    bool m_loaded = false;
};
