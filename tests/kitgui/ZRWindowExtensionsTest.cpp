/*
 * Checks the window helpers (freezing, centring, fitting, coordinate conversion) and the drawing
 * of the application icon with its badges and progress bar. Much of what is tested outlives a
 * single call: a freeze count per window, a centred mark and a badge setting in the user defaults,
 * and the last drawn icon state. The tests therefore reset the defaults or force an update before
 * relying on them. Windows to be frozen are shown and exposed first, and results are read back as
 * geometry or as single pixels.
 */
#include "app/ZRMainWindow.h"
#include "foundation/gui/ZRApplicationExtensions.h"
#include "foundation/gui/ZRScreenExtensions.h"
#include "foundation/gui/ZRWindowExtensions.h"
#include "platform/ZRLauncherEntry.h"
#include "platform/values/ZRUserDefaults.h"
#include "support/ZRLauncherListener.h"
#include "support/ZRTestEnvironment.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Finds snapshots among all top-level widgets by object name. Hidden ones are left out, so a
// snapshot that is hidden but not yet deleted counts as gone.
QList<QWidget*> visibleSnapshotWindows()
{
    QList<QWidget*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->objectName() == QStringLiteral("ZRFreezeSnapshotWindow"))
            found.append(widget);
    }
    return found;
}

void showColoured(QWidget& window, const QColor& colour)
{
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, colour);
    window.setPalette(palette);
}

} // namespace

TEST(ZRWindowFreeze, NestedFreezesShowOneSnapshotUntilTheLastUnfreeze)
{
    QWidget window;
    window.resize(200, 120);
    showColoured(window, Qt::red);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Three freezes need three unfreezes, but only the first of them puts up a snapshot.
    EXPECT_TRUE(freeze(&window));
    EXPECT_TRUE(freeze(&window));
    EXPECT_TRUE(freeze(&window));
    ASSERT_EQ(visibleSnapshotWindows().size(), 1);
    QWidget* snapshot = visibleSnapshotWindows().first();
    // The snapshot covers the window's content area without its frame, since both the mapped
    // origin and size() leave the frame out.
    EXPECT_EQ(snapshot->geometry(), QRect(window.mapToGlobal(QPoint(0, 0)), window.size()));

    // The content changes beneath; the snapshot still shows the old one.
    showColoured(window, Qt::blue);
    EXPECT_EQ(QColor(snapshot->grab().toImage().pixel(100, 60)), QColor(Qt::red));

    unfreeze(&window);
    unfreeze(&window);
    // Two of the three freezes are released here, so the count is still 1 and the snapshot has to
    // stay.
    EXPECT_EQ(visibleSnapshotWindows().size(), 1);
    unfreeze(&window);
    EXPECT_TRUE(visibleSnapshotWindows().isEmpty());
    EXPECT_EQ(freezeCount(&window), 0);

    // An unfreeze too many does not push the count below 0: the next freeze
    // snapshots again and one unfreeze releases it.
    unfreeze(&window);
    EXPECT_EQ(freezeCount(&window), 0);
    EXPECT_TRUE(freeze(&window));
    EXPECT_EQ(visibleSnapshotWindows().size(), 1);
    unfreeze(&window);
    EXPECT_TRUE(visibleSnapshotWindows().isEmpty());
}

TEST(ZRWindowFreeze, HiddenWindowIsNotFrozen)
{
    QWidget window;
    window.resize(100, 100);
    // A refused freeze must not raise the count, or a caller that skips the matching unfreeze
    // would leave it unbalanced.
    EXPECT_FALSE(freeze(&window));
    EXPECT_EQ(freezeCount(&window), 0);
    EXPECT_TRUE(visibleSnapshotWindows().isEmpty());
}

TEST(ZRWindowFreeze, MainWindowKeepsItsBottomBarLive)
{
    ZRMainWindow window;
    window.resize(200, 120);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(freeze(&window));
    ASSERT_EQ(visibleSnapshotWindows().size(), 1);
    // The snapshot is 100 high over a window of 120, so the lowest 20 pixels stay uncovered and go
    // on showing live content.
    EXPECT_EQ(visibleSnapshotWindows().first()->geometry(), QRect(window.mapToGlobal(QPoint(0, 0)), QSize(200, 100)));
    unfreeze(&window);
}

