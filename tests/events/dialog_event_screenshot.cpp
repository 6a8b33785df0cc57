// The event dialog over a frame of the demo camera's video with a camera record loaded:
// one picture per list row (motion, invasion, cross border). Usage: tool FRAME OUT_PREFIX.
#include "DialogEvent.h"
#include "EventRecordBytes.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QListWidget>
#include <QPixmap>
#include <QStackedWidget>
#include <QThread>

#include <opencv2/core.hpp>

#include <cstdio>

using namespace EventRecordBytes;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FRAME OUT_PREFIX\n", argv[0]);
        return 2;
    }
    const QImage frame = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB888);
    if (frame.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    QByteArray record = emptyRecord();
    putArea(record, 4, 0, true, 3, 5, {QPoint(40, 40), QPoint(180, 30), QPoint(220, 120), QPoint(150, 200), QPoint(50, 160)});
    putArea(record, 196, 0, true, 3, 3, {QPoint(20, 20), QPoint(120, 20), QPoint(70, 110)});
    putArea(record, 196, 2, true, 3, 4, {QPoint(230, 150), QPoint(360, 150), QPoint(360, 270), QPoint(230, 270)});
    putArea(record, 196, 4, true, 3, 3, {QPoint(250, 20), QPoint(370, 40), QPoint(300, 120)});
    putArea(record, 388, 0, true, 3, 2, {QPoint(30, 150), QPoint(350, 150)});
    putArea(record, 388, 1, true, 3, 2, {QPoint(190, 10), QPoint(190, 280)});
    record[585] = 1;
    record[586] = 1;
    record[587] = 3;

    DialogEvent dialog;
    dialog.SetEventIniSource([&] { return record; });
    dialog.SetVideoSize(frame.width(), frame.height());
    dialog.SetBackgroundImage(frame);
    dialog.show();
    dialog.slot_EventIni();
    std::printf("lines %d, invasion %d, motion %d\n", dialog.LineScene()->CountLines(),
                dialog.InvasionScene()->CountPolygons(), dialog.MotionScene()->CountPolygons());
    auto *list = dialog.findChild<QListWidget *>("_listWidget");
    const char *const names[] = {"motion", "invasion", "crossborder"};
    for (int row = 0; row < 3; ++row) {
        list->setCurrentRow(row);
        // The row's page current and shown, and the pending layout and paint events handled,
        // before the picture is taken.
        auto *pages = dialog.findChild<QStackedWidget *>("_stackedWidget");
        const QDeadlineTimer bound(10000);
        while (!(dialog.isVisible() && pages && pages->currentWidget() && pages->currentWidget()->isVisible())) {
            if (bound.hasExpired()) {
                std::printf("FAILED: the page of row %d not shown within 10 s\n", row);
                return 1;
            }
            app.processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(2);
        }
        app.processEvents();
        const QString out = QString::fromLocal8Bit(argv[2]) + "_" + names[row] + ".png";
        if (!dialog.grab().save(out))
            return 1;
        std::printf("%s\n", qPrintable(out));
    }
    return 0;
}
