#pragma once

#include <QImage>
#include <QObject>
#include <QSize>

struct mpv_render_context;
class QOpenGLContext;
class ZRMoviePlayer;

// Draws the pictures of a core: with OpenGL into the framebuffer of the context that
// is current (a QOpenGLWidget's), or without it by libmpv's software renderer into a
// QImage. A core shows nothing until it has a renderer, so views make the renderer
// before they load; a renderer made again (the OpenGL widget moved to another
// window) turns the core's video back on, and the core keeps its time and pause.
class ZRMoviePlayerRenderer : public QObject {
    Q_OBJECT
public:
    // The software renderer.
    explicit ZRMoviePlayerRenderer(ZRMoviePlayer* player);
    // The OpenGL renderer; the context must be current.
    ZRMoviePlayerRenderer(ZRMoviePlayer* player, QOpenGLContext* context);
    ~ZRMoviePlayerRenderer() override;

    bool isValid() const { return m_context != nullptr; }
    bool isOpenGL() const { return m_openGL; }

    // Whether a picture is waiting to be drawn (clears the flag).
    bool takeFrameUpdate();
    // Software: the picture at the size (a null image when there is none yet).
    QImage renderImage(const QSize& size);
    // OpenGL: draws into the framebuffer at the size in device pixels.
    void renderToFramebuffer(unsigned framebuffer, const QSize& pixelSize);
    // Tell the core the picture was shown (OpenGL swaps).
    void reportSwap();

signals:
    // A new picture is ready (arrives on the main thread).
    void frameReady();

private:
    Q_INVOKABLE void announceFrame();
    void enableVideo();

    ZRMoviePlayer* m_player;
    mpv_render_context* m_context = nullptr;
    bool m_openGL = false;
};