TEST(ZRWindowExtensions, CenterOnceCentresTheFirstWindowOfAName)
{
    // The mark that a name was already centred is kept in the user defaults. One left from an
    // earlier run would stop the first window from being centred.
    ZRTestEnvironment::resetUserDefaults();
    QWidget first;
    QWidget second;
    for (QWidget* window : {&first, &second}) {
        window->resize(100, 80);
        window->move(0, 0);
        setFrameAutosaveName(window, QStringLiteral("Inspector"));
    }
    const QPoint screenCentre = screenForWindow(&first)->availableGeometry().center();
    centerOnce(&first);
    // A tolerance of one pixel absorbs the integer rounding of QRect::center().
    EXPECT_NEAR(first.frameGeometry().center().x(), screenCentre.x(), 1);
    EXPECT_TRUE(ZRUserDefaults::standardUserDefaults().boolForKey(QStringLiteral("NSWindow+ZRExtensions Centered Inspector")));
    // The second window shares the autosave name, so the mark set by the first keeps it at its old
    // position.
    centerOnce(&second);
    EXPECT_EQ(second.pos(), QPoint(0, 0));

    // Without a name the window is centred every time; borderless ones never by
    // the action.
    QWidget unnamed;
    unnamed.resize(100, 80);
    centerOnce(&unnamed);
    EXPECT_NEAR(unnamed.frameGeometry().center().x(), screenCentre.x(), 1);
    QWidget borderless(nullptr, Qt::FramelessWindowHint);
    borderless.resize(100, 80);
    borderless.move(0, 0);
    center(&borderless);
    EXPECT_EQ(borderless.pos(), QPoint(0, 0));
}

TEST(ZRWindowExtensions, FitsTheWindowToItsLowestShownSubview)
{
    const struct {
        int lowestBottomFromWindowBottom;
        int expectedHeight;
    } cases[] = {{30, 190}, {20, 200}, {5, 215}};
    // The new height is the lowest shown bottom edge plus the margin of 20. With the label ending
    // 30 above the window's bottom, that edge is at 170 and the height becomes 190; ending 5
    // above, it is 195 + 20 = 215, so the window can grow as well as shrink.
    for (const auto& c : cases) {
        QWidget window;
        window.resize(300, 200);
        auto* view = new QWidget(&window);
        view->setGeometry(0, 0, 300, 200);
        auto* button = new QLabel(QStringLiteral("Shown"), view);
        // The label starts at y 20, so its height subtracts both the 20 and the wanted distance:
        // 200 - 30 - 20 = 150 puts its bottom at 170.
        button->setGeometry(10, 20, 100, 200 - c.lowestBottomFromWindowBottom - 20);
        // Hidden views and empty labels lower down do not count.
        auto* hidden = new QLabel(QStringLiteral("Hidden"), view);
        hidden->setGeometry(10, 190, 100, 8);
        hidden->hide();
        auto* empty = new QLineEdit(view);
        empty->setReadOnly(true);
        // This field ends at 195 and the hidden label at 198. Counting either would give a wrong
        // height in the first two cases.
        empty->setGeometry(10, 185, 100, 10);
        updateFrameToFitSubviewsOfView(&window, view, 20);
        EXPECT_EQ(window.height(), c.expectedHeight) << c.lowestBottomFromWindowBottom;
        EXPECT_EQ(window.pos(), QPoint(0, 0));
    }
}

TEST(ZRWindowExtensions, FullscreenContentAndConversions)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setGeometry(screen->geometry());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(isFullscreenContentWindow(&window));
    // One pixel less in width is enough for the window to stop counting as fullscreen.
    window.setGeometry(screen->geometry().adjusted(0, 0, -1, 0));
    EXPECT_FALSE(isFullscreenContentWindow(&window));

    const QPointF screenPoint = deprecatedConvertBaseToScreen(&window, QPointF(5, 7));
    // The two conversions must undo each other exactly, wherever the window system placed the
    // window.
    EXPECT_EQ(deprecatedConvertScreenToBase(&window, screenPoint), QPointF(5, 7));
    // Without a window the conversion gives the null point, and the screen lookup falls back to
    // the first screen in the list.
    EXPECT_EQ(deprecatedConvertBaseToScreen(nullptr, QPointF(5, 7)), QPointF());
    EXPECT_EQ(screenForWindow(nullptr), QGuiApplication::screens().first());
}

namespace {

QImage applicationIconImage()
{
    // QImage comparison takes the pixel format into account, so the icon is converted to the
    // format of the plain test image before the two are compared.
    return QApplication::windowIcon().pixmap(QSize(128, 128)).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

TEST(ZRApplicationImage, RedrawsOnlyForChangesAndShowsBadgesAndBar)
{
    ZRTestEnvironment::resetUserDefaults();
    QImage plain(128, 128, QImage::Format_ARGB32);
    plain.fill(QColor(0, 128, 0));
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(plain)));

    ZRLauncherListener listener;
    const bool listening = listener.isListening();

