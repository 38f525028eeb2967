/*
 * Gathers helpers for windows: freezing, centring, saved frames, fitting the height to the
 * content, coordinate conversion and levels. Freezing covers a window with a picture of itself and
 * counts nested calls in a table keyed by the window. Saved frames and the "already centred" mark
 * go to the user defaults, while the autosave name and the level are dynamic properties of the
 * widget. Changes of window flags pass through one helper, which keeps a visible window shown.
 */
#include "foundation/gui/ZRWindowExtensions.h"

#include "foundation/gui/ZRScreenExtensions.h"
#include "platform/values/ZRUserDefaults.h"

#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace {

// The freeze state of each frozen window: its count and its snapshot window.
struct FreezeState {
    // Calls of freeze() not yet matched by unfreeze().
    int count = 0;
    // Null while not frozen, and also when no picture could be taken. The frozen window is its
    // parent and deletes it if it goes first.
    QPointer<QWidget> snapshotWindow;
};

QHash<const QWidget*, FreezeState>& freezeStates()
{
    static QHash<const QWidget*, FreezeState> states;
    return states;
}

// The application's main window leaves its bottom bar out of the snapshot. Its
// class is defined with the application controller; it is known by its class name
// here so that this layer needs nothing from that one (ZRMainWindow is a Q_OBJECT).
bool isApplicationMainWindow(const QWidget* window)
{
    return window->inherits("ZRMainWindow");
}

QWidget* makeSnapshotWindow(QWidget* window)
{
    QRect rect = window->rect();
    // A main window 600 high is covered in its upper 580 only, so the lowest 20 stay live.
    if (isApplicationMainWindow(window))
        rect.setHeight(rect.height() - 20);
    if (rect.isEmpty())
        return nullptr;
    const QPixmap snapshot = window->grab(rect);
    if (snapshot.isNull())
        return nullptr;

    // The cover takes neither input nor focus. The stay-on-top hint is copied from the window,
    // since a cover without it could end up beneath a floating window.
    auto* snapshotWindow = new QWidget(window,
        Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint | Qt::WindowTransparentForInput
            | Qt::WindowDoesNotAcceptFocus | Qt::BypassWindowManagerHint
            | (window->windowFlags() & Qt::WindowStaysOnTopHint));
    snapshotWindow->setObjectName(QStringLiteral("ZRFreezeSnapshotWindow"));
    snapshotWindow->setAttribute(Qt::WA_ShowWithoutActivating);
    snapshotWindow->setAttribute(Qt::WA_TranslucentBackground);
    auto* imageView = new QLabel(snapshotWindow);
    imageView->setPixmap(snapshot);
    imageView->setGeometry(0, 0, rect.width(), rect.height());
    // A tool window is placed in screen coordinates although it has a parent, hence the mapping.
    snapshotWindow->setGeometry(QRect(window->mapToGlobal(rect.topLeft()), rect.size()));
    snapshotWindow->show();
    snapshotWindow->raise();
    return snapshotWindow;
}

} // namespace

bool freeze(QWidget* window)
{
    // False means that nothing was counted; calling unfreeze() after it would cancel a freeze made
    // elsewhere.
    if (!window || !window->isVisible())
        return false;
    auto& states = freezeStates();
    auto found = states.find(window);
    // The entry stays after the last unfreeze() and goes only when the window is destroyed. So the
    // handler is connected once per window, and a new window at the same address starts from 0.
    if (found == states.end()) {
        found = states.insert(window, FreezeState());
        QObject::connect(window, &QObject::destroyed, [window] { freezeStates().remove(window); });
    }
    // Only the outermost freeze takes a picture. The count rises even if that fails, so pairs of
    // calls stay balanced.
    if (found->count == 0)
        found->snapshotWindow = makeSnapshotWindow(window);
    ++found->count;
    return true;
}

void unfreeze(QWidget* window)
{
    auto& states = freezeStates();
    auto found = states.find(window);
    // An unfreeze without a freeze leaves the count at 0 rather than below it.
    if (found == states.end() || found->count <= 0)
        return;
    if (--found->count > 0)
        return;
    if (QWidget* snapshotWindow = found->snapshotWindow) {
        // Hiding uncovers the window now, while the deletion waits for the event loop.
        snapshotWindow->hide();
        snapshotWindow->deleteLater();
    }
    found->snapshotWindow.clear();
}

