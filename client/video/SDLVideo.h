#pragma once
// A widget whose native window SDL2 draws into: Qt paints nothing on it, so the SDL
// output's pictures are not painted over.
#include <QWidget>

class QPaintEngine;

class SDLVideo : public QWidget
{
    Q_OBJECT
public:
    explicit SDLVideo(QWidget *parent = nullptr);
    QPaintEngine *paintEngine() const override { return nullptr; }

protected:
    void paintEvent(QPaintEvent *) override {}
};
