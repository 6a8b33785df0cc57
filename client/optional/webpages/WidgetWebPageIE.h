#pragma once

#include <QString>
#include <QWidget>

class BrowserView;
class QLineEdit;

namespace Ui {
class WidgetWebPageIE;
}

// Up to four web pages side by side, each with its own address field and load button; a
// side bar, hidden at first, switches between one, two and four views.
class WidgetWebPageIE : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetWebPageIE(QWidget *parent = nullptr);
    ~WidgetWebPageIE() override;

    // Puts the address into view 0's field and loads it there.
    void LoadUrl(const QString &address);

    QString tabTitle() const { return m_tabTitle; }
    int viewCount() const { return m_viewCount; }
    BrowserView *browser(int n) const { return m_browsers[n]; }
    QLineEdit *addressField(int n) const { return m_addressFields[n]; }
    QWidget *titleBar(int n) const { return m_titleBars[n]; }

public slots:
    void on__btnShowControlArea_clicked();
    void on__pushButtonOne_clicked();
    void on__pushButtonTwo_clicked();
    void on__pushButtonFour_clicked();
    void slot_loadNavigate();
    void on__pushButtonRefresh0_clicked();
    void on__pushButtonRefresh1_clicked();
    void on__pushButtonRefresh2_clicked();
    void on__pushButtonRefresh3_clicked();

private:
    void loadView(int n);
    void showViews(int count);
    void setStyles();

    Ui::WidgetWebPageIE *m_ui = nullptr;
    QString m_tabTitle;
    int m_viewCount = 1;
    QWidget *m_titleBars[4] = {};
    BrowserView *m_browsers[4] = {};
    QLineEdit *m_addressFields[4] = {};
};
