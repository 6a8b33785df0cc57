#pragma once

#include "WebPushSettings.h"

#include <QByteArray>
#include <QSslConfiguration>
#include <QString>
#include <QThread>

#include <atomic>
#include <mutex>

class QNetworkAccessManager;

// How long the push task waits; shortened by tests.
struct WebPushTiming
{
    int requestLimitMs = 3000; // one HTTPS request, from post to reply
    int pauseStepMs = 100;     // the pause after a push, in steps so a stop is seen soon
    int pauseSteps = 10;
    int pollMs = 1;            // the request slot's polling
    int retryPauseMs = 10000;  // after a failed token request, before the next one
    int stopWaitMs = 5000;     // longest wait for the thread after a stop: above one request
};

// The single request slot: a push that finds it pending is dropped, never queued.
struct AlarmPushRequest
{
    bool pending = false;
    QString id;
    QString name;
    QString type;
    float temperature = 0; // Celsius
    int x = 0;
    int y = 0;
};

// Forwards temperature alarms to an operator's notification service over HTTPS: an OAuth2
// client-credentials token first, then one JSON notification per alarm with that token, a
// new token once two thirds of its lifetime have passed. Neither secret nor token is logged.
class SingaporeWebPush : public QThread
{
    Q_OBJECT
public:
    explicit SingaporeWebPush(const WebPushSettings &settings, QObject *parent = nullptr,
                              const WebPushTiming &timing = WebPushTiming());
    ~SingaporeWebPush() override;

    void startTask();
    // False when the thread did not end within the stop bound (it still runs).
    bool stopTask();
    bool isTaskRunning() const { return m_running.load(); }
    void setTaskRunning(bool on) { m_running.store(on); }

    // Copies the alarm into the slot; false (nothing copied) while the task does not run or
    // the slot is pending or cooling down after a push.
    bool pushAlarm(const QString &id, const QString &name, const QString &type, float temperature, int x,
                   int y);

    // The compact JSON bodies of the two requests; timestamp in seconds since 1970 UTC.
    static QByteArray tokenRequestBody(const WebPushSettings &settings);
    static QByteArray notificationBody(const AlarmPushRequest &request, qint64 timestamp);
    // Reads a token reply; true when it is a JSON object holding all three keys.
    static bool readTokenReply(const QByteArray &body, QString *accessToken, int *expiresIn,
                               QString *tokenType);

protected:
    void run() override;

private:
    // The service answers with a few lines of JSON; anything longer is dropped unread.
    static constexpr qint64 kMaxReplyBytes = 1024 * 1024;

    struct Reply
    {
        bool finished = false; // within the request limit, without a network error
        int status = 0;        // HTTP status, 0 when none
        QByteArray body;
    };

    bool requestAccessToken(QNetworkAccessManager *manager, QString *accessToken, int *expiresIn,
                            QString *tokenType);
    bool pushAlarmNotification(QNetworkAccessManager *manager, const QString &accessToken,
                               const QString &tokenType, const AlarmPushRequest &request);
    Reply post(QNetworkAccessManager *manager, const QString &path, const QByteArray &body,
               const QByteArray &authorization);
    // Sleeps in steps while the task runs; false when it was stopped meanwhile.
    bool pauseWhileRunning(int steps, int stepMs) const;

    std::atomic<bool> m_running{false};
    std::mutex m_mutex; // guards m_request
    AlarmPushRequest m_request;
    const WebPushSettings m_settings;
    const WebPushTiming m_timing;
    QSslConfiguration m_ssl;
};
