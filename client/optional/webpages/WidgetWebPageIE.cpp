/*
 * Runs a page of four address fields and browsers, tied together by a shared index from 0 to 3. A
 * click on a load button or Return in a field ends in loadView(), which hands that field's text to
 * the browser of the same index. The view buttons end in showViews(), which only shows or hides
 * and leaves the loaded pages alone. The constructor has to fill the three arrays before anything
 * else runs, since these methods reach the widgets through them.
 */
#include "WidgetWebPageIE.h"

#include "BrowserView.h"
#include "UiTextTable.h"
#include "ui_WidgetWebPageIE.h"

#include <QLineEdit>
#include <QPushButton>

WidgetWebPageIE::WidgetWebPageIE(QWidget *parent)
    : QWidget(parent)
{
    m_ui = new Ui::WidgetWebPageIE;
    // The generated setupUi() also connects slots by name, such as on__pushButtonOne_clicked to
    // the button _pushButtonOne; renaming a slot or a button silently breaks that link.
    m_ui->setupUi(this);
    m_tabTitle = UiTextTable::text(803); // "Web Page"
    setWindowTitle(m_tabTitle);

    // The designed layouts fill their widgets.
    setLayout(m_ui->_horizontalLayoutMain);
    m_ui->layoutWidget->hide();
    m_ui->_widgetWebPages->setLayout(m_ui->_gridLayout);
    m_ui->layoutWidget1->hide();

    // Entry n of each array must belong to the same view, because loadView() and showViews() use
    // one index for all of them.
    m_titleBars[0] = m_ui->_widgetTitleBar0;
    m_titleBars[1] = m_ui->_widgetTitleBar1;
    m_titleBars[2] = m_ui->_widgetTitleBar2;
    m_titleBars[3] = m_ui->_widgetTitleBar3;
    m_browsers[0] = m_ui->_axWidgetIE0;
    m_browsers[1] = m_ui->_axWidgetIE1;
    m_browsers[2] = m_ui->_axWidgetIE2;
    m_browsers[3] = m_ui->_axWidgetIE3;
    m_addressFields[0] = m_ui->_lineEditIp0;
    m_addressFields[1] = m_ui->_lineEditIp1;
    m_addressFields[2] = m_ui->_lineEditIp2;
    m_addressFields[3] = m_ui->_lineEditIp3;

    for (int n = 0; n < 4; ++n) {
        m_browsers[n]->setFocusPolicy(Qt::StrongFocus);
        // BrowserView ignores these three properties, so they change nothing on screen.
        m_browsers[n]->setControlProperty("Resizable", false);
        m_browsers[n]->setControlProperty("DisplayAlerts", false);
        m_browsers[n]->setControlProperty("DisplayScrollBars", true);
        m_browsers[n]->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        m_addressFields[n]->setPlaceholderText(UiTextTable::text(808)); // "Enter the URL"
    }
    // Return needs explicit connections: the slot names match only the buttons' clicked signal,
    // not a signal of the fields.
    connect(m_ui->_lineEditIp0, &QLineEdit::returnPressed, this, &WidgetWebPageIE::on__pushButtonRefresh0_clicked);
    connect(m_ui->_lineEditIp1, &QLineEdit::returnPressed, this, &WidgetWebPageIE::on__pushButtonRefresh1_clicked);
    connect(m_ui->_lineEditIp2, &QLineEdit::returnPressed, this, &WidgetWebPageIE::on__pushButtonRefresh2_clicked);
    connect(m_ui->_lineEditIp3, &QLineEdit::returnPressed, this, &WidgetWebPageIE::on__pushButtonRefresh3_clicked);

    m_ui->_widgetControlArea->hide();
    // Brings the widgets in line with the initial m_viewCount of 1; until then all four views
    // would be shown.
    on__pushButtonOne_clicked();
    setStyles();
}

WidgetWebPageIE::~WidgetWebPageIE()
{
    // The engine views go first, while the browsers still exist; they are children of this page,
    // deleted later by the QWidget destructor. Deleting m_ui frees only the struct of pointers,
    // not the widgets.
    for (BrowserView *browser : m_browsers)
        browser->clear();
    delete m_ui;
}

