/*
 * Splits a window between a left and a right view and keeps the left width in the user defaults. A
 * press on the handle, or one routed through handleMouseDown, records the frames in m_drag; each
 * move then lays everything out from those recorded frames, and the release saves the last width.
 * Restoring the saved width and window resizes go through the same layout from the current frames.
 * Both views must be set before tiling does anything, and tileWithLeftWidthUserDefault must have
 * run before window resizes are followed.
 */
#include "browser/ZRSolomonShiftButton.h"

#include "app/ZRMainController.h"
#include "browser/ZRSolomonShiftButtonDelegate.h"
#include "foundation/gui/ZRImageResources.h"
#include "foundation/gui/ZRWindowExtensions.h"
#include "kit/drawing/ZRFlatUserInterfaceDrawing.h"
#include "platform/gui/ZRAutoresizing.h"
#include "platform/values/ZRUserDefaults.h"

#include <QAbstractButton>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {
// Width changes below this are no resize worth reporting.
constexpr double kReportedWidthChange = 0.1;
// For a left view from 0 to 250 the strip starts at 247 and is 7 wide, so it reaches 3 points into
// the list and 4 beyond it.
constexpr int kGrabStripWidth = 7;
constexpr int kGrabStripInset = 3;
} // namespace

ZRSolomonShiftButton::ZRSolomonShiftButton(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("mainWindowSolomon"));
    setAttribute(Qt::WA_TranslucentBackground);
}

ZRSolomonShiftButton::~ZRSolomonShiftButton() = default;

QString ZRSolomonShiftButton::leftColumnAutoSaveNameForButtonName(const QString& name)
{
    // Only a null name takes the fallback; an empty name that is not null is used as it is.
    return QStringLiteral("ZRSolomonShiftButton Left Width %1")
        .arg(name.isNull() ? QStringLiteral("PlaylistDivider") : name);
}

QString ZRSolomonShiftButton::leftColumnAutoSaveName() const
{
    const std::optional<QString> name = m_delegate ? m_delegate->solomonShiftButtonAutoSaveName(this) : std::nullopt;
    // The null string is what callers test with isNull() to skip both reading and saving.
    return name ? leftColumnAutoSaveNameForButtonName(*name) : QString();
}

double ZRSolomonShiftButton::leftMinimumWidth() const
{
    const std::optional<double> width = m_delegate ? m_delegate->solomonShiftButtonLeftMinimumWidth(this) : std::nullopt;
    return width.value_or(defaultMinimumWidth());
}

double ZRSolomonShiftButton::rightMinimumWidth() const
{
    const std::optional<double> width = m_delegate ? m_delegate->solomonShiftButtonRightMinimumWidth(this) : std::nullopt;
    return width.value_or(defaultMinimumWidth());
}

// The position is taken in window coordinates, so nested parents don't matter; at 0 or less there
// is no list to the left to resize.
bool ZRSolomonShiftButton::canShift() const { return window() && mapTo(window(), QPoint(0, 0)).x() > 0; }

double ZRSolomonShiftButton::leftMaximumWidth() const
{
    const QScreen* screen = window() ? window()->screen() : nullptr;
    if (!screen)
        return std::numeric_limits<double>::max();
    // The outer max keeps the upper bound from falling below the left minimum, since std::clamp is
    // undefined for crossed bounds. On a screen 300 wide with both minimums 200, the 100 left over
    // is raised to 200.
    return std::max(leftMinimumWidth(), screen->availableGeometry().width() - std::max(rightMinimumWidth(), 0.0));
}

// --- Tiling ---