    // The return value tells whether the icon was redrawn. Progress of 0.504 and 0.509 both amount
    // to 50 whole percent, so the second call changes nothing, while 0.51 reaches 51. The last
    // argument forces a redraw with unchanged values.
    EXPECT_TRUE(updateApplicationImageWithTopCount(2, 0, 0.504, false));
    EXPECT_FALSE(updateApplicationImageWithTopCount(2, 0, 0.509, false));
    EXPECT_TRUE(updateApplicationImageWithTopCount(2, 0, 0.51, false));
    EXPECT_TRUE(updateApplicationImageWithTopCount(2, 0, 0.51, true));

    const QImage badged = applicationIconImage();
    const QColor highlight = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
    // The upper badge sits in the top-right corner, no lower badge.
    EXPECT_EQ(QColor(badged.pixel(124, 10)).rgb(), highlight.rgb());
    EXPECT_EQ(QColor(badged.pixel(124, 80)).rgb(), QColor(0, 128, 0).rgb());
    // The bar at the bottom: white up to 51 %, grey after it; the icon is lifted.
    const int barY = 128 - 6;
    // The bar spans about 128 columns, so 51 % ends near column 65: column 30 lies in the white
    // part and column 90 in the grey one.
    EXPECT_EQ(QColor(badged.pixel(30, barY)), QColor(Qt::white));
    EXPECT_EQ(QColor(badged.pixel(90, barY)).rgb(), QColor(128, 128, 128).rgb());
    EXPECT_EQ(QColor(badged.pixel(64, 64)).rgb(), QColor(0, 128, 0).rgb());

    // Counts of 0 show the plain icon, and only once.
    EXPECT_TRUE(updateApplicationImageWithTopCount(0, 0, 0.7, false));
    // With both counts at 0 the progress of 0.7 is not drawn either, so the icon equals the plain
    // one pixel for pixel.
    EXPECT_EQ(applicationIconImage(), plain);
    EXPECT_FALSE(updateApplicationImageWithTopCount(0, 0, 0.7, false));

    if (listening) {
        // Launcher updates arrive over the session bus after the calls have returned. The one that
        // hides the count belongs to the last redraw, so its arrival ends the wait.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return !listener.updates.isEmpty() && !listener.updates.last().value("count-visible").toBool();
        }, 20000));
        // The forced update with count 2 came before the plain icon.
        ASSERT_GE(listener.updates.size(), 2);
        const QVariantMap badgedUpdate = listener.updates.at(listener.updates.size() - 2);
        EXPECT_EQ(badgedUpdate.value("count").toLongLong(), 2);
        EXPECT_TRUE(badgedUpdate.value("count-visible").toBool());
        EXPECT_NEAR(badgedUpdate.value("progress").toDouble(), 0.51, 1e-9);
    } else {
        GTEST_LOG_(INFO) << "no session bus: the launcher signals are not checked";
    }
}

TEST(ZRApplicationImage, SwapDockCountersExchangesTheBadges)
{
    ZRTestEnvironment::resetUserDefaults();
    QImage plain(128, 128, QImage::Format_ARGB32);
    plain.fill(QColor(0, 128, 0));
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(plain)));
    // The last drawn state is remembered between calls, also across tests. Forcing a zero state
    // here gives the checks below a known start.
    updateApplicationImageWithTopCount(0, 0, 0, true);
    const QColor highlight = QApplication::palette().color(QPalette::Active, QPalette::Highlight);

    // Only a bottom count: the lower badge, floor(128 / 5.5) = 23 above the bottom.
    ASSERT_TRUE(updateApplicationImageWithTopCount(0, 1, 0, false));
    QImage image = applicationIconImage();
    EXPECT_EQ(QColor(image.pixel(124, 10)).rgb(), QColor(0, 128, 0).rgb());
    // Row 128 - 23 - 5 = 100 lies just above the lower badge's bottom edge at 105, and the same
    // row serves as the empty spot after the swap.
    EXPECT_EQ(QColor(image.pixel(124, 128 - 23 - 5)).rgb(), highlight.rgb());

    // Swapped, the same bottom count moves into the upper badge.
    ZRUserDefaults::standardUserDefaults().setBool(true, QStringLiteral("Swap Dock Counters"));
    // The counts are the same as in the call before, so the changed setting alone has to cause the
    // redraw.
    ASSERT_TRUE(updateApplicationImageWithTopCount(0, 1, 0, false));
    image = applicationIconImage();
    EXPECT_EQ(QColor(image.pixel(124, 10)).rgb(), highlight.rgb());
    EXPECT_EQ(QColor(image.pixel(124, 128 - 23 - 5)).rgb(), QColor(0, 128, 0).rgb());
}

