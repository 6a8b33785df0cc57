#pragma once

#include <QWidget>

class QLineEdit;

namespace Ui {
class TableItemValueEdit;
}

// Editable cell of the label/value tables: a text field with an add-line and a remove-line
// button at its right. The buttons show while the mouse is over the cell (unless locked);
// the cell only signals, the table decides which row is meant by comparing the sender.
class TableItemValueEdit : public QWidget
{
    Q_OBJECT
public:
    explicit TableItemValueEdit(QWidget *parent = nullptr);
    ~TableItemValueEdit() override;

    void setButtonsLocked(bool locked);
    bool buttonsLocked() const { return m_buttonsLocked; }
    // Shows or hides both buttons, locked or not.
    void setButtonsVisible(bool visible);
    void setReportStyle();
    QLineEdit *lineEdit() const;
    void setPlaceholderText(const QString &text);
    QString text() const;
    void setText(const QString &text);

signals:
    void AddLine(QWidget *cell);
    void SubLine(QWidget *cell);
    void signal_TabNext();

private slots:
    void on__btnAdd_clicked();
    void on__btnSub_clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Ui::TableItemValueEdit *ui;
    bool m_buttonsLocked = false;
};
