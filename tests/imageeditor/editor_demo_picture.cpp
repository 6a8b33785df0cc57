// Writes a radiometric picture like the demo camera's scene for trying the editor by hand:
// 640 x 480, a cool background at 20 °C, a hot disc at 40 °C, grays from the measurement
// library. Usage: QT_QPA_PLATFORM=offscreen editor_demo_picture OUT.jpg
#include "JpgPlusImg.h"
#include "PictureFixture.h"

#include <QGuiApplication>
#include <QString>

#include <cmath>
#include <cstdio>
#include <future>

int main(int argc, char **argv)
{
    // The picture's JPEG part is drawn with the program's fonts.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: editor_demo_picture OUT.jpg\n");
        return 2;
    }
    constexpr int w = 640, h = 480;
    const int16_t hot = PictureFixture::grayFor(40.0f);
    std::vector<int16_t> raw(size_t(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int dx = x - 420, dy = y - 300;
            // A soft edge of a few degrees around the disc, as a real hot object has.
            const double r = std::sqrt(double(dx * dx + dy * dy));
            const double f = r < 60 ? 1.0 : r < 70 ? (70 - r) / 10 : 0.0;
            const float t = 20.0f + 20.0f * float(f) + 2.0f * float(y) / h;
            raw[size_t(y * w + x)] = f > 0.999 ? hot : PictureFixture::grayFor(t);
        }
    JpgPlusImg p;
    PictureFixture::fill(p, w, h, raw, PictureFixture::calibrationBlock());
    p.RefreshTemperatures();
    std::shared_future<bool> written;
    return p.Save(QString::fromLocal8Bit(argv[1]), false, &written) && written.get() ? 0 : 1;
}
