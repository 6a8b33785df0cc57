// The image analysis editor playing a radiometric sequence (a ramp warming frame by frame)
// with a spot and a box, playing, then paused and stepped, for a look by eye:
//   xvfb-run -a build/tests/imageeditor/image_editor_playback_screenshot OUTDIR
#include "EditImageGraphicsScene.h"
#include "JpgPlusImg.h"
#include "PictureFixture.h"
#include "SeqTestFiles.h"
#include "WidgetEditImage.h"
#include "ui_WidgetEditImage.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTimer>

// Builds 60 radiometric frames in memory, writes them as one sequence file and opens it in the
// editor dialog. Two nested one-shot timers, which fire inside the dialog's event loop, then grab
// the window while it plays and again after a pause and one step; the second one closes the
// dialog, which ends exec. The exit code is 1 if a frame or the sequence file cannot be made.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(out);
    const QString path = out + QStringLiteral("/playback.seq");
    std::vector<QByteArray> blocks;
    for (int i = 0; i < 60; ++i) {
        JpgPlusImg p;
        // The low end of the ramp rises by 0.5 a frame, from 20.0 in frame 0 to 49.5 in frame 59;
        // the high end stays at 60.
        PictureFixture::fill(p, 384, 288, PictureFixture::rampFrame(384, 288, 20.0f + 0.5f * float(i), 60.0f),
                             PictureFixture::calibrationBlock());
        MT_IMG_INFO info = p.GetImageParams();
        info.stResolution[RESOLUTION_TYPE_DIGITAL].x = 384;
        info.stResolution[RESOLUTION_TYPE_DIGITAL].y = 288;
        p.SetImageParams(info);
        p.SetPalette(2);
        if (i == 0)
            p.SetMtObjects({PictureFixture::spot(0, 40, 140)}, {}, {PictureFixture::box(0, 200, 60, 330, 220)});
        int length = 0;
        const uint8_t *bytes = p.BuildMeasureBlock(&length, nullptr);
        if (!bytes)
            return 1;
        // The QByteArray takes its own copy of the bytes, as p ends with this pass.
        blocks.emplace_back(reinterpret_cast<const char *>(bytes), length);
    }
    if (!SeqTestFiles::writeFile(path, SeqTestFiles::sequence(SeqTestFiles::header(60), blocks)))
        return 1;
    WidgetEditImage dialog;
    dialog.resize(1300, 760);
    dialog.SetFileModeBySuffix(path);
    dialog.SetFileList({path}, 0);
    dialog.show();
    QTimer::singleShot(1500, [&] {
        dialog.grab().save(out + QStringLiteral("/playback-playing.png"));
        dialog.form()->_btnPauseSeq->click();
        dialog.form()->_btnPlayNextSeq->click();
        QTimer::singleShot(1000, [&] {
            dialog.grab().save(out + QStringLiteral("/playback-paused.png"));
            dialog.reject();
        });
    });
    dialog.exec();
    return 0;
}
