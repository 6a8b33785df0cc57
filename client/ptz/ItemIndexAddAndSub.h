#pragma once

#include <QWidget>

namespace Ui {
class ItemIndexAddAndSub;
}

// The first cell of a row of the second cruise-path editor: its number and the buttons that
// insert a row after it and remove it. It knows its own row, which the editor renumbers
// after every change.
class ItemIndexAddAndSub : public QWidget
{
    Q_OBJECT
public:
    explicit ItemIndexAddAndSub(QWidget *parent = nullptr);
    ~ItemIndexAddAndSub() override;

    void SetIndex(int index, int tag);
    int Index() const { return itemIndex; }
    QString Label() const;

signals:
    void signal_AddItem(int index, int tag);
    void signal_SubItem(int index, int tag);

private slots:
    void on__btnAdd_clicked();
    void on__btnSub_clicked();

private:
    void InitStyle();

    Ui::ItemIndexAddAndSub *ui;
    int itemIndex = 0;
    int itemTag = 0;
};