int freezeCount(const QWidget* window)
{
    // value() gives a default state with count 0 for an unknown window and adds no entry.
    return freezeStates().value(window).count;
}

void centerWindow(QWidget* window)
{
    if (!window)
        return;
    QScreen* screen = screenForWindow(window);
    if (!screen)
        return;
    // frameGeometry() includes the title bar and borders, and move() positions that same outer
    // frame, so the two fit together.
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

void center(QWidget* window)
{
    if (!window)
        return;
    window = window->window();
    // For a tool window with a parent, the parent's window is centred and the tool window itself
    // is not moved.
    if (window->windowType() == Qt::Tool && window->parentWidget()) {
        centerWindow(window->parentWidget()->window());
        return;
    }
    if (window->windowType() == Qt::Sheet || window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return;
    centerWindow(window);
}

QString frameAutosaveName(const QWidget* window)
{
    return window ? window->property("ZRFrameAutosaveName").toString() : QString();
}

void setFrameAutosaveName(QWidget* window, const QString& name)
{
    if (window)
        window->setProperty("ZRFrameAutosaveName", name);
}

namespace {
QString frameKey(const QString& name)
{
    return QStringLiteral("NSWindow Frame %1").arg(name);
}
} // namespace

void saveFrameUsingName(const QWidget* window, const QString& name)
{
    if (!window || name.isEmpty())
        return;
    // geometry() excludes the title bar, as does the setGeometry() used for restoring, so saving
    // and restoring in turn does not shift the window.
    const QRect frame = window->geometry();
    ZRUserDefaults::standardUserDefaults().setObject(
        QStringLiteral("%1 %2 %3 %4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height()),
        frameKey(name));
}

bool setFrameUsingName(QWidget* window, const QString& name)
{
    if (!window || name.isEmpty())
        return false;
    const QStringList parts = ZRUserDefaults::standardUserDefaults().stringForKey(frameKey(name)).split(QLatin1Char(' '));
    // The form is x, y, width and height, as in "100 80 640 480". Text that does not parse so
    // leaves the window untouched.
    if (parts.size() != 4)
        return false;
    QList<int> values;
    for (const QString& part : parts) {
        bool ok = false;
        values.append(part.toInt(&ok));
        if (!ok)
            return false;
    }
    QRect frame(values[0], values[1], values[2], values[3]);
    if (frame.width() <= 0 || frame.height() <= 0)
        return false;
    // The screen under the saved centre is used; if none lies there, as after a monitor was
    // unplugged, the window's own or the primary screen takes its place.
    QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect available = screen->availableGeometry();
        // The size is limited before the position, because std::clamp needs a lower bound no
        // greater than the upper one. On a screen from 0 to 1919, a frame 800 wide may start
        // anywhere from 0 to 1919 - 800 + 1 = 1120.
        frame.setSize(frame.size().boundedTo(available.size()));
        frame.moveLeft(std::clamp(frame.left(), available.left(), available.right() - frame.width() + 1));
        frame.moveTop(std::clamp(frame.top(), available.top(), available.bottom() - frame.height() + 1));
    }
    window->setGeometry(frame);
    return true;
}

void centerOnce(QWidget* window)
{
    if (!window)
        return;
    const QString name = frameAutosaveName(window);
    // Without an autosave name there is nothing to remember the window by, so each call centres
    // it. With one, the mark lies in the user defaults under that name.
    if (!name.isEmpty()) {
        ZRUserDefaults& defaults = ZRUserDefaults::standardUserDefaults();
        const QString key = QStringLiteral("NSWindow+ZRExtensions Centered %1").arg(name);
        if (defaults.boolForKey(key))
            return;
        defaults.setBool(true, key);
    }
    centerWindow(window);
}

void updateFrameToFitSubviewsOfView(QWidget* window, QWidget* view, qreal bottomMargin)
{
    if (!window)
        return;
    // Distances are measured upwards from the window's bottom edge, so the top of
    // the view is where the search for the lowest subview starts.
    const qreal windowHeight = window->height();
    // Without a view the search result is the window's bottom edge itself, at 0.
    qreal lowestEdge = view ? windowHeight - view->mapTo(window, QPoint(0, 0)).y() : 0;
    if (view) {
        for (QObject* child : view->children()) {
            auto* subview = qobject_cast<QWidget*>(child);
            // isHidden() is false for a child that merely waits for its parent to be shown, so the
            // fitting also works before the window first appears.
            if (!subview || subview->isWindow() || subview->isHidden())
                continue;
            // Labels and read-only fields without text show nothing worth room, so they do not
            // hold the window's edge down.
            if (auto* label = qobject_cast<QLabel*>(subview); label && label->text().isEmpty())
                continue;
            if (auto* field = qobject_cast<QLineEdit*>(subview); field && field->isReadOnly() && field->text().isEmpty())
                continue;
            const qreal bottomEdge = windowHeight - subview->mapTo(window, QPoint(0, subview->height())).y();
            lowestEdge = std::min(lowestEdge, bottomEdge);
        }
    }
    // In a window 400 high whose lowest subview ends at y = 340, lowestEdge is 60. With a margin
    // of 20 the delta is 40, and the window shrinks to 360.
    const qreal delta = lowestEdge - bottomMargin;
    if (std::abs(delta) <= 0.1)
        return;
    // The top edge stays; a negative delta grows the window downwards.
    window->resize(window->width(), int(std::lround(windowHeight - delta)));
}

void makeViewFirstResponderIfAppropriate(QWidget* window, QWidget* view)
{
    // A view that belongs to another window is ignored.
    if (window && view && view->window() == window)
        view->setFocus(Qt::OtherFocusReason);
}

QPointF deprecatedConvertBaseToScreen(const QWidget* window, const QPointF& point)
{
    return window ? window->mapToGlobal(point) : QPointF();
}

QPointF deprecatedConvertScreenToBase(const QWidget* window, const QPointF& point)
{
    return window ? window->mapFromGlobal(point) : QPointF();
}

bool isFullscreenContentWindow(const QWidget* window)
{
    if (!window || !window->screen())
        return false;
    // The area without title bar is compared with the whole screen, panels included, so a window
    // that merely fills the available area beside a panel does not count.
    const QRect content(window->mapToGlobal(QPoint(0, 0)), window->size());
    return content == window->screen()->geometry();
}

namespace {
constexpr char kWindowLevelProperty[] = "ZRWindowLevel";

// A visible window's flags change in its native window directly: setting them on
// the widget would hide it.
void setWindowFlagKeepingItShown(QWidget* window, Qt::WindowType flag, bool on)
{
    if (window->windowFlags().testFlag(flag) == on)
        return;
    // Nothing is on screen yet, so the ordinary setter has nothing to hide.
    if (!window->isVisible() || !window->windowHandle()) {
        window->setWindowFlag(flag, on);
        return;
    }
    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(flag, on);
    // This changes only the widget's own record, so the native window gets the flags separately.
    // Both are needed: windowFlags() is what the test above and ignoresMouseEvents() read.
    window->overrideWindowFlags(flags);
    window->windowHandle()->setFlags(flags);
}
} // namespace

bool ignoresMouseEvents(const QWidget* window)
{
    return window && window->windowFlags().testFlag(Qt::WindowTransparentForInput);
}

void setIgnoresMouseEvents(QWidget* window, bool ignores)
{
    if (window)
        setWindowFlagKeepingItShown(window, Qt::WindowTransparentForInput, ignores);
}

int level(const QWidget* window)
{
    return window ? window->property(kWindowLevelProperty).toInt() : ZRNormalWindowLevel;
}

void setLevel(QWidget* window, int level)
{
    if (!window)
        return;
    // The exact number is kept as a property because the flag below only tells levels above normal
    // from the rest.
    window->setProperty(kWindowLevelProperty, level);
    setWindowFlagKeepingItShown(window, Qt::WindowStaysOnTopHint, level > ZRNormalWindowLevel);
}

void orderFront(QWidget* window)
{
    if (!window)
        return;
    window->show();
    window->raise();
    // Windows that refuse focus or are meant to appear without activation are raised, but the
    // active window keeps its activation.
    const bool canBecomeActive = !window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus)
        && !window->testAttribute(Qt::WA_ShowWithoutActivating);
    if (canBecomeActive)
        window->activateWindow();
}
