/*
 * Shows one movie through a player core owned by the view, or a still image or placeholder in its
 * place. setMovie() creates the core on first need, attaches it to the movie and loads it, at once
 * or when the OpenGL renderer reports ready. Frames then come either from the OpenGL child widget
 * or from a software renderer whose last image paintEvent() draws. A movie must be detached from
 * the core before another takes its place or the view goes away.
 */
#include "playback/ZRMovieView.h"

#include "app/ZRMainController.h"
#include "foundation/gui/ZRStringDrawing.h"
#include "foundation/movies/ZRMovieEditing.h"
#include "kit/windows/ZRShieldWindow.h"
#include "playback/ZRMovie.h"
#include "playback/ZRPlayerWindowPrototype.h"
#include "platform/movie/ZRMoviePasteboard.h"
#include "platform/player/ZRMoviePlayer.h"
#include "platform/player/ZRMoviePlayerGLWidget.h"
#include "platform/player/ZRMoviePlayerRenderer.h"
#include "platform/values/ZRUserDefaults.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

ZRMovieView::ZRMovieView(QWidget* parent)
    : QWidget(parent)
{
}

// The movie can outlive the view through other shared pointers and must not keep a pointer to the
// core that dies here. The OpenGL widget is deleted by hand because, as a child, it would
// otherwise go only in the QWidget destructor, after m_player.
ZRMovieView::~ZRMovieView()
{
    if (m_movie)
        m_movie->setPlayer(nullptr);
    // The renderers go before the core they draw.
    delete m_glWidget;
    m_softwareRenderer.reset();
}

QColor ZRMovieView::backgroundColorWithAlpha(double alpha, double darken)
{
    // Only a numeric value is used. With 0.15 and a darken of 0.07 the grey becomes 0.08; a darken
    // larger than the grey ends at 0.
    const ZRValue stored = ZRUserDefaults::standardUserDefaults().objectForKey(QStringLiteral("Stage Gray"));
    double grey = stored.isNumber() ? stored.doubleValue() : 0.15;
    if (darken > 0)
        grey = std::max(0.0, grey - darken);
    grey = std::clamp(grey, 0.0, 1.0);
    return QColor::fromRgbF(float(grey), float(grey), float(grey), float(std::clamp(alpha, 0.0, 1.0)));
}

QColor ZRMovieView::backgroundColor()
{
    // The static is filled at the first call, so a later change of the stored grey does not reach
    // it.
    static const QColor color = backgroundColorWithAlpha(1.0);
    return color;
}

QColor ZRMovieView::borderColor()
{
    static const QColor color = backgroundColorWithAlpha(1.0, 0.07);
    return color;
}

void ZRMovieView::ensurePlayer()
{
    if (m_player)
        return;
    m_player = std::make_unique<ZRMoviePlayer>();
    connect(m_player.get(), &ZRMoviePlayer::fileLoaded, this, [this] {
        update();
        emit movieLoaded();
    });
    connect(m_player.get(), &ZRMoviePlayer::loadFailed, this, &ZRMovieView::movieLoadFailed);
    connect(m_player.get(), &ZRMoviePlayer::endReached, this, &ZRMovieView::movieDidEnd);
    if (ZRMoviePlayerGLWidget::isOpenGLAvailable()) {
        m_glWidget = new ZRMoviePlayerGLWidget(this);
        m_glWidget->setGeometry(rect());
        m_glWidget->hide();
        connect(m_glWidget, &ZRMoviePlayerGLWidget::rendererReady, this, [this] {
            // The signal loads only what setMovie() left pending, so it does not restart a movie
            // that is already loaded.
            if (m_loadPending)
                loadMovieIntoPlayer();
        });
        connect(m_glWidget, &ZRMoviePlayerGLWidget::frameDrawn, this, &ZRMovieView::frameDrawn);
        m_glWidget->setPlayer(m_player.get());
    } else {
        m_softwareRenderer = std::make_unique<ZRMoviePlayerRenderer>(m_player.get());
        connect(m_softwareRenderer.get(), &ZRMoviePlayerRenderer::frameReady, this, &ZRMovieView::renderSoftwareFrame);
    }
}

