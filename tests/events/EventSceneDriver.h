#pragma once
// An event scene in an offscreen 530 x 371 view as the event dialog sets it up, and the
// mouse of an operator on its viewport.
#include <QApplication>
#include <QContextMenuEvent>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QtTest/QTest>

#include <memory>

template <class Scene>
struct EventSceneDriver
{
    std::unique_ptr<QGraphicsView> view;
    Scene scene;

    explicit EventSceneDriver(QWidget *parent = nullptr, const QPoint &at = QPoint(0, 0))
        : view(std::make_unique<QGraphicsView>(parent))
    {
        view->setGeometry(at.x(), at.y(), 530, 371);
        view->setFrameShape(QFrame::NoFrame);
        view->setStyleSheet("background: rgba(255,255,255,5);border:0px");
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        scene.InitContextMenu(view.get());
        view->setScene(&scene);
        scene.setSceneRect(0, 0, view->geometry().width(), view->geometry().height());
        view->show();
    }
    ~EventSceneDriver()
    {
        // The view goes first: it must not paint a scene being torn down.
        view.reset();
    }

    QWidget *port() const { return view->viewport(); }
    void press(QPoint p, Qt::MouseButton b = Qt::LeftButton) { QTest::mousePress(port(), b, Qt::NoModifier, p); }
    void release(QPoint p, Qt::MouseButton b = Qt::LeftButton) { QTest::mouseRelease(port(), b, Qt::NoModifier, p); }
    void click(QPoint p, Qt::MouseButton b = Qt::LeftButton) { QTest::mouseClick(port(), b, Qt::NoModifier, p); }
    // The second press of a double click comes as a double-click event, then the release.
    void doubleClick(QPoint p)
    {
        click(p);
        QTest::mouseDClick(port(), Qt::LeftButton, Qt::NoModifier, p);
        release(p);
    }
    void dragTo(QPoint p)
    {
        QMouseEvent move(QEvent::MouseMove, p, port()->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(port(), &move);
    }
    void drawLine(QPoint a, QPoint b)
    {
        press(a);
        dragTo((a + b) / 2);
        dragTo(b);
        release(b);
    }
    // What a right click on the viewport makes besides its press: the context-menu request.
    void contextMenu(QPoint p)
    {
        QContextMenuEvent e(QContextMenuEvent::Mouse, p, port()->mapToGlobal(p));
        QApplication::sendEvent(port(), &e);
    }
};
