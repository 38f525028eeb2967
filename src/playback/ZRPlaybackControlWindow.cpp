/*
 * Places, draws and moves the window that holds the playback controls. positionWithReferenceView()
 * turns the player's area into a rectangle, picks a static, full-width or floating placement and
 * sets the geometry; a drag of the floating bezel then snaps against that same rectangle. The two
 * position descriptions tie this together: they are read from the defaults, rewritten by each drag
 * step, used for the corners when painting and saved when the drag ends. Placement works with y
 * growing upwards, so flipped() is applied on the way in and on the way out.
 */
#include "playback/ZRPlaybackControlWindow.h"

#include "foundation/gui/ZRDrawingUtilities.h"
#include "kit/backgrounds/ZRDarkGradientView.h"
#include "kit/drawing/ZRFlatUserInterfaceDrawing.h"
#include "playback/ZRPlayerWindowPrototype.h"
#include "platform/values/ZRUserDefaults.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {
const QString kBezelX = QStringLiteral("Controls Bezel X");
const QString kBezelY = QStringLiteral("Controls Bezel Y");
constexpr double kGap = ZRPlaybackControlWindow::snappingDistance();

// A saved fraction, read in the C locale whatever the user's is.
double fractionOf(const QString& text)
{
    bool ok = false;
    // Text that is no finite number gives 0 and the rest is held to 0 through 1, so a stray word
    // or "1.7" still yields a usable position.
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
}

QString fractionText(double fraction) { return QString::asprintf("%f", fraction); }

// The position along one axis from its description.
double positionFor(const QString& description, double origin, double length, double size, bool horizontal)
{
    const QString low = horizontal ? QStringLiteral("Left") : QStringLiteral("Bottom");
    const QString high = horizontal ? QStringLiteral("Right") : QStringLiteral("Top");
    // Center exists only along the horizontal axis; vertically the word is read as a fraction and
    // gives 0.
    if (horizontal && description == QLatin1String("Center"))
        return origin + std::floor((length - size) / 2);
    if (description == low)
        return origin;
    if (description == low + QStringLiteral(" Gap"))
        return origin + kGap;
    if (description == high)
        return origin + length - size;
    if (description == high + QStringLiteral(" Gap"))
        return origin + length - size - kGap;
    // The fraction spans what is left between the two gaps. Were the gap 10, a size of 600 in a
    // length of 1000 would have 380 to travel, and "0.25" would give 10 + 95 = 105 from the
    // origin.
    return origin + kGap + std::floor(fractionOf(description) * (length - size - 2 * kGap));
}

// Snapping along one axis: answers the position and sets the description.
double snap(double position, double size, double origin, double length, bool horizontal, QString* description)
{
    const QString low = horizontal ? QStringLiteral("Left") : QStringLiteral("Bottom");
    const QString high = horizontal ? QStringLiteral("Right") : QStringLiteral("Top");
    const double edge = origin + length;
    const double far = position + size;
    // The nearer target is tested first: within one point of the edge, or beyond it, the bezel
    // sits on the edge, and up to kGap away it keeps the gap. The low side comes before the high
    // one, so it wins when both would match.
    if (position < origin + 1) {
        *description = low;
        return origin;
    }
    if (position < origin + kGap) {
        *description = low + QStringLiteral(" Gap");
        return origin + kGap;
    }
    if (far > edge - 1) {
        *description = high;
        return edge - size;
    }
    if (far > edge - kGap) {
        *description = high + QStringLiteral(" Gap");
        return edge - size - kGap;
    }
    if (horizontal && std::abs(position - (origin + (length - size) / 2)) < kGap) {
        *description = QStringLiteral("Center");
        return origin + std::floor((length - size) / 2);
    }
    *description = fractionText(((position - origin) - kGap) / ((length - size) - 2 * kGap));
    // The free position stays as it is; its fraction is the inverse of positionFor(), where a gap
    // of 10 turns 105 into (105 - 10) / 380 = 0.25.
    return position;
}
} // namespace

ZRPlaybackControlView::ZRPlaybackControlView(QWidget* parent)
    : QWidget(parent)
{
}

