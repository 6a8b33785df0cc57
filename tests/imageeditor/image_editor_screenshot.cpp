// The image analysis editor over a radiometric ramp with two spots, before and after a
// clockwise turn, for a look by eye:
//   xvfb-run -a build/tests/imageeditor/image_editor_screenshot OUTDIR
// Also writes OUTDIR/editor.jpg, a radiometric picture that Open File can show.
#include "EditImageGraphicsScene.h"
#include "JpgPlusImg.h"
#include "PictureFixture.h"
#include "WidgetEditImage.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <future>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(out);
    const QString path = out + QStringLiteral("/editor.jpg");
    {
        JpgPlusImg p;
        PictureFixture::fill(p, 384, 288, PictureFixture::rampFrame(384, 288, 20.0f, 60.0f),
                             PictureFixture::calibrationBlock());
        p.SetMtObjects({PictureFixture::spot(0, 60, 60), PictureFixture::spot(1, 300, 200)}, {}, {});
        p.SetNote(QStringLiteral("ramp 20 to 60 °C"));
        std::shared_future<bool> written;
        if (!p.Save(path, false, &written) || !written.get())
            return 1;
    }
    WidgetEditImage dialog;
    dialog.resize(1300, 700);
    dialog.SetFileModeBySuffix(path);
    dialog.SetFileList({path}, 0);
    dialog.show();
    QTimer::singleShot(1000, [&] {
        dialog.grab().save(out + QStringLiteral("/editor-open.png"));
        dialog.scene()->slot_rotateRight();
        QTimer::singleShot(1000, [&] {
            dialog.grab().save(out + QStringLiteral("/editor-turned.png"));
            dialog.reject();
        });
    });
    dialog.exec();
    return 0;
}
