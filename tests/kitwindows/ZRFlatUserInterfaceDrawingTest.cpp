/*
 * Tests how the program finds out how it should look: the flat drawing switch and the dark style
 * from the user defaults, the colour scheme from the desktop portal, the screen's pixel ratio, and
 * the redrawing of a view when its window moves between front and behind. The portal is replaced
 * by an object that owns the portal's name on the session bus, so reads and change signals take
 * the real D-Bus path. Tests that write user defaults reset them before and after, because that
 * store is shared.
 */
#include "kit/drawing/ZRFlatUserInterfaceDrawing.h"
#include "kit/views/ZRMainWindowReflectingView.h"
#include "platform/ZRDesktopAppearance.h"
#include "platform/values/ZRUserDefaults.h"
#include "support/ZRTestEnvironment.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QTest>
#include <QThread>

#include <atomic>

#include <gtest/gtest.h>

namespace {

ZRUserDefaults& defaults()
{
    return ZRUserDefaults::standardUserDefaults();
}

// Stands in for the desktop portal's settings on the session bus. It answers on a
// connection and a thread of its own, as the real portal answers from another
// process: the blocking read of the appearance must not wait for this thread.
class FakePortalSettings : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    // Atomic because the test writes it from its own thread while Read() runs on the portal's.
    std::atomic<uint> colorScheme = 0;
public slots:
    // Like the portal, "Read" wraps the value in one variant more than it holds.
    QDBusVariant Read(const QString& settingsNamespace, const QString& key)
    {
        if (settingsNamespace != QLatin1String("org.freedesktop.appearance") || key != QLatin1String("color-scheme"))
            return QDBusVariant(QVariant::fromValue(QDBusVariant(QString())));
        return QDBusVariant(QVariant::fromValue(QDBusVariant(colorScheme.load())));
    }
};

class FakePortal {
public:
    FakePortal()
        : bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-portal")))
    {
        thread.start();
        // The object is moved to its thread before it is registered on the bus, so that its calls
        // are served there from the first one on.
        settings.moveToThread(&thread);
        // The application's own connection learns of the new owner by a signal; the
        // portal counts as started once it has (a platform theme may be watching the
        // name already, with the old owner in mind).
        QDBusServiceWatcher watcher(service(), QDBusConnection::sessionBus(), QDBusServiceWatcher::WatchForRegistration);
        bool seen = false;
        QObject::connect(&watcher, &QDBusServiceWatcher::serviceRegistered, [&] { seen = true; });
        // The object is registered before the name, so whoever sees the name appear finds the
        // object ready. The chain stops at the first failure, and the wait runs this thread's
        // event loop, without which the watcher's signal would not arrive.
        registered = bus.registerObject(path(), &settings, QDBusConnection::ExportAllSlots)
            && bus.registerService(service()) && QTest::qWaitFor([&] { return seen; }, 2000);
    }
    // Name and object are withdrawn first so that no new call comes in. The thread must then have
    // finished before the members go, since Qt aborts when a running QThread is destroyed and the
    // settings object lives on that thread.
    ~FakePortal()
    {
        bus.unregisterService(service());
        bus.unregisterObject(path());
        thread.quit();
        thread.wait();
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-portal"));
    }
    // Only announces a value: settings.colorScheme, which Read() returns, stays as it was.
    void sendChange(const QString& settingsNamespace, const QString& key, uint value)
    {
        QDBusMessage signal = QDBusMessage::createSignal(
            path(), QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"));
        signal << settingsNamespace << key << QVariant::fromValue(QDBusVariant(value));
        bus.send(signal);
    }
    static QString service() { return QStringLiteral("org.freedesktop.portal.Desktop"); }
    static QString path() { return QStringLiteral("/org/freedesktop/portal/desktop"); }

    QDBusConnection bus;
    QThread thread;
    FakePortalSettings settings;
    bool registered = false;
};

// Counts its paintings; its palette looks the same in front and behind, so only
// its own reaction to the window's state repaints it.
class CountingReflectingView : public ZRMainWindowReflectingView {
public:
    using ZRMainWindowReflectingView::ZRMainWindowReflectingView;
    int paintings = 0;

protected:
    // Leaves out the base class's drawing, as only the number of paint events matters.
    void paintEvent(QPaintEvent*) override { ++paintings; }
};

// Copies each active brush to the inactive group. QWidget repaints itself on a change of
// activation when the two groups differ, which would hide whether the view reacts on its own.
void makeInactiveLookLikeActive(QWidget& widget)
{
    QPalette palette = widget.palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role)
        palette.setBrush(QPalette::Inactive, QPalette::ColorRole(role),
            palette.brush(QPalette::Active, QPalette::ColorRole(role)));
    widget.setPalette(palette);
}

} // namespace

