#pragma once

#include <QVector>
#include <QWidget>

class QComboBox;
class QDateTimeEdit;

namespace Ui {
class DlgTimedTourItem;
}

// One day of the weekly timed tour: six time sections, each a start time, an action (none,
// go to preset, run cruise path, stop) and the preset or path number.
class DlgTimedTourItem : public QWidget
{
    Q_OBJECT
public:
    explicit DlgTimedTourItem(QWidget *parent = nullptr);
    ~DlgTimedTourItem() override;

    void SetWeekTitle(const QString &title);
    void SetDay(int value);
    int Day() const { return day; }

    // Gives `target` this page's six start times, action indexes and number indexes.
    void CopyTo(DlgTimedTourItem *target) const;
    void ClearAll();

    const QVector<QDateTimeEdit *> &TimeEdits() const { return timeEdits; }
    const QVector<QComboBox *> &TypeCombos() const { return typeCombos; }
    const QVector<QComboBox *> &NumberCombos() const { return numberCombos; }

signals:
    // type 1: copy to the working days, 2: to every day; day: this page's day (1 Sunday).
    void signal_Sync2Otherday(int type, int day);

private slots:
    void on__btnSync2workday_clicked();
    void on__btnSync2everyday_clicked();
    void on__btnClear1_clicked();
    void on__btnClear2_clicked();
    void on__btnClear3_clicked();
    void on__btnClear4_clicked();
    void on__btnClear5_clicked();
    void on__btnClear6_clicked();

private:
    void InitSections();
    void clearSection(int index);

    Ui::DlgTimedTourItem *ui;
    QVector<QDateTimeEdit *> timeEdits;
    QVector<QComboBox *> typeCombos;
    QVector<QComboBox *> numberCombos;
    int day = 0;
};
