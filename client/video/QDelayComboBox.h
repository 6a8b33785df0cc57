#pragma once
// A combo box that the mouse wheel does not change (it scrolls the page instead of
// switching a camera setting by accident), and that tells whether a delay since its last
// start has not yet passed (2000 ms from construction).
#include <QComboBox>
#include <QElapsedTimer>

class QDelayComboBox : public QComboBox
{
    Q_OBJECT
public:
    static constexpr int kDefaultDelayMs = 2000;
    explicit QDelayComboBox(QWidget *parent = nullptr);

    // Restarts the delay with a new length.
    void StartDelay(int ms);
    bool IsDelaying() const;
    int Delay() const { return delayMs; }

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    QElapsedTimer timer;
    int delayMs = kDefaultDelayMs;
};
