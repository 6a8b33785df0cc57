#pragma once

#include <QObject>

class QNetworkAccessManager;

// The HTTP client of the partner platform's interface: owns the network access manager its
// requests go through and disposes of each reply once it has finished. The partner's
// requests themselves are yet to be defined; they connect their reply's finished signal to
// slot_finished.
class HttpPelmora : public QObject
{
    Q_OBJECT
public:
    explicit HttpPelmora(QObject *parent = nullptr);

    QNetworkAccessManager *networkAccessManager() const { return m_manager; }

public slots:
    // Through a signal: the sending reply is deleted later. Called directly: nothing.
    void slot_finished();

private:
    QNetworkAccessManager *m_manager; // a child
};