void WidgetWebPageIE::setStyles()
{
    m_ui->_pushButtonOne->setText(UiTextTable::text(804));  // "One page"
    m_ui->_pushButtonTwo->setText(UiTextTable::text(805));  // "Two pages"
    m_ui->_pushButtonFour->setText(UiTextTable::text(806)); // "Four pages"
    const QString button = QStringLiteral(
        "QPushButton{color:white;border-image:url(:/Image/res/日志/Button-normal94x24.png);}"
        "QPushButton:hover{border-image:url(:/Image/res/日志/Button-over94x24.png);}"
        "QPushButton:pressed{border-image:url(:/Image/res/日志/Button-down94x24.png);}"
        "QPushButton:disabled{border-image:url(:/Image/res/日志/Button-disbled94x24.png);}");
    // The load buttons share the look of the view buttons; their common text is set in the next
    // loop.
    for (QPushButton *b : {m_ui->_pushButtonOne, m_ui->_pushButtonTwo, m_ui->_pushButtonFour,
                           m_ui->_pushButtonRefresh0, m_ui->_pushButtonRefresh1, m_ui->_pushButtonRefresh2,
                           m_ui->_pushButtonRefresh3})
        b->setStyleSheet(button);
    for (QPushButton *b : {m_ui->_pushButtonRefresh0, m_ui->_pushButtonRefresh1, m_ui->_pushButtonRefresh2,
                           m_ui->_pushButtonRefresh3})
        b->setText(UiTextTable::text(807)); // "Load"
    m_ui->_btnShowControlArea->setIcon(QIcon(QStringLiteral(":/Image/res/隐藏条/Icon_right.png")));
    m_ui->_btnShowControlArea->setStyleSheet(
        QStringLiteral("QPushButton{border-image:url(:/Image/res/隐藏条/left_底图-中间.png);}"));
    m_ui->_widgetControlArea->setAttribute(Qt::WA_StyledBackground);
    m_ui->_widgetWebPages->setAttribute(Qt::WA_StyledBackground);
    // The selector by object name keeps the background off the child widgets, which would
    // otherwise inherit it.
    m_ui->_widgetControlArea->setStyleSheet(QStringLiteral("QWidget#_widgetControlArea{background-color:rgb(49,49,49)}"));
    m_ui->_widgetWebPages->setStyleSheet(QStringLiteral("QWidget#_widgetWebPages{background-color:rgb(49,49,49)}"));
}

void WidgetWebPageIE::LoadUrl(const QString &address)
{
    // The address goes through the field, so the user sees what is loaded and can load it again
    // with the button.
    m_addressFields[0]->setText(address);
    loadView(0);
}

// n must be 0 to 3; it is not checked against the array size. An empty field leaves the current
// page as it is, because navigate() ignores empty text.
void WidgetWebPageIE::loadView(int n)
{
    if (!m_browsers[n])
        return;
    m_browsers[n]->navigate(m_addressFields[n]->text().trimmed());
}

// Shows the first count views: with 2, views 0 and 1 are visible and 2 and 3 hidden. A hidden
// browser keeps its page and shows it again when the count goes back up.
void WidgetWebPageIE::showViews(int count)
{
    for (int n = 0; n < 4; ++n) {
        const bool shown = n < count;
        m_titleBars[n]->setVisible(shown);
        m_browsers[n]->setVisible(shown);
    }
    m_viewCount = count;
}

void WidgetWebPageIE::on__btnShowControlArea_clicked()
{
    // isVisible() is also false while the page itself is not on screen, so a call made then leaves
    // the area set to shown.
    m_ui->_widgetControlArea->setVisible(!m_ui->_widgetControlArea->isVisible());
    m_ui->_btnShowControlArea->setIcon(QIcon(QStringLiteral(":/Image/res/隐藏条/Icon_right.png")));
}

void WidgetWebPageIE::on__pushButtonOne_clicked() { showViews(1); }
void WidgetWebPageIE::on__pushButtonTwo_clicked() { showViews(2); }
void WidgetWebPageIE::on__pushButtonFour_clicked() { showViews(4); }
void WidgetWebPageIE::slot_loadNavigate() {}
void WidgetWebPageIE::on__pushButtonRefresh0_clicked() { loadView(0); }
void WidgetWebPageIE::on__pushButtonRefresh1_clicked() { loadView(1); }
void WidgetWebPageIE::on__pushButtonRefresh2_clicked() { loadView(2); }
void WidgetWebPageIE::on__pushButtonRefresh3_clicked() { loadView(3); }
