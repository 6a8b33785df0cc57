#pragma once

#include "TipTarget.h"

#include <QDialog>
#include <QString>

class QTimer;
namespace Ui {
class DialogTip;
}

// Intervals of the tip dialog; tests shrink them.
struct DialogTipTiming
{
    int closeAfterMs = 3000; // a self-closing notice hides this long after it became visible
};

// The client's one small notice window: frameless, always on top, in the bottom-right corner
// of the desktop. Any thread shows a notice by emitting signalShowTip (closes itself unless
// the pointer rests on it) or permanentSignalShowTip (stays until OK); the slots run on the
// GUI thread. A new notice replaces the text on screen.
class DialogTip : public QDialog, public TipTarget
{
    Q_OBJECT
public:
    explicit DialogTip(QWidget *parent = nullptr);
    ~DialogTip() override;

    static DialogTipTiming &timing();

    // TipTarget
    QObject *TipObject() override { return this; }
    void EmitShowTip(const QString &text) override { emit signalShowTip(text); }

    bool isAutoClose() const { return autoClose; }
    bool isTimerRunning() const;
    QString tipText() const;

signals:
    void signalShowTip(QString text);
    void permanentSignalShowTip(QString text);

public slots:
    void timerDone();
    void ShowTip(QString text);
    void permanentShowTip(QString text);
    void on__btnOk_clicked();

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    Ui::DialogTip *ui;
    QTimer *closeTimer;
    bool autoClose = true;
};
