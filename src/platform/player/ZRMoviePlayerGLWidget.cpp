/*
 * Draws a core's picture with OpenGL through one renderer tied to the widget's context and the
 * current player. The renderer is made in initializeGL, or in setPlayer once a context exists; its
 * frameReady signal schedules a repaint, paintGL draws into the widget's framebuffer, and each
 * swap is reported back. Making and dropping the renderer need the context current, so code
 * outside initializeGL wraps both in makeCurrent and doneCurrent.
 */
#include "platform/player/ZRMoviePlayerGLWidget.h"

#include "platform/player/ZRMoviePlayer.h"
#include "platform/player/ZRMoviePlayerRenderer.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

ZRMoviePlayerGLWidget::ZRMoviePlayerGLWidget(QWidget* parent)
    : QOpenGLWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(this, &QOpenGLWidget::frameSwapped, this, [this] {
        if (m_renderer)
            m_renderer->reportSwap();
    });
}

ZRMoviePlayerGLWidget::~ZRMoviePlayerGLWidget()
{
    makeCurrent();
    dropRenderer();
    doneCurrent();
}

bool ZRMoviePlayerGLWidget::isOpenGLAvailable()
{
    // A function-local static: the probe runs on the first call and later calls reuse its answer.
    static const bool available = [] {
        if (QGuiApplication::platformName() == QLatin1String("offscreen")
            || QGuiApplication::platformName() == QLatin1String("minimal"))
            return false;
        QOpenGLContext context;
        if (!context.create())
            return false;
        QOffscreenSurface surface;
        surface.create();
        return context.makeCurrent(&surface);
    }();
    return available;
}

void ZRMoviePlayerGLWidget::setPlayer(ZRMoviePlayer* player)
{
    if (player == m_player)
        return;
    // Before the first show there is no context, so only the pointer is kept and initializeGL
    // makes the renderer later.
    if (context()) {
        makeCurrent();
        dropRenderer();
        m_player = player;
        makeRenderer();
        doneCurrent();
    } else {
        m_player = player;
    }
    update();
}

bool ZRMoviePlayerGLWidget::hasRenderer() const { return m_renderer && m_renderer->isValid(); }

void ZRMoviePlayerGLWidget::initializeGL()
{
    // A new context (first show, or a move to another window): the old renderer
    // went with the old context.
    if (context() != m_watchedContext) {
        m_watchedContext = context();
        connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] {
            makeCurrent();
            dropRenderer();
            doneCurrent();
        });
    }
    dropRenderer();
    makeRenderer();
}

void ZRMoviePlayerGLWidget::makeRenderer()
{
    if (!m_player || !m_player->isValid())
        return;
    m_renderer = std::make_unique<ZRMoviePlayerRenderer>(m_player, context());
    connect(m_renderer.get(), &ZRMoviePlayerRenderer::frameReady, this, [this] { update(); });
    // A renderer that failed stays in m_renderer but is not announced; hasRenderer is false for it
    // and paintGL clears to black.
    if (m_renderer->isValid())
        emit rendererReady();
}

void ZRMoviePlayerGLWidget::dropRenderer() { m_renderer.reset(); }

void ZRMoviePlayerGLWidget::paintGL()
{
    // The framebuffer is measured in device pixels: a 640x360 widget at ratio 1.5 is drawn at
    // 960x540.
    const QSize pixels = size() * devicePixelRatio();
    if (!hasRenderer()) {
        QOpenGLFunctions* gl = context()->functions();
        gl->glClearColor(0, 0, 0, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    // The result is ignored because a repaint may come from an expose or a resize, and the current
    // picture must be drawn then too.
    m_renderer->takeFrameUpdate();
    m_renderer->renderToFramebuffer(defaultFramebufferObject(), pixels);
    ++m_drawnFrames;
    emit frameDrawn();
}
