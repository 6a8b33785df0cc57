#pragma once

#include <QWidget>

// The plain web page: an empty page with no content.
class WidgetWebPage : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetWebPage(QWidget *parent = nullptr);
};
