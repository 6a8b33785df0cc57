#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>

// The black, partly transparent layer over the main window while certain dialogs are open.
// It watches every show and hide event of the application and reacts to the dialogs whose
// object names it was given; the dialogs need no cooperation. One mask per process.
// Where windows cannot be translucent (X11 without a compositing manager) it stays hidden.
class MaskWidget : public QWidget
{
    Q_OBJECT
public:
    static MaskWidget *instance();

    explicit MaskWidget(QWidget *parent = nullptr);

    QWidget *mainWidget() const { return m_mainWidget; }
    QStringList dialogNames() const { return m_dialogNames; }
    // Whether the layer can be shown see-through: on X11 only with a compositing manager.
    static bool canBeTranslucent();

public slots:
    void setMainWidget(QWidget *widget);
    void setDialogNames(const QStringList &names);
    void setBgColor(const QColor &color);
    void setOpacity(double opacity);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_mainWidget = nullptr;
    QStringList m_dialogNames;
};
