#pragma once

#include "HttpAlarmOutTiming.h"

#include <QObject>
#include <QString>

class QNetworkAccessManager;

// Pan, presets, iris and focus of another maker's camera with the PSIA HTTP interface: each
// operation sends one PUT to channel 1 and returns once it is handed to the network manager.
// The answer is read only to log a refused login or an error. A camera that takes the
// connection and never answers would hold a request forever, so each one is aborted after
// the timing's psiaRequestMs. Every request handed over ends in requestFinished. GUI thread.
class HttpHaiKang : public QObject
{
    Q_OBJECT
public:
    explicit HttpHaiKang(QObject *parent = nullptr, const HttpAlarmOutTiming &timing = {});

signals:
    // One request to `ip` (as given to the slot) ended: ok for a 2xx answer, false for an
    // error, a refused login or the time limit.
    void requestFinished(QString ip, bool ok);

public slots:
    bool Slot_GotoPreset(QString ip, QString user, QString password, int preset);
    bool Slot_SetPreset(QString ip, QString user, QString password, int preset);
    bool Slot_SetIris(QString ip, QString user, QString password, int value);
    bool Slot_SetFocus(QString ip, QString user, QString password, int value);
    bool Slot_SetScan(QString ip, QString user, QString password, int speed);
    void slot_finished();

private:
    bool put(const QString &ip, const QString &urlText, const QString &user, const QString &password, const QByteArray &body,
             bool formHeaders);

    QNetworkAccessManager *m_manager;
    HttpAlarmOutTiming m_timing;
};
