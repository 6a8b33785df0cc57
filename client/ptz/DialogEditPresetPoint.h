#pragma once

#include <QDialog>

namespace Ui {
class DialogEditPresetPoint;
}

// Names a preset before the PTZ panel sets it: the number shown read-only, the name typed in
// ("Unnamed" when left empty).
class DialogEditPresetPoint : public QDialog
{
    Q_OBJECT
public:
    explicit DialogEditPresetPoint(QWidget *parent = nullptr);
    ~DialogEditPresetPoint() override;

    void SetIndex(int number);
    void SetName(const QString &name);
    QString GetName() const;

private slots:
    void on__btnOK_clicked();
    void on__btnCancel_clicked();
    void on__btnClose_clicked();

private:
    void InitStyle();
    void InitText();

    Ui::DialogEditPresetPoint *ui;
};
