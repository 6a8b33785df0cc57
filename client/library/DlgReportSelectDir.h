#pragma once

#include <QDialog>

namespace Ui {
class DlgReportSelectDir;
}

// A dialog form of the report's folder chooser: the title strip and a tree, without filling
// of its own. It hides on its close button and when it loses activation.
class DlgReportSelectDir : public QDialog
{
    Q_OBJECT
public:
    explicit DlgReportSelectDir(QWidget *parent = nullptr);
    ~DlgReportSelectDir() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void on__btnClose_clicked();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    Ui::DlgReportSelectDir *ui;
};