void ZRPlaybackControlView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    auto* controlWindow = qobject_cast<ZRPlaybackControlWindow*>(window());
    // A static control window, or a window of another kind, gets the plain static strip; otherwise
    // the window draws, as it knows the bezel's position.
    if (controlWindow && !controlWindow->isStatic())
        controlWindow->drawNonStaticGradientsInRect(painter, rect());
    else
        ZRPlaybackControlWindow::drawGradientsInRect(painter, rect(), false, true, false);
}

ZRPlaybackControlWindow::ZRPlaybackControlWindow(QWidget* parent)
    : ZRAlphaValueAnimationWindow(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("playbackControlWindow"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(false);
}

ZRPlaybackControlWindow::~ZRPlaybackControlWindow() = default;

ZRPlaybackControlView* ZRPlaybackControlWindow::controlView() const { return findChild<ZRPlaybackControlView*>(); }

QLabel* ZRPlaybackControlWindow::titleField() const
{
    ZRPlaybackControlView* view = controlView();
    return view ? view->titleField() : nullptr;
}

void ZRPlaybackControlWindow::setTitle(const QString& title)
{
    setWindowTitle(title);
    if (QLabel* field = titleField())
        field->setText(title);
}

void ZRPlaybackControlWindow::setStatic(bool isStatic)
{
    m_isStatic = isStatic;
    // A static window becomes invisible and lets clicks through. Turning static off takes clicks
    // again but leaves the alpha as it is, until something fades the window in.
    if (isStatic)
        windowAlphaValueAnimationManager()->setAlphaValue(0);
    setAttribute(Qt::WA_TransparentForMouseEvents, isStatic);
    update();
}

void ZRPlaybackControlWindow::setParentWindow(QWidget* window)
{
    if (window == m_parentWindow)
        return;
    if (m_parentWindow)
        m_parentWindow->removeEventFilter(this);
    if (window) {
        // The fade manager fades the controls in later.
        windowAlphaValueAnimationManager()->setAlphaValue(0);
        window->installEventFilter(this);
    }
    m_parentWindow = window;
}

bool ZRPlaybackControlWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The controls go with the player window: hidden with it, closed with it.
    if (watched == m_parentWindow && (event->type() == QEvent::Hide || event->type() == QEvent::Close))
        hide();
    return ZRAlphaValueAnimationWindow::eventFilter(watched, event);
}

// The class name is compared exactly, since a qobject_cast would also accept classes derived from
// it.
bool ZRPlaybackControlWindow::inPresentationWindow() const
{
    // The presentation window is a plain player window (not one with a footer).
    return m_parentWindow && QString::fromLatin1(m_parentWindow->metaObject()->className()) == QLatin1String("ZRPlayerWindowPrototype");
}

QRect ZRPlaybackControlWindow::playbackControlViewFrameWithReferenceView(
    QWidget* referenceView, QWidget* targetView, bool isPresenting, bool isStatic, QRect* originalReferenceRect)
{
    if (!referenceView)
        return {};
    const QPoint globalOrigin = referenceView->mapToGlobal(QPoint());
    // Without a target view the frame stays in global coordinates, which
    // positionWithReferenceView() relies on.
    const QRect rect(targetView ? targetView->mapFromGlobal(globalOrigin) : globalOrigin, referenceView->size());
    if (originalReferenceRect)
        *originalReferenceRect = rect;
    if (!isStatic)
        return rect;
    const int height = staticControlViewHeight();
    // The strip lies below the reference area with a gap of 1 point; presenting,
    // it covers the area's bottom.
    const int areaBottom = rect.y() + rect.height();
    // For an area at y 100 and 400 high and a strip of 60, presenting gives y 440 and otherwise
    // 501.
    return QRect(rect.x(), isPresenting ? areaBottom - height : areaBottom + 1, rect.width(), height);
}

ZRPlaybackControlWindow::Placement ZRPlaybackControlWindow::placementInReferenceRect(const QRectF& reference,
    bool isStatic, bool isPresenting, bool inPresentationWindow, bool fullWidthSetting, const QString& xDescription,
    const QString& yDescription)
{
    Placement placement;
    const double height = staticControlViewHeight();
    if (isStatic) {
        // y grows upwards here, so reference.y() is the lower edge and subtracting moves the strip
        // below the area.
        placement.frame = isPresenting ? QRectF(reference.x(), reference.y(), reference.width(), height)
                                       : QRectF(reference.x(), reference.y() - 61, reference.width(), height);
        return placement;
    }
    if (fullWidthSetting || reference.width() <= 560 || reference.height() <= 100) {
        placement.frame = QRectF(reference.x(), reference.y(), reference.width(), height + 1);
        return placement;
    }
    placement.floating = true;
    placement.showsTitle = inPresentationWindow;
    placement.hasShadow = true;
    const double width = std::min(600.0, std::floor(0.8 * reference.width()));
    const double bezelHeight = height + (inPresentationWindow ? 18 : 3);
    placement.frame = QRectF(positionFor(xDescription, reference.x(), reference.width(), width, true),
        positionFor(yDescription, reference.y(), reference.height(), bezelHeight, false), width, bezelHeight);
    return placement;
}

