/*
 * Draws a movie's progress as a bar and turns drags on it into time values. Painting and the value
 * methods ask the movie through its view, but during a drag the value stored from the mouse
 * answers instead. A press pauses playback and starts tracking, each move stores a value and emits
 * timeSlid, and the release sends a last value before playback resumes. The mouse handlers do not
 * set the movie's time themselves; that is left to the receiver of the signal.
 */
#include "playback/ZRMovieTimeSlider.h"

#include "app/ZRMainController.h"
#include "foundation/ZRUtilities.h"
#include "foundation/gui/ZRDrawingUtilities.h"
#include "foundation/gui/ZRStringDrawing.h"
#include "kit/backgrounds/ZRDarkGradientView.h"
#include "kit/backgrounds/ZRLightGradientView.h"
#include "playback/ZRMovie.h"
#include "playback/ZRMovieView.h"
#include "playback/ZRPlaybackControlWindow.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

ZRMovieTimeSlider::ZRMovieTimeSlider(QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
{
    setMouseTracking(false);
}

ZRMovieTimeSlider::~ZRMovieTimeSlider() = default;

namespace {
std::shared_ptr<ZRMovie> movieOf(const ZRMovieView* view) { return view ? view->movie() : nullptr; }
}

double ZRMovieTimeSlider::durationValue() const
{
    if (auto movie = movieOf(m_movieView))
        return double(movie->duration().timeValue);
    return m_movieView && !m_movieView->movieReplacingImage().isNull() ? 0 : 0.1;
}

double ZRMovieTimeSlider::currentTimeValue() const
{
    auto movie = movieOf(m_movieView);
    return movie ? double(movie->currentTime().timeValue) : 0;
}

void ZRMovieTimeSlider::setCurrentTimeValue(double value)
{
    auto movie = movieOf(m_movieView);
    if (!movie)
        return;
    // The bound and the new time are both in the duration's scale. The fraction is cut off, so
    // 150.7 moves the movie to 150.
    const double clamped = std::clamp(value, 0.0, durationValue());
    if (clamped != currentTimeValue())
        movie->setCurrentTime(ZRMovieTime::make(qint64(clamped), movie->duration().timeScale));
}

double ZRMovieTimeSlider::loadValue() const
{
    auto movie = movieOf(m_movieView);
    return movie ? double(movie->maximumLoadedTimeValue()) : 0;
}

double ZRMovieTimeSlider::maxValue()
{
    const double duration = durationValue();
    if (duration != m_storedMaximum)
        m_storedMaximum = duration;
    return m_storedMaximum;
}

double ZRMovieTimeSlider::doubleValue()
{
    // During a drag the mouse's value wins, so the movie's own time, which may lag behind, cannot
    // pull the play head back.
    if (m_isTracking)
        return m_storedValue;
    const double current = currentTimeValue();
    if (current != m_storedValue) {
        m_storedValue = current;
        // The periodic refresh redraws only when the value changed, and never
        // from inside drawing.
        if (!m_isDrawing)
            update();
    }
    return m_storedValue;
}

bool ZRMovieTimeSlider::isActiveForTimes(double durationValue, double timeScale, double currentValue)
{
    // A scale of 0 would divide by zero and counts as inactive. At scale 600 an unplayed movie of
    // 590 lasts 0.98 s and is inactive, while one of 600 lasts 1 s and is active.
    return timeScale > 0 && (durationValue / timeScale > 0.99 || currentValue / timeScale > 0.09);
}

ZRMovieTimeSlider::EndTexts ZRMovieTimeSlider::endTextsForTimes(double durationValue, double timeScale,
    double currentValue, bool active, const QString& minimumMessage, const QString& maximumMessage)
{
    EndTexts texts;
    const double elapsed = timeScale > 0 ? currentValue / timeScale : 0;
    const double remaining = timeScale > 0 ? (durationValue - currentValue) / timeScale : 0;
    // The left text stays while either side has a second to show: with 0 of 5 s played there is
    // still an elapsed text. With 0.5 of 1.2 s played neither end reaches a second, so an active
    // movie gets two empty texts.
    if (elapsed >= 1 || remaining > 1)
        texts.left = ZRDurationStringFromTimeInterval(elapsed, false, false);
    else if (!active)
        texts.left = minimumMessage;
    if (remaining >= 1)
        texts.right = QStringLiteral("-") + ZRDurationStringFromTimeInterval(remaining, false, false);
    else if (!active)
        texts.right = maximumMessage;
    return texts;
}

bool ZRMovieTimeSlider::coversFullWidth() const
{
    auto* controls = qobject_cast<ZRPlaybackControlWindow*>(window());
    return !controls || controls->coversFullWidth();
}

void ZRMovieTimeSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // doubleValue() is called while painting and would otherwise schedule another repaint; the
    // flag holds that back until the drawing is done.
    m_isDrawing = true;
    drawProgressBarInRect(painter, QRectF(effectiveBounds()));
    m_isDrawing = false;
}

