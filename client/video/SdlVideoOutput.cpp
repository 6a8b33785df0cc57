/*
 * Draws decoded I420 pictures into a window that SDL takes over from a native handle, with an
 * overlay blended on top when asked. Prepare makes the window, ResetForSize then makes the
 * renderer and the picture texture, and PresentI420 refuses pictures until these exist and the
 * size matches. Teardown runs the other way: textures, renderer, window. The overlay matrix is the
 * member guarded by the lock: SetOverlayImage stores it and blendOverlay uploads it. noteFailure
 * keeps an SDL error text until TakeError collects it.
 */
#include "SdlVideoOutput.h"

#include "ImageStyleHelpers.h"

#include <QDebug>
#include <QMutexLocker>

#include <SDL2/SDL.h>

namespace {
// Shared by all SdlVideoOutput objects of the process. The upload and copy flags serve both the
// picture and the overlay, so whichever fails first also silences the log line of the other.
bool uploadReported = false, clearReported = false, copyReported = false;
}

SdlVideoOutput::SdlVideoOutput() = default;

SdlVideoOutput::~SdlVideoOutput()
{
    DestroyRenderer();
    DestroyWindow();
    delete targetRect;
}

int SdlVideoOutput::RendererFlagsFor(int rendererType)
{
    return rendererType == 1 ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
}

void SdlVideoOutput::SetTargetRect(const SDL_Rect *rect)
{
    // The object owns a copy, so the caller's rectangle may go away after the call. A null
    // targetRect makes SDL_RenderCopy fill the whole output.
    delete targetRect;
    targetRect = rect ? new SDL_Rect(*rect) : nullptr;
}

void SdlVideoOutput::noteFailure()
{
    lastError = QString::fromUtf8(SDL_GetError());
    // An empty text would read as "no error" in TakeError, so a failure without a message still
    // gets a word.
    if (lastError.isEmpty())
        lastError = QStringLiteral("unknown");
}

QString SdlVideoOutput::TakeError()
{
    QString e;
    e.swap(lastError);
    return e;
}

void SdlVideoOutput::reportOnce(bool &reported, const char *what)
{
    // Comes before the check on reported: only the log line is limited to once, while lastError is
    // renewed at each failure.
    noteFailure();
    // Each kind of failure is told once in the program's life: it would repeat per picture.
    if (reported)
        return;
    reported = true;
    qDebug().noquote() << "SDL Error:" << SDL_GetError() << "(" << what << ")";
}

bool SdlVideoOutput::Prepare(int rendererType)
{
    // Stored even when the window already exists, but a living renderer keeps the flags it was
    // made with; new ones count from the next SDL_CreateRenderer in ResetForSize.
    rendererFlags = RendererFlagsFor(rendererType);
    if (sdlWindow)
        return true;
    if (!HostIsWindow())
        return false;
    sdlWindow = SDL_CreateWindowFrom(reinterpret_cast<const void *>(hostWindowHandle));
    if (!sdlWindow)
        qWarning().noquote() << "Reruvere-VID: SDL window not made from the video window:" << SDL_GetError();
    return sdlWindow != nullptr;
}

void SdlVideoOutput::DestroyWindow()
{
    if (!sdlWindow)
        return;
    // The renderer and its textures were made for this window, so they go before it.
    DestroyRenderer();
    SDL_DestroyWindow(sdlWindow);
    sdlWindow = nullptr;
}

bool SdlVideoOutput::HostIsWindow()
{
    return host.IsWindow(hostWindowHandle);
}

void SdlVideoOutput::Show()
{
    if (sdlWindow)
        SDL_ShowWindow(sdlWindow);
    host.ShowWindow(hostWindowHandle, true);
}

void SdlVideoOutput::Hide()
{
    if (sdlWindow)
        SDL_HideWindow(sdlWindow);
    host.ShowWindow(hostWindowHandle, false);
}

bool SdlVideoOutput::IsVisible()
{
    return host.IsWindowVisible(hostWindowHandle);
}

