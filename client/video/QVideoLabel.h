#pragma once
// A small label of fixed minimum size (38 x 28) for a video window's corner marks.
#include <QLabel>

class QVideoLabel : public QLabel
{
    Q_OBJECT
public:
    static constexpr int kWidth = 38;
    static constexpr int kHeight = 28;
    explicit QVideoLabel(QWidget *parent = nullptr);
};