void ZRMovieTimeSlider::drawProgressBarInRect(QPainter& painter, const QRectF& bounds)
{
    auto movie = movieOf(m_movieView);
    const bool still = m_movieView && !m_movieView->movieReplacingImage().isNull();
    if (!isEnabled() || (!movie && !still) || (movie && movie->hasQTVRTrack()))
        return;
    // A still image has duration 0 and scale 1 here: each bar below needs a duration above 0 and
    // drops out, isActiveForTimes() answers false, and only the alternative messages remain.
    const double duration = movie ? double(movie->duration().timeValue) : 0;
    const double scale = movie ? double(movie->duration().timeScale) : 1;
    const double current = movie ? doubleValue() : 0;
    const double loaded = loadValue();
    const bool active = isActiveForTimes(duration, scale, current);
    const bool fullWidth = coversFullWidth();
    const QRectF rect = bounds;
    const double width = rect.width();
    static const QImage dark = ZRDarkGradientView::gradientImage();
    static const QImage light = ZRLightGradientView::gradientImage();
    auto drawImage = [&](const QImage& image, const QRectF& target, double fraction) {
        painter.save();
        painter.setOpacity(fraction);
        painter.drawImage(target, image);
        painter.restore();
    };
    painter.save();
    if (!fullWidth) {
        auto* controls = qobject_cast<ZRPlaybackControlWindow*>(window());
        const QString x = controls ? controls->xDescription() : QString();
        const QString y = controls ? controls->yDescription() : QString();
        const bool bottom = y == QLatin1String("Bottom");
        // The bars keep one pixel clear of the left, right and lower edges of a floating bezel. At
        // "Left" or "Right" the touching side gets no inset and a square lower corner; at "Bottom"
        // all three insets and both lower radii are 0.
        QRectF clip = rect.adjusted(!(x == QLatin1String("Left") || bottom) ? 1 : 0, 0,
            !(x == QLatin1String("Right") || bottom) ? -1 : 0, bottom ? 0 : -1);
        const double leftRadius = x == QLatin1String("Left") || bottom ? 0 : 8;
        const double rightRadius = x == QLatin1String("Right") || bottom ? 0 : 8;
        painter.setClipPath(ZRBezel(clip, 0, 0, leftRadius, rightRadius));
    }
    // The loaded part is drawn only while something is still missing, so a fully loaded movie
    // shows none. With 300 of 1200 loaded, a bar 400 wide is filled for 100.
    if (duration > 0 && duration - loaded > 0.09)
        drawImage(dark, QRectF(rect.x(), rect.y(), std::floor(loaded * width / duration), rect.height()), 0.2);
    double playHead = 0;
    if (active && duration > 0) {
        playHead = std::floor(width * current / duration);
        drawImage(dark, QRectF(rect.x(), rect.y(), playHead, rect.height()), 0.6);
        painter.fillRect(QRectF(rect.x(), rect.y(), playHead, 1), QColor(255, 255, 255, int(0.1 * 255)));
    }
    // The selection, at least a point wide in the full-width bar.
    if (movie && duration > 0 && movie->selection().duration.timeValue >= 1) {
        const ZRMovieTimeRange selection = movie->selection();
        // Selecting 60 of 1200 in a bar 400 wide gives 20: the full-width bar draws 21, the bezel
        // 19 and one pixel further right.
        double selectionWidth = std::floor(double(selection.duration.timeValue) * width / duration);
        double x = rect.x();
        if (fullWidth)
            selectionWidth += 1;
        else {
            x += 1;
            selectionWidth -= 1;
        }
        if (selectionWidth > 0.9) {
            x += std::floor(width * double(selection.time.timeValue) / duration);
            const QRectF area(x, rect.y(), selectionWidth, rect.height());
            painter.fillRect(area, palette().color(QPalette::Highlight));
            painter.fillRect(QRectF(area.x(), area.y(), area.width(), 1), QColor(255, 255, 255, int(0.2 * 255)));
        }
    }
    if (active) {
        if (playHead > 1.9 && mapTo(window(), rect.topLeft().toPoint()).x() > 4.99)
            drawImage(light, QRectF(rect.x(), rect.y(), 1, rect.height()), 0.3);
        drawImage(light, QRectF(rect.x() + playHead, rect.y(), 1, rect.height()), 0.6);
    }
    painter.restore();
    ZRMainController* controller = ZRMainController::defaultController();
    const EndTexts texts = endTextsForTimes(duration, scale, current, active,
        controller && !active ? controller->alternateSliderMinimumMessage() : QString(),
        controller && !active ? controller->alternateSliderMaximumMessage() : QString());
    const QRectF textRect = fullWidth ? rect : rect.adjusted(0, 0, 0, -1);
    static const QColor plate(0, 0, 0, 128);
    if (!texts.left.isEmpty())
        drawAsBezelTextInRect(painter, texts.left, textRect.adjusted(8, 0, 0, 0), nullptr, std::nullopt, plate, 0, 0, 0,
            0, 4, -1, 5, true, false);
    if (!texts.right.isEmpty())
        drawAsBezelTextInRect(painter, texts.right, textRect, nullptr, std::nullopt, plate, 0, 0, 0, 8, 4, -1, 5,
            false, false);
}