void SdlVideoOutput::ResizeWindow(int width, int height)
{
    if (sdlWindow && width > 0 && height > 0)
        SDL_SetWindowSize(sdlWindow, width, height);
}

void SdlVideoOutput::DestroyVideoTexture()
{
    if (videoTexture)
        SDL_DestroyTexture(videoTexture);
    videoTexture = nullptr;
    // A size of 0 matches no picture, which together with the null pointer keeps the present
    // methods from uploading until ResetForSize has made a new texture.
    textureWidth = textureHeight = 0;
}

void SdlVideoOutput::DestroyRenderer()
{
    // SDL frees a renderer's textures along with it, so they are destroyed and their pointers
    // cleared first; otherwise the pointers would dangle.
    DestroyVideoTexture();
    if (overlayTexture)
        SDL_DestroyTexture(overlayTexture);
    overlayTexture = nullptr;
    overlayTextureWidth = overlayTextureHeight = 0;
    if (sdlRenderer)
        SDL_DestroyRenderer(sdlRenderer);
    sdlRenderer = nullptr;
}

void SdlVideoOutput::ResetForSize(int width, int height, bool blending)
{
    if (!sdlWindow || !HostIsWindow() || width < 1 || height < 1)
        return;
    // A renderer belongs to its window for good; the textures follow the picture's size.
    if (!sdlRenderer) {
        sdlRenderer = SDL_CreateRenderer(sdlWindow, -1, Uint32(rendererFlags));
        if (!sdlRenderer) {
            noteFailure();
            qWarning().noquote() << "Reruvere-VID: SDL renderer not made:" << SDL_GetError();
            return;
        }
    }
    // A texture's size is fixed, so a new one is made at each call. If that fails, the sizes stay
    // 0 and PresentI420 returns false.
    DestroyVideoTexture();
    videoTexture = SDL_CreateTexture(sdlRenderer, SDL_PIXELFORMAT_IYUV, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (videoTexture) {
        textureWidth = width;
        textureHeight = height;
    } else {
        noteFailure();
    }
    if (blending) {
        SDL_SetRenderDrawBlendMode(sdlRenderer, SDL_BLENDMODE_BLEND);
        if (overlayTexture)
            SDL_DestroyTexture(overlayTexture);
        // Starts at the picture's size; blendOverlay replaces it when the overlay image has other
        // dimensions.
        overlayTexture =
            SDL_CreateTexture(sdlRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
        overlayTextureWidth = overlayTexture ? width : 0;
        overlayTextureHeight = overlayTexture ? height : 0;
        if (overlayTexture)
            SDL_SetTextureBlendMode(overlayTexture, SDL_BLENDMODE_BLEND);
    }
}

bool SdlVideoOutput::PresentI420(const uint8_t *i420, int width, int height, int outWidth, int outHeight, bool blend)
{
    if (!sdlWindow || !sdlRenderer || !videoTexture || !i420 || outWidth < 1 || outHeight < 1)
        return false;
    if (width != textureWidth || height != textureHeight)
        return false; // a picture of another size than the texture waits for its size change
    if (!host.IsWindowVisible(hostWindowHandle))
        return false;
    int hostWidth = 0, hostHeight = 0;
    if (host.ClientSize(hostWindowHandle, &hostWidth, &hostHeight) && (hostWidth != outWidth || hostHeight != outHeight))
        host.ResizeWindow(hostWindowHandle, outWidth, outHeight);
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(sdlWindow, &windowWidth, &windowHeight);
    // With the software renderer the size is set for each picture, even when it already matches.
    if (windowWidth != outWidth || windowHeight != outHeight || rendererFlags == SDL_RENDERER_SOFTWARE)
        SDL_SetWindowSize(sdlWindow, outWidth, outHeight);

    // The pitch is that of the Y plane; SDL expects the U and V planes right behind it at half the
    // pitch. A 640x480 picture is 307200 bytes of Y, then 76800 of U and 76800 of V, so rows must
    // carry no padding.
    if (SDL_UpdateTexture(videoTexture, nullptr, i420, width) != 0) {
        reportOnce(uploadReported, "upload");
        return false;
    }
    // A failed clear or copy is noted but does not stop the present; only a failed upload makes
    // the method return false.
    if (SDL_RenderClear(sdlRenderer) != 0)
        reportOnce(clearReported, "clear");
    if (SDL_RenderCopy(sdlRenderer, videoTexture, nullptr, targetRect) != 0)
        reportOnce(copyReported, "copy");
    if (blend)
        blendOverlay(outWidth, outHeight);
    SDL_RenderPresent(sdlRenderer);
    return true;
}

void SdlVideoOutput::blendOverlay(int outWidth, int outHeight)
{
    // Held through the upload, because SDL reads the matrix's pixels there while the GUI thread
    // may want to replace or clear it.
    QMutexLocker l(&overlayMutex);
    if (overlayImage.empty() || outWidth <= 9 || outHeight <= 9)
        return;
    const int w = overlayImage.cols, h = overlayImage.rows;
    // The texture follows the overlay image, not the output: SDL_RenderCopy stretches it to the
    // target rectangle. The recorded sizes drop to 0 when creation fails, so the next blended
    // picture tries again.
    if (!overlayTexture || overlayTextureWidth != w || overlayTextureHeight != h) {
        if (overlayTexture)
            SDL_DestroyTexture(overlayTexture);
        overlayTexture = SDL_CreateTexture(sdlRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        overlayTextureWidth = overlayTexture ? w : 0;
        overlayTextureHeight = overlayTexture ? h : 0;
        if (!overlayTexture)
            return;
        SDL_SetTextureBlendMode(overlayTexture, SDL_BLENDMODE_BLEND);
    }
    if (SDL_UpdateTexture(overlayTexture, nullptr, overlayImage.data, int(overlayImage.step[0])) != 0) {
        reportOnce(uploadReported, "overlay upload");
        return;
    }
    if (SDL_RenderCopy(sdlRenderer, overlayTexture, nullptr, targetRect) != 0)
        reportOnce(copyReported, "overlay copy");
}

// Unlike PresentI420 it neither checks visibility, resizes a window nor draws the overlay.
int SdlVideoOutput::PresentFrame(const uint8_t *i420, int width, int height)
{
    if (!sdlWindow)
        return 0;
    if (HostIsWindow() && i420 && videoTexture && sdlRenderer && width == textureWidth && height == textureHeight) {
        if (SDL_UpdateTexture(videoTexture, nullptr, i420, width) != 0)
            reportOnce(uploadReported, "upload");
        if (SDL_RenderClear(sdlRenderer) != 0)
            reportOnce(clearReported, "clear");
        if (SDL_RenderCopy(sdlRenderer, videoTexture, nullptr, targetRect) != 0)
            reportOnce(copyReported, "copy");
        SDL_RenderPresent(sdlRenderer);
        return 1;
    }
    // Without a fitting picture the renderer is only cleared, not presented, and the result is
    // still 1.
    if (sdlRenderer) {
        SDL_RenderClear(sdlRenderer);
        return 1;
    }
    return 0;
}

void SdlVideoOutput::SetOverlayImage(const QImage &image)
{
    if (!sdlWindow || !sdlRenderer || !videoTexture || image.isNull())
        return;
    // Straight (not premultiplied) alpha, as the blended texture takes it.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    // Converting and cloning happen before the lock is taken, so the play thread waits only for
    // the assignment. The clone gives the matrix its own pixels, independent of argb, which ends
    // with this call.
    const cv::Mat converted = qImageToMat(argb).clone();
    QMutexLocker l(&overlayMutex);
    overlayImage = converted;
}

void SdlVideoOutput::ClearOverlayImage()
{
    QMutexLocker l(&overlayMutex);
    // The overlay texture stays for reuse; an empty matrix is enough to make blendOverlay draw
    // nothing.
    if (!overlayImage.empty())
        overlayImage = cv::Mat();
}

bool SdlVideoOutput::HasOverlayImage()
{
    QMutexLocker l(&overlayMutex);
    return !overlayImage.empty();
}
