#pragma once

#include <QString>
#include <QMutex>
#include <QThread>

#include <atomic>

// A device's connection state beside a thread of its own: a running flag, a device text
// and a number. The thread has no work; stopping it waits for it to end.
class DeviceThread : public QThread
{
    Q_OBJECT
public:
    explicit DeviceThread(QObject *parent = nullptr);
    ~DeviceThread() override;

    bool isRunFlag() const { return m_running.load(); }
    void setRunFlag(bool on) { m_running.store(on); }
    void clearRunFlag() { m_running.store(false); }
    bool isOnce() const { return m_once.load(); }
    // Sets the once flag and returns its old value.
    bool setOnce() { return m_once.exchange(true); }
    int number() const { return m_number.load(); }
    void setNumber(int n) { m_number.store(n); }
    QString deviceText() const;
    void setDeviceText(const QString &text);

    // Sets the running flag unless it is set; clears the once flag when the thread is not
    // running. It does not start the thread.
    void startDevice();
    // Clears the running flag when it is set and waits for the thread to end.
    void stopDevice();

public slots:
    void slotPyranoConnected();
    void slotPyranoDisconnected();

protected:
    void run() override;

private:
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_once{false};
    std::atomic<int> m_number{0};
    mutable QMutex m_textMutex;
    QString m_deviceText; // under m_textMutex
};
