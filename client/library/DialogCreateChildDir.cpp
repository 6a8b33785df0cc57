/*
 * Shows a frameless, styled dialog that asks for a folder name and hands back the name or the
 * joined path. The form's own widgets hold the state: the parent path lives in a label and the
 * name in the edit field, and the getters read them on demand. Set the parent path before asking
 * for the child path. The create button ends the dialog as accepted, the close button as rejected.
 */
#include "DialogCreateChildDir.h"
#include "ui_DialogCreateChildDir.h"

#include "FramelessHelper.h"
#include "UiTextTable.h"

#include <QLineEdit>
#include <QMetaObject>

DialogCreateChildDir::DialogCreateChildDir(QWidget *parent) : QDialog(parent), ui(new Ui::DialogCreateChildDir)
{
    // Has to come first: it creates every widget and layout used below and connects the
    // on__..._clicked slots by object name.
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setLayout(ui->_verticalLayoutMain);
    ui->_widgetTopContainer->setLayout(ui->_horizontalLayoutTopContainer);
    ui->_widgetBottomContainer->setLayout(ui->_horizontalLayoutBottomContainer);

    ui->_lineEditDirName->setText(UiTextTable::text(44)); // "Create Folder"
    ui->_lineEditDirName->setFocus(Qt::OtherFocusReason);
    ui->_lineEditDirName->deselect();
    // Showing the dialog hands the field the focus as a Tab would, which selects its text;
    // clear that once the dialog runs, so typing adds to the default name.
    QMetaObject::invokeMethod(ui->_lineEditDirName, &QLineEdit::deselect, Qt::QueuedConnection);

    ui->_widgetTopContainer->setStyleSheet(QStringLiteral(
        "QWidget#_widgetTopContainer{border-image:url(:/Image/res/系统配置/顶部导航栏.png);background:rgb(40,40,40);}"));
    ui->_btnClose->setStyleSheet(QStringLiteral(
        "QPushButton{border-image:url(:/Image/res/报告/选择文件夹/Closebutton_normal.png);}"
        "QPushButton:hover{border-image:url(:/Image/res/报告/选择文件夹/Closebutton_over.png);}"
        "QPushButton:pressed{border-image:url(:/Image/res/报告/选择文件夹/Closebutton_down.png);}"));
    ui->_labelTitle->setStyleSheet(QStringLiteral("color:white;"));
    // The id selector limits the dark background to the container, while the plain QWidget rule
    // also turns the text of its children white.
    ui->_widgetCenterContainer->setStyleSheet(QStringLiteral(
        "QWidget#_widgetCenterContainer{background:rgb(49,49,49);}QWidget{color:white;}"
        "QLineEdit{background:rgb(70,70,70);border:1px solid rgb(100,100,100);}"));
    ui->_widgetBottomContainer->setStyleSheet(QStringLiteral(
        "QWidget#_widgetBottomContainer{border-image:url(:/Image/res/系统配置/底部导航栏.png);background:rgb(40,40,40);}"));
    ui->_btnCreateChildDir->setStyleSheet(QStringLiteral(
        "QPushButton{color:white;background:transparent;border:1px solid rgb(100,100,100);}"
        "QPushButton:hover{border-image:url(:/Image/res/系统配置/TextButton_over中段.png);}"
        "QPushButton:pressed{border-image:url(:/Image/res/系统配置/TextButton_down中部.png);}"));

    attachStandardFramelessHelper(this, 28);

    ui->_labelTitle->setText(UiTextTable::text(41));         // "Create Subfolder"
    ui->_labelFolderName->setText(UiTextTable::text(42));    // "Folder Name:"
    ui->_btnCreateChildDir->setText(UiTextTable::text(43));  // "Create"
}

// The form object is not a QObject, so no parent frees it; the widgets it points to belong to the
// dialog.
DialogCreateChildDir::~DialogCreateChildDir()
{
    delete ui;
}

void DialogCreateChildDir::SetParentDirPath(const QString &path)
{
    ui->_labelParentDirPath->setText(path);
}

// With parent "D:/data" and name "A" this gives "D:/data/A".
QString DialogCreateChildDir::GetChildDirPath() const
{
    return ui->_labelParentDirPath->text() + QLatin1Char('/') + ui->_lineEditDirName->text();
}

// Returned as it stands in the field, untrimmed and possibly empty.
QString DialogCreateChildDir::GetChildDirName() const
{
    return ui->_lineEditDirName->text();
}

void DialogCreateChildDir::on__btnCreateChildDir_clicked()
{
    // The order matters: accept() records the result and hides the dialog, and close() rejects
    // only a dialog that is still visible, so the accepted result stays.
    accept();
    close();
}

void DialogCreateChildDir::on__btnClose_clicked()
{
    close();
}