void ZRMovieTimeSlider::trackTo(double x)
{
    const QRect bar = effectiveBounds();
    // Positions outside the bar stop at its ends, and a bar without width gives 0. For a bar
    // starting at 5 and 400 wide, x = 105 is 0.25, which in a movie of 1200 stores 300.
    const double fraction = bar.width() > 0 ? std::clamp((x - bar.x()) / bar.width(), 0.0, 1.0) : 0;
    m_storedValue = fraction * maxValue();
    // Receivers that ask doubleValue() get the new value only while m_isTracking is set, so
    // callers must set it first.
    emit timeSlid();
    update();
}

void ZRMovieTimeSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        event->ignore();
        return;
    }
    maxValue();
    // Takes the movie's current time into the stored value; once m_isTracking is set this call
    // would no longer ask the movie.
    doubleValue();
    ZRMainController* controller = ZRMainController::defaultController();
    m_wasPlaying = controller && controller->isPlaying();
    if (m_wasPlaying)
        controller->pause();
    m_isTracking = true;
    trackTo(event->position().x());
}

void ZRMovieTimeSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (m_isTracking)
        trackTo(event->position().x());
}

void ZRMovieTimeSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_isTracking)
        return;
    // The final value goes out while tracking is still on, so receivers still read the mouse's
    // position; playback resumes only after that.
    trackTo(event->position().x());
    m_isTracking = false;
    if (m_wasPlaying) {
        if (ZRMainController* controller = ZRMainController::defaultController())
            controller->play();
    }
}

void ZRMovieTimeSlider::contextMenuEvent(QContextMenuEvent* event)
{
    ZRMainController* controller = ZRMainController::defaultController();
    if (QMenu* menu = controller ? controller->menuForView(this) : nullptr) {
        // The menu is made for this one pop-up.
        QObject::connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
        // popup() returns at once while the menu is still open, which is why its deletion hangs on
        // aboutToHide and not on the end of this method.
        menu->popup(event->globalPos());
    }
}