TEST(ZRFlatUserInterfaceDrawing, OnUnlessTheUserTurnsItOff)
{
    ZRTestEnvironment::resetUserDefaults();
    EXPECT_TRUE(ZRDrawFlatUserInterface());
    defaults().setBool(false, QStringLiteral("ZRFlatUserInterfaceDrawing"));
    EXPECT_FALSE(ZRDrawFlatUserInterface());
    defaults().setBool(true, QStringLiteral("ZRFlatUserInterfaceDrawing"));
    EXPECT_TRUE(ZRDrawFlatUserInterface());
    ZRTestEnvironment::resetUserDefaults();
}

TEST(ZRSystemIsInDarkMode, InterfaceStyleDefaultCountsAsDarkOnlyAsTheTextDark)
{
    struct Case {
        ZRValue style;
        bool dark;
    };
    // Letter case is ignored but the rest must match exactly: "dark " with its trailing space
    // fails, as do a missing value, a number and an array holding the word.
    const Case cases[] = {
        {ZRValue(QStringLiteral("Dark")), true},
        {ZRValue(QStringLiteral("dark")), true},
        {ZRValue(QStringLiteral("DARK")), true},
        {ZRValue(QStringLiteral("Light")), false},
        {ZRValue(QStringLiteral("dark ")), false},
        {ZRValue(), false},
        {ZRValue(qint64(1)), false},
        {ZRValue(ZRArray::fromStringList({QStringLiteral("dark")})), false},
    };
    for (const Case& test : cases) {
        ZRTestEnvironment::resetUserDefaults();
        defaults().setObject(test.style, QStringLiteral("AppleInterfaceStyle"));
        EXPECT_EQ(ZRSystemIsInDarkMode(), test.dark) << test.style.debugDescription().toStdString();
    }
    ZRTestEnvironment::resetUserDefaults();
}

TEST(ZRDesktopAppearance, NoPortalMeansNoPreference)
{
    ZRDesktopAppearance appearance;
    EXPECT_EQ(appearance.colorScheme(), ZRDesktopAppearance::ColorScheme::NoPreference);
    EXPECT_FALSE(appearance.prefersDark());
}

TEST(ZRDesktopAppearance, ReadsThePortalsColourSchemeAndFollowsItsChanges)
{
    FakePortal portal;
    ASSERT_TRUE(portal.registered);
    // Must be set before the appearance is created, as the first prefersDark() is checked without
    // any waiting.
    portal.settings.colorScheme = 1;
    ZRDesktopAppearance appearance;
    EXPECT_TRUE(appearance.prefersDark());

    // Another key of the namespace changes nothing.
    portal.sendChange(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("accent-color"), 2);
    // The portal would still answer 1 to a read, so the change to 2 can come only from a signal's
    // own value.
    portal.sendChange(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 2);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return appearance.colorScheme() == ZRDesktopAppearance::ColorScheme::PreferLight; }, 2000));
    portal.sendChange(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return appearance.prefersDark(); }, 2000));
    // A value outside the scheme's range counts as no preference.
    portal.sendChange(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 7);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return appearance.colorScheme() == ZRDesktopAppearance::ColorScheme::NoPreference; }, 2000));
}

TEST(ZRRetinaDisplay, NoWindowAndOrdinaryScreensAreNotHighResolution)
{
    EXPECT_FALSE(isOnRetinaDisplay(nullptr));
    QWidget window;
    window.resize(50, 50);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // On a scaled screen the next expectation would not apply, so the test stops here.
    ASSERT_EQ(window.devicePixelRatioF(), 1.0);
    EXPECT_FALSE(isOnRetinaDisplay(&window));
}

TEST(ZRMainWindowReflectingView, RedrawsWhenItsWindowComesToFrontOrGoesBehind)
{
    QWidget window;
    window.resize(120, 80);
    auto* view = new CountingReflectingView(&window);
    view->resize(120, 80);
    makeInactiveLookLikeActive(window);
    QWidget other;
    other.resize(60, 60);
    // Placed clear of the first window, so that raising one does not uncover the other and cause a
    // paint of its own.
    other.move(300, 300);
    makeInactiveLookLikeActive(other);
    window.show();
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));

    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Lets paints still pending from the showing and activation finish before the count is taken
    // as the baseline.
    QTest::qWait(50);
    int before = view->paintings;
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->paintings > before; }, 1000));

    before = view->paintings;
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->paintings > before; }, 1000));

    // Out of the window, the window's changes no longer reach it.
    view->setParent(nullptr);
    before = view->paintings;
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // There is no event to wait for when no paint is expected, so a fixed time has to do.
    QTest::qWait(100);
    EXPECT_EQ(view->paintings, before);
    // Without a parent the view has no owner that would delete it.
    delete view;
}

#include "ZRFlatUserInterfaceDrawingTest.moc"