void ZRSolomonShiftButton::tileLeftFrame(const QRect& originalLeftFrame, const QRect& originalRightFrame,
    const QRect& originalWindowFrame, double widthDifference, bool display)
{
    QWidget* window = this->window();
    if (!m_leftView || !m_rightView || !window)
        return;
    // 1. and 2.
    const double leftWidth = std::clamp(
        std::floor(originalLeftFrame.width() + widthDifference), leftMinimumWidth(), leftMaximumWidth());
    // The change is taken after clamping, so the right view and the window move only as far as the
    // left view really does. With left 250, right 600, window 850, a difference of 100 and a right
    // minimum of 550, the left becomes 350, the right would be 500 and is held at 550, and the
    // window grows by 50 to 900.
    const int delta = int(leftWidth) - originalLeftFrame.width();
    const double rightMinimum = rightMinimumWidth();
    int rightWidth = originalRightFrame.width();
    int windowWidth = originalWindowFrame.width();
    if (rightMinimum > 0) {
        rightWidth = originalRightFrame.width() - delta;
        if (rightWidth < rightMinimum) {
            windowWidth += int(std::ceil(rightMinimum)) - rightWidth;
            rightWidth = int(std::ceil(rightMinimum));
        }
    } else {
        windowWidth += delta;
    }
    // Remembered for endDrag, which saves this clamped width and not the pointer's position.
    m_drag.lastLeftWidth = leftWidth;
    // 3. and 4. The right view keeps its width while the window is resized, then
    // both views take their frames under a frozen window.
    const QScopedValueRollback tiling(m_tiling, true);
    // The result is kept so that the window is unfrozen below only when this call froze it.
    const bool frozen = freeze(window);
    const ZRAutoresizingMask rightMask = autoresizingMask(m_rightView);
    setAutoresizingMask(m_rightView, ZRViewFlexibleHeight | ZRViewFlexibleRightMargin);
    if (window->width() != windowWidth)
        window->resize(windowWidth, window->height());
    // Horizontal values come from the original frames, so repeated calls during a drag don't add
    // up; vertical ones come from the live views, which the window's resize may have changed.
    m_leftView->setGeometry(originalLeftFrame.x(), m_leftView->y(), int(leftWidth), m_leftView->height());
    m_rightView->setGeometry(originalRightFrame.x() + delta, m_rightView->y(), rightWidth, m_rightView->height());
    setAutoresizingMask(m_rightView, rightMask);
    // QRect::right() is one less than the true edge, hence the + 1: a list from 0 to 250 puts the
    // handle at 247.
    move(m_leftView->geometry().right() + 1 - kGrabStripInset, y());
    m_leftView->update();
    m_rightView->update();
    if (frozen)
        unfreeze(window);
    // Without display the layout ends here, and neither the delegate nor the main controller hears
    // of it.
    if (!display)
        return;
    // 5.
    if (rightMinimum > 0 && std::fabs(double(delta)) > kReportedWidthChange && m_delegate)
        m_delegate->solomonShiftButtonDidResizeRightView(this);
    window->update();
    if (ZRMainController* controller = ZRMainController::defaultController(); controller && window == controller->mainWindow()) {
        controller->updatePlaybackControlViewFrameWhileMaintainingPlayerFrame(false);
        controller->updateMainWindowMinimumSizeAndLibraryListWidthConstraints();
    }
}

void ZRSolomonShiftButton::tileWithWidthDifference(double difference)
{
    if (!m_leftView || !m_rightView || !window())
        return;
    // The current frames serve as the originals, so a difference of 0 keeps the left width unless
    // a limit forces another.
    tileLeftFrame(m_leftView->geometry(), m_rightView->geometry(), window()->geometry(), difference, false);
}

void ZRSolomonShiftButton::tileWithLeftWidthUserDefault()
{
    const QString key = leftColumnAutoSaveName();
    double difference = 0.0;
    if (!key.isNull() && m_leftView) {
        const ZRValue saved = ZRUserDefaults::standardUserDefaults().objectForKey(key);
        // A saved width that is no finite number counts as none.
        const double width = saved.isNumber() && std::isfinite(saved.doubleValue()) ? saved.doubleValue() : defaultLeftWidth();
        // A saved 250 over a current 200 gives 50. Without a key the difference stays 0 and the
        // call below still enforces the limits. The default of 185 is itself raised to 200 when
        // the delegate names no left minimum.
        difference = std::floor(width - m_leftView->width());
    }
    tileWithWidthDifference(difference);
    // Re-tiled on every resize of the window, so the minimums hold at any size.
    if (window() != m_watchedWindow) {
        // The handle may have moved to another window; the old one must stop reporting its resizes
        // here.
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = window();
        m_watchedWindow->installEventFilter(this);
    }
    updateCursors();
}

// --- The grab strip ---

void ZRSolomonShiftButton::setAdditionalSolomonShiftRectView(QWidget* view) { m_additionalView = view; }

QRect ZRSolomonShiftButton::additionalSolomonRectInWindowCoordinates(bool windowCoordinates) const
{
    if (!m_additionalView || !m_leftView || !m_leftView->parentWidget())
        return {};
    // The left view and the additional view may have different parents, so the edge is carried
    // over through window coordinates.
    const QPoint origin = m_leftView->parentWidget()->mapTo(window(), m_leftView->pos());
    const int x = m_additionalView->mapFrom(window(), origin).x() + m_leftView->width() - kGrabStripInset;
    const QRect strip(x, 0, kGrabStripWidth, m_additionalView->height());
    if (!windowCoordinates)
        return strip;
    return QRect(m_additionalView->mapTo(window(), strip.topLeft()), strip.size());
}

bool ZRSolomonShiftButton::handleMouseDown(const QPoint& windowPosition, int clickCount)
{
    if (!canShift() || !additionalSolomonRectInWindowCoordinates(true).contains(windowPosition))
        return false;
    // A double click on the strip toggles the list and starts no drag, as on the handle itself.
    if (clickCount >= 2 && m_visibilityTogglerControl) {
        m_visibilityTogglerControl->click();
        return true;
    }
    beginDrag(windowPosition.x());
    // The press was delivered to another widget, so the mouse is grabbed to bring the following
    // moves and the release here. endDrag gives it back.
    grabMouse(Qt::SplitHCursor);
    return true;
}