QRectF ZRPlaybackControlWindow::rasterFrame(
    const QRectF& frame, const QRectF& reference, QString* xDescription, QString* yDescription)
{
    QRectF result = frame;
    // Each axis snaps by itself and writes its own description, so both pointers must be valid.
    result.moveLeft(snap(frame.x(), frame.width(), reference.x(), reference.width(), true, xDescription));
    // With y growing upwards, what Qt calls the top is the lower edge.
    result.moveTop(snap(frame.y(), frame.height(), reference.y(), reference.height(), false, yDescription));
    return result;
}

void ZRPlaybackControlWindow::positionWithReferenceView(QWidget* referenceView, bool isPresenting)
{
    QRect original;
    // Only the reference area is wanted from this call; the frame comes from
    // placementInReferenceRect().
    playbackControlViewFrameWithReferenceView(referenceView, nullptr, isPresenting, m_isStatic, &original);
    m_referenceRect = flipped(QRectF(original));
    ZRUserDefaults& defaults = ZRUserDefaults::standardUserDefaults();
    const bool fullWidth = defaults.boolForKey(QStringLiteral("Full-Width Controls Bezel"));
    // Has to match the limits in placementInReferenceRect(), or a floating bezel could be placed
    // with descriptions never read from the defaults.
    const bool wouldFloat = !m_isStatic && !fullWidth && m_referenceRect.width() > 560 && m_referenceRect.height() > 100;
    // The defaults are read only while a description is null, so that positions set by dragging
    // win over the saved ones from then on.
    if (wouldFloat && m_xDescription.isNull()) {
        const QString x = defaults.stringForKey(kBezelX);
        m_xDescription = x.isEmpty() ? QStringLiteral("Center") : x;
    }
    if (wouldFloat && m_yDescription.isNull()) {
        const QString y = defaults.stringForKey(kBezelY);
        m_yDescription = y.isEmpty() ? QStringLiteral("0.05") : y;
    }
    const Placement placement = placementInReferenceRect(m_referenceRect, m_isStatic, isPresenting,
        inPresentationWindow(), fullWidth, m_xDescription, m_yDescription);
    setFloating(placement.floating);
    if (QLabel* title = titleField()) {
        title->setText(windowTitle());
        title->setVisible(placement.showsTitle);
    }
    setGeometry(flipped(placement.frame).toRect());
    update();
}

bool ZRPlaybackControlWindow::startsDrag(QWidget* hitView, const QPoint& position) const
{
    if (!m_isFloating)
        return false;
    // The bezel's background, or the title area above the row of controls.
    return hitView == controlView() || hitView == this || position.y() < height() - staticControlViewHeight();
}

void ZRPlaybackControlWindow::mousePressEvent(QMouseEvent* event)
{
    if (QApplication::activeWindow() != m_parentWindow && m_parentWindow) {
        if (auto* playerWindow = qobject_cast<ZRPlayerWindowPrototype*>(m_parentWindow))
            playerWindow->makeKeyAndOrderFrontByFadingIn(true);
        else
            m_parentWindow->activateWindow();
    }
    // A click brings the player window forward even when the controls are too faint to act on;
    // below an alpha of 0.1 no drag can begin.
    if (windowAlphaValueAnimationManager()->alphaValue() < 0.1f)
        return;
    if (event->button() == Qt::LeftButton && startsDrag(childAt(event->position().toPoint()) ? childAt(event->position().toPoint()) : this, event->position().toPoint())) {
        m_dragging = true;
        m_dragStartMouse = event->globalPosition().toPoint();
        m_dragStartFrame = geometry();
    }
}

void ZRPlaybackControlWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging)
        dragTo(event->globalPosition().toPoint());
}

void ZRPlaybackControlWindow::mouseReleaseEvent(QMouseEvent*)
{
    if (m_dragging)
        endDrag();
}

void ZRPlaybackControlWindow::dragTo(const QPoint& globalPosition)
{
    // Measured from the start of the drag, not from the last step. Otherwise a snapped bezel would
    // be pulled back at each small move and could hardly leave the edge.
    const QRect moved = m_dragStartFrame.translated(globalPosition - m_dragStartMouse);
    const QRectF snapped = rasterFrame(flipped(QRectF(moved)), m_referenceRect, &m_xDescription, &m_yDescription);
    setGeometry(flipped(snapped).toRect());
    update();
}

void ZRPlaybackControlWindow::endDrag()
{
    m_dragging = false;
    ZRUserDefaults& defaults = ZRUserDefaults::standardUserDefaults();
    defaults.setObject(m_xDescription, kBezelX);
    defaults.setObject(m_yDescription, kBezelY);
}

void ZRPlaybackControlWindow::drawNonStaticGradientsInRect(QPainter& painter, const QRectF& bounds) const
{
    if (!m_isFloating) {
        drawGradientsInRect(painter, bounds, false, false, false);
        return;
    }
    // Half a point inwards puts the outline, 1 wide, on whole pixels.
    QRectF rect = bounds.adjusted(0.5, 0.5, -0.5, -0.5);
    const bool left = m_xDescription == QLatin1String("Left");
    const bool right = m_xDescription == QLatin1String("Right");
    const bool top = m_yDescription == QLatin1String("Top");
    const bool bottom = m_yDescription == QLatin1String("Bottom");
    // Sides that touch the player's edge run on past it and have square corners.
    rect.adjust(left ? -5 : 0, top ? -5 : 0, right ? 5 : 0, bottom ? 5 : 0);
    const double radius = 8;
    // Each corner is square when either of its sides touches the player: at "Left" both left
    // corners are 0 and both right ones 8.
    const QPainterPath path = ZRBezel(rect, left || top ? 0 : radius, right || top ? 0 : radius,
        left || bottom ? 0 : radius, right || bottom ? 0 : radius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(path);
    drawGradientsInRect(painter, bounds, true, false, inPresentationWindow());
    // The outline is stroked after the clip is gone, or its outer half would be cut off.
    painter.restore();
    if (!ZRDrawFlatUserInterface()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor::fromRgbF(0.9f, 0.9f, 0.9f, 0.35f), 1));
        painter.drawPath(path);
    }
}

void ZRPlaybackControlWindow::drawGradientsInRect(
    QPainter& painter, const QRectF& rect, bool isFloating, bool isStatic, bool inFullScreenMode)
{
    static const QImage gradient = ZRDarkGradientView::gradientImageForBlackInterface(true);
    auto drawGradient = [&](const QRectF& target, double fraction) {
        painter.save();
        painter.setOpacity(fraction);
        painter.drawImage(target, gradient);
        painter.restore();
    };
    // Qt's y grows downwards: the "origin" strips of the bottom-up drawing lie at
    // the rectangle's bottom.
    if (isFloating) {
        painter.fillRect(rect, QColor(0, 0, 0, int(0.6 * 255)));
        // The gradient is taller than the rect and its top runs out above it. A bezel 63 high
        // without a title and one 78 high with it both get 81.5, so the picture looks the same
        // behind the controls.
        const double height = rect.height() + (inFullScreenMode ? 3.5 : 18.5);
        drawGradient(QRectF(rect.x(), rect.bottom() - height, rect.width(), height), 0.8);
    } else {
        if (!isStatic)
            painter.fillRect(rect, QColor(0, 0, 0, int(0.8 * 255)));
        // A full-width bar one point taller than the static strip gets the same upper part: 61 -
        // 23 and 60 - 22 are both 38.
        const double height = rect.height() - (isStatic ? 22 : 23);
        drawGradient(QRectF(rect.x(), rect.top(), rect.width(), height), isStatic ? 1.0 : 0.5);
    }
    // In the floating bezel this lies over the first gradient; in the other two forms it takes the
    // strip left free below the upper one.
    drawGradient(QRectF(rect.x(), rect.bottom() - 22, rect.width(), 22), 0.55);
}
