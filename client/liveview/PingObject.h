#pragma once

#include <QObject>
#include <QString>

// The device list's ping holder. It only keeps the address; it sends no echo request.
class PingObject : public QObject
{
    Q_OBJECT
public:
    explicit PingObject(QObject *parent = nullptr) : QObject(parent) {}

    const char *buffer() const { return m_buffer; }
    int result() const { return m_result; }
    int itemIndex() const { return m_itemIndex; }

signals:
    void signalPingResult(int result);

public slots:
    void SetPingIp(const QString &ip);
    void ping_ip(const QString &ip);
    void setItemIndex(int index) { m_itemIndex = index; }

private:
    bool m_flag = false;
    int m_result = 0;
    QString m_ip;
    int m_itemIndex = 0;
    char m_buffer[32] = {};
};
