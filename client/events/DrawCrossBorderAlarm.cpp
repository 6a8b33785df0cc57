#include "DrawCrossBorderAlarm.h"

#include "ui_DrawCrossBorderAlarm.h"

#include <QMouseEvent>
#include <QPainter>

DrawCrossBorderAlarm::DrawCrossBorderAlarm(QWidget *parent) : QWidget(parent), ui(new Ui::DrawCrossBorderAlarm)
{
    ui->setupUi(this);
}

DrawCrossBorderAlarm::~DrawCrossBorderAlarm() { delete ui; }

void DrawCrossBorderAlarm::SetBackgroundImage(const cv::Mat &frame)
{
    if (!frame.empty() && frame.type() != CV_8UC3)
        return; // only 8-bit RGB frames are drawn
    m_background = frame.clone();
}

void DrawCrossBorderAlarm::AddLine(int key, bool repaint)
{
    if (m_lines.contains(key))
        return;
    CrossLineRecord r;
    r.line[0] = width() * 0.5;
    r.line[1] = height() * 4.0 / 5.0;
    r.line[2] = width() * 0.5;
    r.line[3] = height() / 5.0;
    m_lines.insert(key, r);
    if (repaint)
        update();
}

void DrawCrossBorderAlarm::RemoveLine(int key, bool repaint)
{
    m_lines.remove(key);
    if (repaint)
        update();
}

void DrawCrossBorderAlarm::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QPen(Qt::red, 1, Qt::SolidLine));
    painter.setBrush(Qt::NoBrush);
    if (!m_background.empty()) {
        const QImage picture(m_background.data, m_background.cols, m_background.rows, int(m_background.step),
                             QImage::Format_RGB888);
        painter.drawImage(rect(), picture);
    }
    const auto it = m_lines.constFind(m_currentLine);
    if (it == m_lines.constEnd())
        return;
    const QPointF a(it->line[0], it->line[1]);
    const QPointF b(it->line[2], it->line[3]);
    painter.drawLine(a, b);
    if (it->endMarkers) {
        painter.drawEllipse(a, 5.0, 5.0);
        painter.drawEllipse(b, 5.0, 5.0);
    }
}

void DrawCrossBorderAlarm::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        m_pressPoint = event->pos();
        update();
    }
}

void DrawCrossBorderAlarm::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    if (event->buttons() & Qt::LeftButton)
        update();
}

void DrawCrossBorderAlarm::mouseReleaseEvent(QMouseEvent *event)
{
    m_releasePoint = event->pos();
    update();
    QWidget::mouseReleaseEvent(event);
}

void DrawCrossBorderAlarm::resizeEvent(QResizeEvent *event) { QWidget::resizeEvent(event); }
