#include "MaskWidget.h"

#include <QApplication>
#include <QAtomicPointer>
#include <QEvent>
#include <QMutex>

namespace {
QAtomicPointer<MaskWidget> s_instance;
QMutex s_instanceLock;
}

MaskWidget *MaskWidget::instance()
{
    MaskWidget *mask = s_instance.loadAcquire();
    if (!mask) {
        QMutexLocker locker(&s_instanceLock);
        mask = s_instance.loadAcquire();
        if (!mask) {
            mask = new MaskWidget;
            s_instance.storeRelease(mask);
        }
    }
    return mask;
}

MaskWidget::MaskWidget(QWidget *parent) : QWidget(parent)
{
    setWindowOpacity(0.7);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setBgColor(QColor(0, 0, 0, 255));
    setAutoFillBackground(true);
    qApp->installEventFilter(this);
}

void MaskWidget::setMainWidget(QWidget *widget)
{
    if (m_mainWidget != widget)
        m_mainWidget = widget;
}

void MaskWidget::setDialogNames(const QStringList &names)
{
    if (m_dialogNames != names)
        m_dialogNames = names;
}

void MaskWidget::setBgColor(const QColor &color)
{
    QPalette pal = palette();
    pal.setBrush(QPalette::All, QPalette::Window, QBrush(color, Qt::SolidPattern));
    setPalette(pal);
}

void MaskWidget::setOpacity(double opacity)
{
    setWindowOpacity(opacity);
}

void MaskWidget::showEvent(QShowEvent *event)
{
    if (m_mainWidget)
        setGeometry(QRect(m_mainWidget->mapToGlobal(QPoint(0, 0)), m_mainWidget->size()));
    QWidget::showEvent(event);
}

void MaskWidget::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
}

bool MaskWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show) {
        if (m_dialogNames.contains(watched->objectName())) {
            show();
            if (watched->isWidgetType()) {
                auto *dialog = static_cast<QWidget *>(watched);
                dialog->activateWindow();
                // Where activation does not raise a window (X11 without a window manager),
                // the dialog must still stay above the mask.
                dialog->raise();
            }
        }
    } else if (event->type() == QEvent::Hide) {
        if (m_dialogNames.contains(watched->objectName()))
            hide();
    }
    return QWidget::eventFilter(watched, event);
}
