/*
 * Wraps a libmpv render context in one of two modes fixed by the constructor: software, drawn into
 * a QImage, or OpenGL, drawn into a framebuffer. libmpv's update callback is turned into a queued
 * announceFrame, which emits frameReady; the receiver then calls takeFrameUpdate and the render
 * method of its mode. m_context stays null when creation fails, and the methods that use it check
 * for that first.
 */
#include "platform/player/ZRMoviePlayerRenderer.h"

#include "platform/ZRLog.h"
#include "platform/player/ZRMoviePlayer.h"

#include <QOpenGLContext>

#include <mpv/client.h>
#include <mpv/render.h>
#include <mpv/render_gl.h>

namespace {
// libmpv may call this on a thread of its own and allows no call back into its API from here, so
// it only posts. The slot is found by its name in the string, which must follow any renaming.
void frameUpdate(void* context)
{
    QMetaObject::invokeMethod(static_cast<ZRMoviePlayerRenderer*>(context), "announceFrame", Qt::QueuedConnection);
}

void* procAddress(void* context, const char* name)
{
    auto* gl = static_cast<QOpenGLContext*>(context);
    return reinterpret_cast<void*>(gl->getProcAddress(name));
}
} // namespace

ZRMoviePlayerRenderer::ZRMoviePlayerRenderer(ZRMoviePlayer* player)
    : m_player(player)
{
    if (!player || !player->isValid())
        return;
    // The parameter takes a plain void pointer, which a string literal does not convert to, hence
    // the writable array.
    char apiType[] = MPV_RENDER_API_TYPE_SW;
    mpv_render_param parameters[] = { { MPV_RENDER_PARAM_API_TYPE, apiType }, { MPV_RENDER_PARAM_INVALID, nullptr } };
    if (mpv_render_context_create(&m_context, player->handle(), parameters) < 0) {
        ZRLog(QStringLiteral("cannot make the player's software renderer"));
        m_context = nullptr;
        return;
    }
    // Set before the picture track is chosen again, so that a frame resulting from that choice is
    // announced.
    mpv_render_context_set_update_callback(m_context, frameUpdate, this);
    enableVideo();
}

ZRMoviePlayerRenderer::ZRMoviePlayerRenderer(ZRMoviePlayer* player, QOpenGLContext* context)
    : m_player(player)
    , m_openGL(true)
{
    if (!player || !player->isValid() || !context)
        return;
    char apiType[] = MPV_RENDER_API_TYPE_OPENGL;
    mpv_opengl_init_params glInit { procAddress, context };
    // With advanced control libmpv expects mpv_render_context_update after an update callback;
    // takeFrameUpdate makes that call.
    int advanced = 1;
    mpv_render_param parameters[] = { { MPV_RENDER_PARAM_API_TYPE, apiType },
        { MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &glInit }, { MPV_RENDER_PARAM_ADVANCED_CONTROL, &advanced },
        { MPV_RENDER_PARAM_INVALID, nullptr } };
    if (mpv_render_context_create(&m_context, player->handle(), parameters) < 0) {
        ZRLog(QStringLiteral("cannot make the player's OpenGL renderer"));
        m_context = nullptr;
        return;
    }
    mpv_render_context_set_update_callback(m_context, frameUpdate, this);
    enableVideo();
}

// For an OpenGL renderer the context given to the constructor must be current here, since freeing
// releases GL objects.
ZRMoviePlayerRenderer::~ZRMoviePlayerRenderer()
{
    // Freeing waits for a running update callback; afterwards none comes.
    if (m_context)
        mpv_render_context_free(m_context);
}

void ZRMoviePlayerRenderer::enableVideo()
{
    // A renderer that goes takes the core's video with it; a loaded movie gets it
    // back by choosing its picture again.
    m_player->reselectVideo();
}

void ZRMoviePlayerRenderer::announceFrame() { emit frameReady(); }

bool ZRMoviePlayerRenderer::takeFrameUpdate()
{
    // The call matters even when the caller drops the result, as it also lets libmpv do pending
    // work. The result is true only if the frame bit is set.
    return m_context && (mpv_render_context_update(m_context) & MPV_RENDER_UPDATE_FRAME);
}

QImage ZRMoviePlayerRenderer::renderImage(const QSize& size)
{
    if (!m_context || m_openGL || size.isEmpty())
        return {};
    // Lines of 64-byte multiples keep libmpv on its fast path.
    QImage image(size, QImage::Format_RGB32);
    int dimensions[2] = { size.width(), size.height() };
    // Matches Format_RGB32 in little-endian memory: the pixel 0xff112233 lies there as the bytes
    // 33 22 11 ff.
    char format[] = "bgr0";
    // libmpv reads a size_t through the pointer, so the int from bytesPerLine is widened first.
    size_t stride = size_t(image.bytesPerLine());
    mpv_render_param parameters[] = { { MPV_RENDER_PARAM_SW_SIZE, dimensions }, { MPV_RENDER_PARAM_SW_FORMAT, format },
        { MPV_RENDER_PARAM_SW_STRIDE, &stride }, { MPV_RENDER_PARAM_SW_POINTER, image.bits() },
        { MPV_RENDER_PARAM_INVALID, nullptr } };
    // The new image's pixels are uninitialised, so a failed render gives a null image instead of
    // them.
    if (mpv_render_context_render(m_context, parameters) < 0)
        return {};
    return image;
}

void ZRMoviePlayerRenderer::renderToFramebuffer(unsigned framebuffer, const QSize& pixelSize)
{
    if (!m_context || !m_openGL)
        return;
    mpv_opengl_fbo fbo { int(framebuffer), pixelSize.width(), pixelSize.height(), 0 };
    // OpenGL counts rows from the bottom; without the flip the picture would stand upside down in
    // the widget.
    int flip = 1;
    mpv_render_param parameters[] = { { MPV_RENDER_PARAM_OPENGL_FBO, &fbo }, { MPV_RENDER_PARAM_FLIP_Y, &flip },
        { MPV_RENDER_PARAM_INVALID, nullptr } };
    mpv_render_context_render(m_context, parameters);
}

void ZRMoviePlayerRenderer::reportSwap()
{
    if (m_context)
        mpv_render_context_report_swap(m_context);
}
