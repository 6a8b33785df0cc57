#pragma once

#include <QWidget>

namespace Ui {
class ReportItemPros;
}

// The place kept for a report item's properties: an empty 280 x 266 form.
class ReportItemPros : public QWidget
{
    Q_OBJECT
public:
    explicit ReportItemPros(QWidget *parent = nullptr);
    ~ReportItemPros() override;

private:
    Ui::ReportItemPros *ui;
};
