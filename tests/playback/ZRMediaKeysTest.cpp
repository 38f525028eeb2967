// The media keys: the tap's bus name while a movie is current, the desktop's
// play/pause call from another process, nested disable requests, the keys as they
// reach a window, and fast user switching.

#include "playback/ZRPlayerFixture.h"

#include "platform/ZRMediaKeyTap.h"
#include "playback/ZRMovie.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QApplication>
#include <QKeyEvent>
#include <QWindow>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");

bool nameIsOnTheBus(const QString& name)
{
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(name).value();
}

// Whether this process holds one of the player names (the other test programs of a
// parallel run share the session bus and may hold the plain one).
bool holdsAPlayerName()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString own = bus.baseService();
    const QString plain = QStringLiteral("org.mpris.MediaPlayer2.movra");
    const QString instance = plain + QStringLiteral(".instance%1").arg(QCoreApplication::applicationPid());
    for (const QString& name : { plain, instance }) {
        if (bus.interface()->serviceOwner(name).value() == own)
            return true;
    }
    return false;
}

// dbus-send from a process of its own, answered while the event loop runs.
QString dbusSend(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("dbus-send"), QStringList { "--session", "--print-reply" } + arguments);
    waitUntil([&] { return process.state() == QProcess::NotRunning; }, 5000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString playbackStatusOf(const QString& name)
{
    return dbusSend({ "--dest=" + name, kPath, "org.freedesktop.DBus.Properties.Get",
        "string:org.mpris.MediaPlayer2.Player", "string:PlaybackStatus" });
}

class ZRMediaKeysTest : public ZRPlayerFixture {
protected:
    void SetUp() override
    {
        setUpPlayer({ QStringLiteral("Clip") });
        controller->clearSystemEventTap();
        ASSERT_TRUE(waitUntil([] { return QApplication::activeWindow() != nullptr; }, 3000));
    }
    void TearDown() override
    {
        ZRPlayerFixture::TearDown();
        controller->clearSystemEventTap();
    }
    void chooseClip()
    {
        ZRPlayerFixture::chooseClip(0, false);
        controller->updatePlayPauseControls();
    }
};

TEST_F(ZRMediaKeysTest, TheDesktopsPlayPauseFromAnotherProcessPlaysAndPauses)
{
    EXPECT_FALSE(controller->isSystemEventTapRegistered());
    EXPECT_FALSE(holdsAPlayerName());
    chooseClip();
    ZRMediaKeyTap* tap = controller->systemEventTap();
    ASSERT_TRUE(tap);
    const QString name = tap->serviceName();
    EXPECT_TRUE(name.startsWith(QStringLiteral("org.mpris.MediaPlayer2.movra")));
    EXPECT_TRUE(nameIsOnTheBus(name));
    EXPECT_TRUE(playbackStatusOf(name).contains(QStringLiteral("\"Paused\"")));
    const QString metadata = dbusSend({ "--dest=" + name, kPath, "org.freedesktop.DBus.Properties.Get",
        "string:org.mpris.MediaPlayer2.Player", "string:Metadata" });
    EXPECT_TRUE(metadata.contains(QStringLiteral("xesam:title"))) << metadata.toStdString();
    EXPECT_TRUE(metadata.contains(QStringLiteral("Clip")));

    dbusSend({ "--dest=" + name, kPath, "org.mpris.MediaPlayer2.Player.PlayPause" });
    EXPECT_TRUE(waitUntil([&] { return controller->isPlaying(); }, 3000));
    EXPECT_TRUE(waitUntil([&] { return playbackStatusOf(name).contains(QStringLiteral("\"Playing\"")); }, 3000));
    // Play while playing changes nothing; Pause pauses.
    controller->goToTimeInCurrentMovie(0, QString());
    dbusSend({ "--dest=" + name, kPath, "org.mpris.MediaPlayer2.Player.Play" });
    EXPECT_TRUE(controller->isPlaying());
    dbusSend({ "--dest=" + name, kPath, "org.mpris.MediaPlayer2.Player.Pause" });
    EXPECT_TRUE(waitUntil([&] { return !controller->isPlaying(); }, 3000));

    // Without a current movie the name goes.
    controller->chooseNoMovie();
    controller->updatePlayPauseControls();
    EXPECT_FALSE(controller->isSystemEventTapRegistered());
    EXPECT_TRUE(waitUntil([&] { return !nameIsOnTheBus(name); }, 3000));
}

TEST_F(ZRMediaKeysTest, IgnoreMediaKeysRemovesTheTap)
{
    chooseClip();
    ASSERT_TRUE(controller->isSystemEventTapRegistered());
    appDefaults().setBool(true, QStringLiteral("Ignore Media Keys"));
    controller->updatePlayPauseControls();
    EXPECT_FALSE(controller->isSystemEventTapRegistered());
    EXPECT_FALSE(holdsAPlayerName());
}

TEST_F(ZRMediaKeysTest, NestedDisableRequestsNeedAsManyEnables)
{
    chooseClip();
    ZRMediaKeyTap* tap = controller->systemEventTap();
    ASSERT_TRUE(tap);
    controller->setSystemEventTapEnabled(false);
    controller->setSystemEventTapEnabled(false);
    controller->setSystemEventTapEnabled(true);
    EXPECT_FALSE(controller->isSystemEventTapEnabled());
    EXPECT_FALSE(tap->isEnabled());
    // Re-enabling after the system's own disable honours the count.
    controller->enableSystemEventTapWithoutChangingDisabledLevel();
    EXPECT_FALSE(tap->isEnabled());
    // A disabled tap reports nothing.
    tap->handleMediaKey(ZRMediaKeyTap::ZRPlayKey, false);
    waitUntil([] { return false; }, 200);
    EXPECT_FALSE(controller->isPlaying());
    controller->setSystemEventTapEnabled(true);
    EXPECT_TRUE(controller->isSystemEventTapEnabled());
    EXPECT_TRUE(tap->isEnabled());
    // A tap made while a request is outstanding starts disabled.
    controller->setSystemEventTapEnabled(false);
    controller->setSystemEventTapRegistered(false);
    controller->setSystemEventTapRegistered(true);
    ASSERT_TRUE(controller->systemEventTap());
    EXPECT_FALSE(controller->systemEventTap()->isEnabled());
    controller->setSystemEventTapEnabled(true);
    EXPECT_TRUE(controller->systemEventTap()->isEnabled());
}

TEST_F(ZRMediaKeysTest, MediaKeysReachingAWindow)
{
    chooseClip();
    ASSERT_TRUE(controller->isSystemEventTapRegistered());
    auto send = [&](int code, bool autoRepeat) {
        QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier, QString(), autoRepeat);
        QCoreApplication::sendEvent(window->windowHandle(), &event);
    };
    // A repeated play key does nothing; the first press plays.
    send(Qt::Key_MediaTogglePlayPause, true);
    waitUntil([] { return false; }, 200);
    EXPECT_FALSE(controller->isPlaying());
    send(Qt::Key_MediaPlay, false);
    EXPECT_TRUE(waitUntil([&] { return controller->isPlaying(); }, 3000));
    controller->pause();
    // Fast forward winds by the step interval, held keys too.
    std::shared_ptr<ZRMovie> movie = controller->currentMovie();
    ASSERT_TRUE(movie);
    const qint64 before = movie->currentTime().timeValue;
    send(Qt::Key_MediaNext, false);
    EXPECT_TRUE(waitUntil([&] { return movie->currentTime().timeValue > before; }, 3000));
    const qint64 wound = movie->currentTime().timeValue;
    send(Qt::Key_AudioRewind, true);
    EXPECT_TRUE(waitUntil([&] { return movie->currentTime().timeValue < wound; }, 3000));
}

} // namespace
