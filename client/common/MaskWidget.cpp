#include "MaskWidget.h"

#include "X11Compositing.h"

#include <QApplication>
#include <QDebug>
#include <QGuiApplication>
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

bool MaskWidget::canBeTranslucent()
{
    // Without a compositing manager X draws the layer opaque: the main window would go black
    // and unseen while the dialog is open. The dialog's modality still keeps input off it.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
    return X11Compositing::managerRunning();
}

bool MaskWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show) {
        if (m_dialogNames.contains(watched->objectName())) {
            if (canBeTranslucent())
                show();
            else
                qInfo().noquote() << QStringLiteral("MaskWidget: no compositing manager, the main window stays undimmed");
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
