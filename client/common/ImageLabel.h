#pragma once

#include <QImage>
#include <QLabel>
#include <QPixmap>

// A label that paints a picture stretched over its area: its own pixmap (inset by 5 pixels
// unless fill-whole is on), else its image over the whole label, else like a plain label.
class ImageLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ImageLabel(QWidget *parent = nullptr);

    // Stores a deep copy and repaints; not the QLabel pixmap property.
    void setPixmap(const QPixmap &pixmap);
    void setImage(const QImage &image);
    void setFillWhole(bool fill);
    void clearPixmap();

    // Where the stored pixmap or image is painted; a null rectangle when neither is stored.
    QRect paintTarget() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_pixmap;
    QImage m_image;
    bool m_fillWhole = false;
};
