#pragma once

#include <QImage>
#include <QWidget>

#include <mutex>

// The picture area of a picture-wall cell: decodes JPEG bytes on the caller's (download)
// thread and draws the picture squeezed into the whole widget on the GUI thread; dark grey
// while it has no picture.
class JpgWidgetEx : public QWidget
{
    Q_OBJECT
public:
    explicit JpgWidgetEx(QWidget *parent = nullptr);

    // False, with the picture unchanged, for no bytes; otherwise the decoded picture replaces
    // the old one, a failed decode leaving none.
    bool setImageData(const uchar *data, int length);
    QImage picture() const;

signals:
    void signalUpdate();

public slots:
    void slotRequestUpdate();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    mutable std::mutex m_mutex; // std: visible to ThreadSanitizer
    QImage m_picture;
};