// --- Dragging ---

void ZRSolomonShiftButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // Window coordinates are needed because the handle itself moves while dragging, which would
    // shift positions measured within it.
    beginDrag(mapTo(window(), event->position().toPoint()).x());
}

void ZRSolomonShiftButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_visibilityTogglerControl) {
        // With the drag cleared, the release that follows goes to the base class and saves no
        // width.
        m_drag = Drag();
        m_visibilityTogglerControl->click();
        return;
    }
    mousePressEvent(event);
}

void ZRSolomonShiftButton::mouseMoveEvent(QMouseEvent* event)
{
    if (m_drag.active)
        dragTo(mapTo(window(), event->position().toPoint()).x());
}

void ZRSolomonShiftButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_drag.active)
        return QWidget::mouseReleaseEvent(event);
    // The release position is applied first, so the width saved by endDrag matches where the
    // pointer was let go.
    dragTo(mapTo(window(), event->position().toPoint()).x());
    endDrag();
}

void ZRSolomonShiftButton::beginDrag(int windowX)
{
    if (!m_leftView || !m_rightView || !window())
        return;
    update();
    m_drag = Drag();
    m_drag.active = true;
    m_drag.startX = windowX;
    // These frames stay fixed for the whole drag; each move is measured from them.
    m_drag.left = m_leftView->geometry();
    m_drag.right = m_rightView->geometry();
    m_drag.window = window()->geometry();
    // The playback controls keep their place at the right during the drag.
    if (ZRMainController* controller = ZRMainController::defaultController()) {
        if (QWidget* controls = controller->playbackControlView(); controls && controls->window() == window())
            setAutoresizingMask(controls, ZRViewFlexibleLeftMargin);
    }
}

void ZRSolomonShiftButton::dragTo(int windowX)
{
    // With a left minimum of 200 the list hides at 99 and shows again at 100. leftShown makes the
    // toggler click once per crossing, not on each move.
    if (windowX < leftMinimumWidth() / 2) {
        if (m_drag.leftShown) {
            m_drag.leftShown = false;
            toggleLeftView();
        }
        return;
    }
    if (!m_drag.leftShown) {
        m_drag.leftShown = true;
        toggleLeftView();
    }
    tileLeftFrame(m_drag.left, m_drag.right, m_drag.window, windowX - m_drag.startX, true);
}

void ZRSolomonShiftButton::endDrag()
{
    // Only a drag begun through handleMouseDown holds an explicit grab.
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
    if (ZRMainController* controller = ZRMainController::defaultController()) {
        if (QWidget* controls = controller->playbackControlView(); controls && controls->window() == window())
            setAutoresizingMask(controls, ZRViewFlexibleWidth);
    }
    const QString key = leftColumnAutoSaveName();
    // The width is still -1 when the drag never tiled, for example when it only hid the list; the
    // saved width is then left alone.
    if (!key.isNull() && m_drag.lastLeftWidth >= 0)
        ZRUserDefaults::standardUserDefaults().setDouble(m_drag.lastLeftWidth, key);
    m_drag = Drag();
    updateCursors();
}

void ZRSolomonShiftButton::toggleLeftView()
{
    if (m_visibilityTogglerControl)
        m_visibilityTogglerControl->click();
}

// --- Looks ---

void ZRSolomonShiftButton::updateCursors()
{
    if (canShift())
        setCursor(Qt::SplitHCursor);
    else
        unsetCursor();
}

void ZRSolomonShiftButton::paintEvent(QPaintEvent*)
{
    if (ZRDrawFlatUserInterface())
        return;
    static const QImage image = ZRImageNamed(QStringLiteral("ZRSolomonShiftButton"));
    QPainter painter(this);
    // The line stands over the list's edge, in the middle of the grabbing strip.
    const QSizeF size = image.deviceIndependentSize();
    // Rounding down keeps the image on a whole point; it is aligned to the bottom edge.
    painter.drawImage(QPointF(std::floor((width() - size.width()) / 2), height() - size.height()), image);
}

void ZRSolomonShiftButton::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    updateCursors();
}

bool ZRSolomonShiftButton::eventFilter(QObject* watched, QEvent* event)
{
    // The window's own resizes while tiling are not tiled again.
    if (watched == m_watchedWindow && event->type() == QEvent::Resize && !m_drag.active && !m_tiling)
        tileWithWidthDifference(0);
    // Unlike the tiling above, the cursor is refreshed during drags and tiling too.
    if (watched == m_watchedWindow && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        updateCursors();
    return QWidget::eventFilter(watched, event);
}