void ZRMovieView::setMovie(const std::shared_ptr<ZRMovie>& movie)
{
    if (movie != m_movie) {
        if (m_movie)
            m_movie->setPlayer(nullptr);
        m_movie = movie;
        // Drops the old movie's picture, so that paintEvent() shows black until the new movie's
        // first frame.
        m_softwareFrame = QImage();
        if (m_movie && !m_movie->segments().isEmpty()) {
            ensurePlayer();
            m_player->pause();
            m_movie->setPlayer(m_player.get());
            m_loadPending = true;
            // OpenGL views load once their context (and so the renderer) exists.
            if (!m_glWidget || m_glWidget->hasRenderer())
                loadMovieIntoPlayer();
        } else if (m_player) {
            m_player->pause();
            m_player->load(QString(), 0);
            m_loadPending = false;
        }
    }
    m_movieReplacingImage = QImage();
    if (m_glWidget)
        m_glWidget->setVisible(showsPicture());
    update();
}

void ZRMovieView::loadMovieIntoPlayer()
{
    m_loadPending = false;
    if (!m_movie || !m_player)
        return;
    // The qualified call takes the time from ZRPlatformMovie, whatever a derived class overrides.
    // A time value of 1500 at scale 600 starts at 2.5 s, and a scale of 0 starts at the beginning.
    const ZRMovieTime time = m_movie->ZRPlatformMovie::currentTime();
    const double seconds = time.timeScale > 0 ? double(time.timeValue) / time.timeScale : 0;
    m_player->load(m_movie->mpvEDLString(), m_movie->playerQuarterTurns(), seconds);
}

void ZRMovieView::play()
{
    if (m_player && m_movie)
        m_player->play();
}

void ZRMovieView::pause()
{
    if (m_player)
        m_player->pause();
}

bool ZRMovieView::isPlaying() const { return m_movie && m_movie->isPlaying(); }

bool ZRMovieView::showsPicture() const { return m_movie && m_movie->hasVideo() && m_movieReplacingImage.isNull(); }

void ZRMovieView::renderSoftwareFrame()
{
    if (!m_softwareRenderer || !showsPicture())
        return;
    m_softwareRenderer->takeFrameUpdate();
    // Rendered in device pixels: a view of 640 by 360 at a ratio of 2 asks for 1280 by 720, and
    // paintEvent() fits that into the logical rect. A null image keeps the previous picture.
    const QImage frame = m_softwareRenderer->renderImage(size() * devicePixelRatio());
    if (frame.isNull())
        return;
    m_softwareFrame = frame;
    ++m_softwareFrames;
    update();
    emit frameDrawn();
}

bool ZRMovieView::copy()
{
    if (!m_movie)
        return false;
    QMimeData* data = ZRMoviePasteboard::mimeDataForRange(*m_movie, m_movie->selection());
    if (!data)
        return false;
    QGuiApplication::clipboard()->setMimeData(data);
    return true;
}

bool ZRMovieView::cut()
{
    if (!m_movie || !ZRMovieEditing::makeEditable(*m_movie))
        return false;
    const ZRMovieTimeRange selection = m_movie->selection();
    if (selection.duration.timeValue < 1)
        return true;
    // The copy must succeed before anything is deleted, so a failed copy leaves the movie's
    // segments as they were.
    if (!copy() || !m_movie->deleteSegment(selection))
        return false;
    // The selected stretch no longer exists, so the selection collapses to an empty one at the
    // start of the cut, before the player reloads the edited movie.
    m_movie->setSelection({ selection.time, ZRMovieTime::make(0, selection.duration.timeScale) });
    m_movie->reloadPlayerIfEdited();
    return true;
}

