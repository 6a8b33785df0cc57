#pragma once

#include <QWidget>

namespace Ui {
class WidgetEditDate;
}

// The pop-up editor of the log-search range: a start and an end date-time and OK. It loads
// the shared range each time it is shown and writes it back only on OK.
class WidgetEditDate : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetEditDate(QWidget *parent = nullptr);
    ~WidgetEditDate() override;

    void applyUiTexts();
    void setOkButtonStyle();

signals:
    void signal_UpdateDateTime();

public slots:
    void on__pushButtonOk_clicked();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    Ui::WidgetEditDate *ui;
};
