/*
 * Builds a plain widget with a caption above a "+" and a "-" button and passes their clicks on as
 * signals. The constructor creates and names the children, connects the slots by name, then sets
 * the layout and the final texts. It keeps no zoom factor; step size and limits are left to the
 * receiver of the signals.
 */
#include "WidgetZoom.h"

#include "UiTextTable.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

WidgetZoom::WidgetZoom(QWidget *parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("WidgetZoom"));
    resize(400, 300);
    m_layoutWidget = new QWidget(this); // kept empty: the grid is the pop-up's own layout
    m_layoutWidget->hide();
    m_layoutWidget->setObjectName(QStringLiteral("layoutWidget"));
    m_gridLayout = new QGridLayout;
    m_gridLayout->setObjectName(QStringLiteral("_gridLayout"));
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("_label"));
    m_label->setMinimumHeight(28);
    m_label->setMaximumHeight(28);
    m_gridLayout->addWidget(m_label, 0, 0, 1, 2);
    m_btnZoomIn = new QPushButton(this);
    m_btnZoomIn->setObjectName(QStringLiteral("_btnZoomIn"));
    m_btnZoomIn->setFixedSize(30, 30);
    m_gridLayout->addWidget(m_btnZoomIn, 1, 0);
    m_btnZoomOut = new QPushButton(this);
    m_btnZoomOut->setObjectName(QStringLiteral("_btnZoomOut"));
    m_btnZoomOut->setFixedSize(30, 30);
    m_gridLayout->addWidget(m_btnZoomOut, 1, 1);
    setWindowTitle(QStringLiteral("Form"));
    m_label->setText(QStringLiteral("Zoom in and out"));
    // Links the child named _btnZoomIn to on__btnZoomIn_clicked, so it has to follow the
    // setObjectName calls.
    QMetaObject::connectSlotsByName(this);
    setLayout(m_gridLayout);
    m_btnZoomIn->setText(QStringLiteral("+"));
    m_btnZoomOut->setText(QStringLiteral("-"));
    m_btnZoomIn->setToolTip(UiTextTable::text(639));  // "Zoom in"
    m_btnZoomOut->setToolTip(UiTextTable::text(640)); // "Zoom out"
    // Replaces the literal caption set above. The table is read only during construction, so an
    // existing widget keeps its texts.
    m_label->setText(UiTextTable::text(397));         // "Zoom in and out"
}

WidgetZoom::~WidgetZoom() = default;

void WidgetZoom::on__btnZoomIn_clicked()
{
    emit signal_zoomIn();
}

void WidgetZoom::on__btnZoomOut_clicked()
{
    emit signal_zoomOut();
}
