#include "platform/gui/ZRAutoresizing.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {
const char* const kMaskProperty = "ZRAutoresizingMask";
// The frame in fractions of a point: whole-point frames would drift over a series of
// proportional resizes. Valid only while the view's geometry is its rounded form.
const char* const kFrameProperty = "ZRAutoresizingFrame";
const char* const kWatchedProperty = "ZRAutoresizingWatched";
// The size at which a watched superview last laid out its masked children. A hidden
// widget gets its resize event only when it is shown, and then without the old size.
const char* const kLaidOutSizeProperty = "ZRAutoresizingLaidOutSize";

// One axis: leading margin, length, trailing margin and their flexibility.
void resizeAxis(double& origin, double& length, double oldTotal, double newTotal, bool flexibleLeading,
    bool flexibleLength, bool flexibleTrailing)
{
    const double delta = newTotal - oldTotal;
    if (delta == 0.0)
        return;
    const double leading = origin;
    const double trailing = oldTotal - origin - length;
    double shares[3] = { flexibleLeading ? std::max(leading, 0.0) : 0.0,
        flexibleLength ? std::max(length, 0.0) : 0.0, flexibleTrailing ? std::max(trailing, 0.0) : 0.0 };
    const int flexibleCount = int(flexibleLeading) + int(flexibleLength) + int(flexibleTrailing);
    if (flexibleCount == 0)
        return;
    double sum = shares[0] + shares[1] + shares[2];
    if (sum <= 0.0) {
        shares[0] = flexibleLeading ? 1.0 : 0.0;
        shares[1] = flexibleLength ? 1.0 : 0.0;
        shares[2] = flexibleTrailing ? 1.0 : 0.0;
        sum = flexibleCount;
    }
    origin += delta * shares[0] / sum;
    length = std::max(0.0, length + delta * shares[1] / sum);
}

QRect roundedFrame(const QRectF& frame)
{
    return QRect(int(std::lround(frame.x())), int(std::lround(frame.y())), int(std::lround(frame.width())),
        int(std::lround(frame.height())));
}

QRectF preciseFrame(const QWidget* view)
{
    const QVariant stored = view->property(kFrameProperty);
    if (stored.canConvert<QRectF>()) {
        const QRectF frame = stored.toRectF();
        if (roundedFrame(frame) == view->geometry())
            return frame;
    }
    return QRectF(view->geometry());
}

// Resizes the masked children of a superview and follows views to new superviews.
class ZRAutoresizer final : public QObject {
public:
    static ZRAutoresizer& shared()
    {
        static ZRAutoresizer* instance = new ZRAutoresizer;
        return *instance;
    }

    void watch(QWidget* widget)
    {
        if (!widget || widget->property(kWatchedProperty).toBool())
            return;
        widget->setProperty(kWatchedProperty, true);
        widget->setProperty(kLaidOutSizeProperty, widget->size());
        widget->installEventFilter(this);
    }

    // Lays out the subviews of a view that is not on screen now: Qt holds back the
    // resize events of hidden widgets until they are shown, but frames computed
    // while a window is hidden must see their subviews in place at once.
    void layOutHiddenView(QWidget* view)
    {
        const QSize laidOut = view->property(kLaidOutSizeProperty).toSize();
        if (!laidOut.isValid() || laidOut == view->size())
            return;
        QResizeEvent resize(view->size(), laidOut);
        QCoreApplication::sendEvent(view, &resize);
        // Layouts (a main window's) placed their children only now.
        layOutHiddenChildren(view);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* widget = static_cast<QWidget*>(object);
        if (event->type() == QEvent::Resize) {
            const auto* resize = static_cast<QResizeEvent*>(event);
            const QVariant laidOut = widget->property(kLaidOutSizeProperty);
            const QSize oldSize = laidOut.isValid() ? laidOut.toSize() : resize->oldSize();
            widget->setProperty(kLaidOutSizeProperty, resize->size());
            if (oldSize.isValid() && oldSize != resize->size())
                resizeChildren(widget, oldSize, resize->size());
        } else if (event->type() == QEvent::ParentChange && hasAutoresizingMask(widget)) {
            watch(widget->parentWidget());
        }
        return false;
    }

private:
    void resizeChildren(QWidget* superview, const QSize& oldSize, const QSize& newSize)
    {
        for (QObject* child : superview->children()) {
            auto* view = qobject_cast<QWidget*>(child);
            if (!view || view->isWindow() || !hasAutoresizingMask(view))
                continue;
            const QRectF frame = autoresizedFrame(preciseFrame(view), autoresizingMask(view), oldSize, newSize);
            view->setProperty(kFrameProperty, frame);
            view->setGeometry(roundedFrame(frame));
        }
        if (!superview->isVisible())
            layOutHiddenChildren(superview);
    }

    void layOutHiddenChildren(QWidget* superview)
    {
        for (QObject* child : superview->children()) {
            auto* view = qobject_cast<QWidget*>(child);
            if (view && !view->isWindow() && !view->isVisible())
                layOutHiddenView(view);
        }
    }
};
} // namespace

void setAutoresizingMask(QWidget* view, ZRAutoresizingMask mask)
{
    if (!view)
        return;
    view->setProperty(kMaskProperty, mask);
    ZRAutoresizer::shared().watch(view);
    ZRAutoresizer::shared().watch(view->parentWidget());
}

ZRAutoresizingMask autoresizingMask(const QWidget* view)
{
    return view ? view->property(kMaskProperty).toUInt() : ZRViewNotSizable;
}

bool hasAutoresizingMask(const QWidget* view) { return view && view->property(kMaskProperty).isValid(); }

void setFrame(QWidget* view, const QRect& frame, ZRAutoresizingMask mask)
{
    if (!view)
        return;
    setAutoresizingMask(view, mask);
    setFrame(view, frame);
}

void setFrame(QWidget* view, const QRect& frame)
{
    if (!view)
        return;
    // Its size before the change, so that the subviews of a hidden view (a window
    // has no mask and may not be watched yet) follow at once.
    ZRAutoresizer::shared().watch(view);
    view->setGeometry(frame);
    view->setProperty(kFrameProperty, QRectF(frame));
    if (!view->isVisible())
        ZRAutoresizer::shared().layOutHiddenView(view);
}

void setFrameSize(QWidget* window, const QSize& size)
{
    if (!window)
        return;
    ZRAutoresizer::shared().watch(window);
    window->resize(size);
    if (!window->isVisible())
        ZRAutoresizer::shared().layOutHiddenView(window);
}

QMargins windowFrameMargins(const QWidget* window)
{
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
        outer.bottom() - inner.bottom());
}

void setWindowFrame(QWidget* window, const QRect& frame)
{
    if (window)
        setFrame(window, frame.marginsRemoved(windowFrameMargins(window)));
}

QRectF autoresizedFrame(const QRectF& frame, ZRAutoresizingMask mask, const QSize& oldSize, const QSize& newSize)
{
    double x = frame.x();
    double width = frame.width();
    double y = frame.y();
    double height = frame.height();
    resizeAxis(x, width, oldSize.width(), newSize.width(), mask & ZRViewFlexibleLeftMargin,
        mask & ZRViewFlexibleWidth, mask & ZRViewFlexibleRightMargin);
    resizeAxis(y, height, oldSize.height(), newSize.height(), mask & ZRViewFlexibleTopMargin,
        mask & ZRViewFlexibleHeight, mask & ZRViewFlexibleBottomMargin);
    return QRectF(x, y, width, height);
}
