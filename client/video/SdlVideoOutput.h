#pragma once
// The decoder's second output: an SDL2 window made from the video widget's native window,
// with a renderer, an IYUV texture for the picture and a blended 32-bit texture for the
// measurement overlay. Used only when pictures do not go to the video tile. The SDL calls
// come from one thread (the play thread); the overlay is handed over from the GUI thread
// under its own lock.
#include "NativeWindow.h"

#include <QImage>
#include <QString>
#include <QMutex>

#include <opencv2/core.hpp>

#include <cstdint>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
struct SDL_Rect;

class SdlVideoOutput
{
public:
    SdlVideoOutput();
    ~SdlVideoOutput();
    SdlVideoOutput(const SdlVideoOutput &) = delete;
    SdlVideoOutput &operator=(const SdlVideoOutput &) = delete;

    // SDL renderer flags of a "RendererType": 1 software, otherwise accelerated.
    static int RendererFlagsFor(int rendererType);

    void SetRenderWindow(uintptr_t handle) { hostWindowHandle = handle; }
    uintptr_t GetRenderWindow() const { return hostWindowHandle; }
    // Null: the whole window.
    void SetTargetRect(const SDL_Rect *rect);
    int RendererFlags() const { return rendererFlags; }

    // Makes the SDL window from the host window when there is none; takes the renderer
    // flags. False when no window could be made.
    bool Prepare(int rendererType);
    void DestroyWindow();
    bool HasWindow() const { return sdlWindow != nullptr; }
    bool HasRenderer() const { return sdlRenderer != nullptr; }
    bool HostIsWindow();
    void Show();
    void Hide();
    bool IsVisible();
    void ResizeWindow(int width, int height);

    // At a size change: renderer and picture texture of the new size, with the overlay
    // texture when the overlay is blended. Nothing unless the host is a window.
    void ResetForSize(int width, int height, bool blending);
    // Destroys the textures and the renderer.
    void DestroyRenderer();
    void DestroyVideoTexture();

    // Shows a packed I420 picture at the output size, the overlay blended over it when
    // asked. False when nothing was presented (no host window shown, no size, no texture).
    bool PresentI420(const uint8_t *i420, int width, int height, int outWidth, int outHeight, bool blend);
    // Presents the picture once more (the last packed one); 1 when the renderer was used.
    int PresentFrame(const uint8_t *i420, int width, int height);

    // The text of the last SDL call here that failed since the last take; empty when none.
    // (SDL's own error text is also left behind by calls that succeed, after an inner
    // fallback, so only a failed call's text counts.)
    QString TakeError();

    // The overlay: taken only while the output is set up.
    void SetOverlayImage(const QImage &image);
    void ClearOverlayImage();
    bool HasOverlayImage();

private:
    void blendOverlay(int outWidth, int outHeight);
    void reportOnce(bool &reported, const char *what);
    void noteFailure();

    NativeWindow host;
    SDL_Window *sdlWindow = nullptr;
    SDL_Renderer *sdlRenderer = nullptr;
    SDL_Texture *videoTexture = nullptr;
    SDL_Texture *overlayTexture = nullptr;
    int overlayTextureWidth = 0, overlayTextureHeight = 0;
    int textureWidth = 0, textureHeight = 0;
    uintptr_t hostWindowHandle = 0;
    SDL_Rect *targetRect = nullptr;
    int rendererFlags = 2;

    QString lastError;
    QMutex overlayMutex;
    cv::Mat overlayImage; // 4 bytes per pixel, BGRA in memory (ARGB32)
};
