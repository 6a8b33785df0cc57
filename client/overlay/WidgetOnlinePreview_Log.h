#pragma once

#include <QWidget>

namespace Ui {
class WidgetOnlinePreview_Log;
}

// The live view's event list: connection events of the video windows, newest on top.
// Rows stay until "Clear log"; beyond kMaxRows the oldest rows go, so a flapping camera
// cannot grow the list without bound over an unattended run.
class WidgetOnlinePreview_Log : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxRows = 1000;

    explicit WidgetOnlinePreview_Log(QWidget *parent = nullptr);
    ~WidgetOnlinePreview_Log() override;

    void widenClearButton();
    void applyLanguageLayout();

public slots:
    // source is a camera address (four dot-separated parts: time and last part + message)
    // or any other word (shown as given, without time).
    void slot_logMsg(QString source, QString message);

private slots:
    void on__btnClearLog_clicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void initTexts();
    void insertRow(const QString &first, const QString &second);

    Ui::WidgetOnlinePreview_Log *ui;
};
