// "Copy data" of the temperature curve read back by another X client: run under Xvfb, the
// chart puts its text on the clipboard and xclip must read exactly that text.
#include "TempGraphicView.h"
#include "TempUnits.h"

#include <QApplication>
#include <QDateTime>
#include <QProcess>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TempUnit = 0;
    TempGraphicView view;
    qint64 t = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)).toMSecsSinceEpoch();
    view.now = [&t] { return t; };
    view.updateSeries(0, {{QStringLiteral("Sp1\t"), 30.125f}, {QStringLiteral("Li2.Max\t"), 41.0f}}, 0);
    t += 1000;
    view.updateSeries(0, {{QStringLiteral("Sp1\t"), 31.0f}, {QStringLiteral("Li2.Max\t"), 40.5f}}, 0);
    view.slot_copyData();
    const QString expected = QStringLiteral(
        "Sp1\t Li2.Max\t \n\n"
        "Sp1\t\t2temp. measuring point(s)\nData and time\t\tTemp. value\n"
        "2026/03/04-05:06:07\t\t30.13\n2026/03/04-05:06:08\t\t31.00\n\n"
        "Li2.Max\t\t2temp. measuring point(s)\nData and time\t\tTemp. value\n"
        "2026/03/04-05:06:07\t\t41.00\n2026/03/04-05:06:08\t\t40.50\n\n");

    // The clipboard owner must keep serving while xclip asks, so xclip runs asynchronously.
    QProcess xclip;
    int result = 1;
    QObject::connect(&xclip, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), [&](int code) {
        const QString got = QString::fromUtf8(xclip.readAllStandardOutput());
        if (code == 0 && got == expected) {
            std::printf("xclip read the curve data\n");
            result = 0;
        } else {
            std::fprintf(stderr, "xclip exit %d, read:\n%s\n", code, got.toUtf8().constData());
        }
        app.quit();
    });
    QObject::connect(&xclip, &QProcess::errorOccurred, [&](QProcess::ProcessError e) {
        std::fprintf(stderr, "xclip could not run (%d)\n", int(e));
        app.quit();
    });
    QTimer::singleShot(0, [&] { xclip.start(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")}); });
    QTimer::singleShot(60000, &app, &QApplication::quit);
    app.exec();
    return result;
}