quint64 ZRMovieView::drawnFrameCount() const { return m_glWidget ? m_glWidget->drawnFrameCount() : m_softwareFrames; }

QSizeF ZRMovieView::rotationAdjustedNaturalMovieSizeWithMagnification(double magnification) const
{
    QSizeF size(0, 0);
    if (m_movie)
        size = m_movie->rotationAdjustedNaturalMovieSizeWithMagnification(magnification);
    else if (!m_movieReplacingImage.isNull())
        size = QSizeF(m_movieReplacingImage.deviceIndependentSize()) * magnification;
    const QSize minimum = minimumSize();
    // Only the width is checked: 100 by 50 grows to 150 by 75. Without a movie or an image the
    // size is 0 by 0, which leads to the default size and skips the controller bar.
    if (size.width() < minimum.width()) {
        if (size.height() < 1.0)
            return defaultSize();
        size = QSizeF(minimum.width(), size.height() * minimum.width() / size.width());
    }
    if (m_controllerVisible)
        size.setHeight(size.height() + controllerBarHeight());
    return size;
}

QRect ZRMovieView::previewSliderFrame() const { return QRect(8, 7, width() - 16, 15); }

ZRPlayerWindowPrototype* ZRMovieView::playerWindow() const
{
    QWidget* top = window();
    if (auto* playerWindow = qobject_cast<ZRPlayerWindowPrototype*>(top))
        return playerWindow;
    return top ? qobject_cast<ZRPlayerWindowPrototype*>(top->parentWidget() ? top->parentWidget()->window() : nullptr)
               : nullptr;
}

std::unique_ptr<ZRShieldWindow> ZRMovieView::fadeInShieldWindow()
{
    return ZRShieldWindow::fadeInShieldWindowForWindow(playerWindow(), true);
}

void ZRMovieView::fadeInSelfDestroyingShieldWindow()
{
    ZRShieldWindow::fadeInSelfDestroyingShieldWindowForWindow(playerWindow());
}

QString ZRMovieView::placeholderMessage() const { return QString(); }

void ZRMovieView::drawBackgroundWithBounds(QPainter& painter, const QRectF& bounds)
{
    painter.fillRect(bounds, backgroundColor());
    const QString message = placeholderMessage();
    if (!message.isEmpty())
        scaleToFitAndDrawInRect(painter, message, bounds);
}

void ZRMovieView::paintEvent(QPaintEvent*)
{
    // setMovieReplacingImage() does not touch the OpenGL widget, so its visibility is brought up
    // to date with each paint.
    if (m_glWidget)
        m_glWidget->setVisible(showsPicture());
    QPainter painter(this);
    if (showsPicture()) {
        if (m_glWidget)
            return;
        if (!m_softwareFrame.isNull()) {
            painter.drawImage(rect(), m_softwareFrame);
            return;
        }
        painter.fillRect(rect(), Qt::black);
        return;
    }
    if (m_movieReplacingImage.isNull())
        drawBackgroundWithBounds(painter, rect());
    else
        painter.drawImage(rect(), m_movieReplacingImage);
}

void ZRMovieView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_glWidget)
        m_glWidget->setGeometry(rect());
    // The stored image has the old size; a new one is rendered at once instead of waiting for the
    // next frame.
    if (m_softwareRenderer)
        renderSoftwareFrame();
}

void ZRMovieView::mousePressEvent(QMouseEvent* event)
{
    // The platform view's own handling of clicks (none here: movies play linearly).
    event->ignore();
}

bool ZRMovieView::event(QEvent* event)
{
    // Only a left mouse-down is the view's; everything else goes to the views
    // behind (the container's menu, the window's dragging).
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Returning false with the event ignored lets Qt offer the press to the parent widget. A
        // left press falls through to mousePressEvent(), which ignores it as well.
        if (mouse->button() != Qt::LeftButton || !rect().contains(mouse->position().toPoint())) {
            event->ignore();
            return false;
        }
    }
    return QWidget::event(event);
}
