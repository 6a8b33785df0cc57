/*
 * Builds a small frameless pop-up with a caption over two picture buttons and turns their clicks
 * into signals. The constructor does nearly all the work: it creates and names the children,
 * connects the slots through those names, then applies window flags, layout, texts and styles. A
 * click runs its slot, which emits the matching rotate signal; no image is touched here.
 */
#include "WidgetRotate.h"

#include "UiTextTable.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {
// One arg() call fills both placeholders: %1 selects the button by object name and %2 is the path
// stem, so "RotateLeft" leads to RotateLeft_normal.png, RotateLeft_over.png and
// RotateLeft_down.png.
QString buttonStyle(const QString &name, const QString &image)
{
    const QString base = QStringLiteral(":/Image/res/库文件/图像编辑对话框/") + image;
    return QStringLiteral("QPushButton#%1{border-image:url(%2_normal.png);}"
                          "QPushButton#%1:hover{border-image:url(%2_over.png);}"
                          "QPushButton#%1:pressed{border-image:url(%2_down.png);}")
        .arg(name, base);
}
} // namespace

WidgetRotate::WidgetRotate(QWidget *parent)
    : QDialog(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("WidgetRotate"));
    resize(312, 237);
    m_layoutWidget = new QWidget(this); // kept empty: the grid is the pop-up's own layout
    m_layoutWidget->hide();
    m_layoutWidget->setObjectName(QStringLiteral("layoutWidget"));
    m_gridLayout = new QGridLayout;
    m_gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("_label"));
    m_label->setMinimumHeight(30);
    m_label->setMaximumHeight(30);
    m_gridLayout->addWidget(m_label, 0, 0, 1, 2);
    m_btnRotateLeft = new QPushButton(this);
    m_btnRotateLeft->setObjectName(QStringLiteral("_btnRotateLeft"));
    m_btnRotateLeft->setFixedSize(30, 30);
    m_gridLayout->addWidget(m_btnRotateLeft, 1, 0);
    m_btnRotateRight = new QPushButton(this);
    m_btnRotateRight->setObjectName(QStringLiteral("_btnRotateRight"));
    m_btnRotateRight->setFixedSize(30, 30);
    m_gridLayout->addWidget(m_btnRotateRight, 1, 1);
    setWindowTitle(QStringLiteral("Form"));
    m_label->setText(QStringLiteral("Rotate"));
    // Pairs children with slots by object name: "_btnRotateLeft" plus clicked gives
    // on__btnRotateLeft_clicked, hence the double underscore. The buttons must exist and be named
    // before this call, and renaming only one side breaks the link.
    QMetaObject::connectSlotsByName(this);

    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint);
    resize(80, 60);
    // The grid had no parent until now; this hands it to the dialog, which then deletes it with
    // its other children.
    setLayout(m_gridLayout);
    m_btnRotateLeft->setToolTip(UiTextTable::text(646));  // "Rotate 90°anticlockwise"
    m_btnRotateRight->setToolTip(UiTextTable::text(647)); // "Rotate 90° clockwise"
    m_label->setStyleSheet(
        QStringLiteral("QLabel#_label{color: rgb(255, 255, 255); background-color:rgb(49,49,49);padding-left:7;}"));
    // The first argument must equal the object name set above, or the selectors match nothing.
    m_btnRotateLeft->setStyleSheet(buttonStyle(QStringLiteral("_btnRotateLeft"), QStringLiteral("RotateLeft")));
    m_btnRotateRight->setStyleSheet(buttonStyle(QStringLiteral("_btnRotateRight"), QStringLiteral("RotateRight")));
    m_btnRotateLeft->setText(QStringLiteral("⟲"));
    m_btnRotateRight->setText(QStringLiteral("⟳"));
    m_label->setText(UiTextTable::text(645)); // "Rotate"
}

WidgetRotate::~WidgetRotate() = default;

void WidgetRotate::on__btnRotateLeft_clicked()
{
    emit signal_rotateLeft();
}

void WidgetRotate::on__btnRotateRight_clicked()
{
    emit signal_rotateRight();
}
