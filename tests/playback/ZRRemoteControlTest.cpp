// The infrared remote as key events: held and short presses, the repeating
// buttons' timing, and what the buttons do to the player.

#include "playback/ZRPlayerFixture.h"

#include "platform/ZRRemoteControl.h"
#include "playback/ZRMovie.h"
#include "playback/presentation/ZRRemoteInterfaceWindow.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QSlider>
#include <QWindow>

#include "library/items/ZRLibraryContainer.h"
#include "support/ZRScreenshot.h"

#include <gtest/gtest.h>

namespace {

// Fixture that plays the infrared remote by sending key events to the player window. Presses are
// timed in real milliseconds, because the remote tells short from held by how long the key stays
// down: 100 ms counts as short and 700 ms as held.
class ZRRemoteControlTest : public ZRPlayerFixture {
protected:
    void SetUp() override
    {
        setUpPlayer({ QStringLiteral("First"), QStringLiteral("Second") });
        // A short press on Right then winds by one second, the distance the winding test measures.
        appDefaults().setInteger(1, QStringLiteral("Step Interval"));
        // The remote control has to exist before the controller can start listening to it.
        controller->createRemoteControl();
        controller->startListeningToRemoteControl();
        first = clips.at(0);
        second = clips.at(1);
    }
    // The interface window is reached through static functions and belongs to no fixture, so it is
    // closed here lest it stay up for the next test. Listening stops first, and the player is
    // taken down last.
    void TearDown() override
    {
        controller->stopListeningToRemoteControl();
        ZRRemoteInterfaceWindow::vanishAndClose();
        ZRPlayerFixture::TearDown();
    }
    // Goes to the QWindow, as real key events do. With autoRepeat set, the event stands for a
    // repeat made by the window system and not by a finger.
    void send(QEvent::Type type, int key, bool autoRepeat = false)
    {
        QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
        QCoreApplication::sendEvent(window->windowHandle(), &event);
    }
    // The condition is never true, so the key stays down for the whole time given before the
    // release is sent.
    void hold(int key, int milliseconds)
    {
        send(QEvent::KeyPress, key);
        waitUntil([] { return false; }, milliseconds);
        send(QEvent::KeyRelease, key);
    }
    // Listening follows activation, which choosing a movie may move about here.
    void chooseFirst()
    {
        chooseClip(0, false);
        controller->startListeningToRemoteControl();
    }

    std::shared_ptr<ZRMovieRepresentationOriginal> first, second;
};

// The mapping is static and needs no player. A key the remote does not have, such as Space, gives
// 0, which stands for no button.
TEST(ZRRemoteControlButtons, KeysOfTheIRDriver)
{
    const struct {
        int key, button;
    } cases[] = {
        { Qt::Key_VolumeUp, ZRRemoteControl::ZRPlus },
        { Qt::Key_VolumeDown, ZRRemoteControl::ZRMinus },
        { Qt::Key_MenuKB, ZRRemoteControl::ZRMenu },
        { Qt::Key_MediaPlay, ZRRemoteControl::ZRPlay },
        { Qt::Key_Forward, ZRRemoteControl::ZRRight },
        { Qt::Key_Back, ZRRemoteControl::ZRLeft },
        { Qt::Key_Space, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZRRemoteControl::buttonForKey(c.key), c.button) << c.key;
}

TEST_F(ZRRemoteControlTest, HeldAndShortPressesAndWindowSystemRepeats)
{
    QList<QPair<int, bool>> reported;
    // Declared after the list, so it is destroyed before it. That ends the connection while the
    // list captured by reference still exists.
    QObject context;
    QObject::connect(controller->remoteControl(), &ZRRemoteControl::buttonChanged, &context,
        [&](int identifier, bool down) { reported.append({ identifier, down }); });
    // A short Menu press reports press and release when let go.
    send(QEvent::KeyPress, Qt::Key_MenuKB);
    // Nothing is reported yet, since the press may still turn into a held one.
    EXPECT_TRUE(reported.isEmpty());
    // Window systems send repeats as extra presses and releases while the key is still down.
    // Neither may report anything or end the press; only the real release below does.
    send(QEvent::KeyPress, Qt::Key_MenuKB, true);
    send(QEvent::KeyRelease, Qt::Key_MenuKB, true);
    EXPECT_TRUE(reported.isEmpty());
    send(QEvent::KeyRelease, Qt::Key_MenuKB);
    // 8 is the Menu button's identifier; the pair arrives in one go on release.
    EXPECT_EQ(reported, (QList<QPair<int, bool>> { { 8, true }, { 8, false } }));
    reported.clear();
    // Held for longer than half a second: the held identifier only.
    hold(Qt::Key_Back, 700);
    // A held Left has an identifier of its own, 4096, reported once as down. Letting go adds
    // neither an up for it nor the short press.
    EXPECT_EQ(reported, (QList<QPair<int, bool>> { { 4096, true } }));
    reported.clear();
    // Plus as it happens.
    send(QEvent::KeyPress, Qt::Key_VolumeUp);
    // Plus is reported on the press itself, without waiting to see whether it is held, and its
    // release is reported separately.
    EXPECT_EQ(reported, (QList<QPair<int, bool>> { { 2, true } }));
    send(QEvent::KeyRelease, Qt::Key_VolumeUp);
    EXPECT_EQ(reported.last(), (QPair<int, bool> { 2, false }));
}

// Each change of the volume slider is stamped with the time since the press. One step comes at
// once, the next after about 400 ms, then one about every 100 ms, so a hold of 1000 ms gives steps
// near 0, 400, 500 and so on up to 1000, eight at most. The bounds of 5 and 9 allow for a loaded
// machine.
TEST_F(ZRRemoteControlTest, MinusHeldStepsAtOnceThenAfterTheDelayThenQuickly)
{
    QSlider* slider = controller->volumeSlider();
    ASSERT_TRUE(slider);
    QElapsedTimer clock;
    QList<qint64> steps;
    QObject context;
    // valueChanged comes only when the value really changes, so the count relies on the volume
    // having room to fall for the whole hold.
    QObject::connect(slider, &QSlider::valueChanged, &context, [&] { steps.append(clock.elapsed()); });
    clock.start();
    hold(Qt::Key_VolumeDown, 1000);
    const int count = int(steps.count());
    waitUntil([] { return false; }, 400);
    // Let go: no further steps.
    EXPECT_EQ(steps.count(), count);
    // Also guards the indexed reads below, which need at least three steps.
    ASSERT_GE(steps.count(), 5);
    EXPECT_LT(steps.at(0), 100);
    EXPECT_NEAR(double(steps.at(1)), 400, 120);
    EXPECT_NEAR(double(steps.at(2) - steps.at(1)), 100, 60);
    EXPECT_LE(steps.count(), 9);
}

TEST_F(ZRRemoteControlTest, ShortRightWindsOnceAndHeldRightPlaysTheNextMovie)
{
    chooseFirst();
    std::shared_ptr<ZRMovie> movie = controller->currentMovie();
    ASSERT_TRUE(movie);
    // Short enough to be a press, so it winds once by the step interval: one second, or
    // timeScale() units.
    hold(Qt::Key_Forward, 100);
    EXPECT_TRUE(waitUntil([&] { return movie->currentTime().timeValue >= movie->timeScale(); }, 3000));
    // The movie is not playing, so only another winding could move it. Half a second later it must
    // still be within a tenth of a second of the first; a second step would put it near two.
    waitUntil([] { return false; }, 500);
    EXPECT_NEAR(double(movie->currentTime().timeValue), double(movie->timeScale()), movie->timeScale() * 0.1);

    hold(Qt::Key_Forward, 700);
    // The second clip follows the first in the group, so it is the next movie.
    EXPECT_TRUE(waitUntil([&] { return controller->currentMovieRepresentation().isIdenticalTo(ZRValue(second)); }, 3000));
}

TEST_F(ZRRemoteControlTest, MenuHeldClosesTheMovie)
{
    chooseFirst();
    hold(Qt::Key_MenuKB, 700);
    EXPECT_TRUE(controller->currentMovieRepresentation().isNil());
}

// The press is never released here, as happens when the user switches away with the button down.
// Resigning must stop the repeating by itself.
TEST_F(ZRRemoteControlTest, DeactivationEndsAHeldRepeatingButton)
{
    QSlider* slider = controller->volumeSlider();
    ASSERT_TRUE(slider);
    send(QEvent::KeyPress, Qt::Key_VolumeDown);
    // The release goes to another application.
    controller->applicationDidResignActive();
    // Read after resigning, since the press has already lowered the volume once.
    const int value = slider->value();
    // Longer than the 400 ms before the second step, so a repeat still running would show as a
    // changed value.
    waitUntil([] { return false; }, 700);
    EXPECT_EQ(slider->value(), value);
}

TEST(ZRRemoteInterfaceGeometry, SizesFollowTheLineHeightAndTheScreen)
{
    // This test has no fixture to do it, and settings left by another test must not affect the
    // sizes.
    ZRTestEnvironment::resetUserDefaults();
    const ZRRemoteInterfaceWindow::ZRMetrics metrics = ZRRemoteInterfaceWindow::metricsForLineHeight(76);
    EXPECT_EQ(metrics.lineHeight, 76);
    EXPECT_EQ(metrics.sideMargin, 30);
    EXPECT_EQ(metrics.gap, 20);
    EXPECT_EQ(metrics.topInset, 5);
    EXPECT_EQ(metrics.cornerRadius, 20);
    EXPECT_EQ(metrics.fontSize, 50);
    // The height asked for is not always the height used: 77 comes back as 76.
    EXPECT_EQ(ZRRemoteInterfaceWindow::metricsForLineHeight(77).lineHeight, 76);

    ZRArray items = ZRArray::create();
    for (int i = 0; i < 20; ++i)
        items.addObject(makeGroup(QStringLiteral("G%1").arg(i), ZRArray::create()));
    const QRect screen(0, 0, 1440, 900);
    // Each call that is given this pointer overwrites the count; the last call passes nullptr
    // because only the width matters there.
    int lines = 0;
    // 800 points high: four pairs of 76-point lines and the gaps fit (688 points).
    const QRect frame = ZRRemoteInterfaceWindow::frameForScreenFrame(screen, items, QStringLiteral("Clips"), &lines);
    // Lines come in pairs and 80 points are added whatever their number: 8 * 76 + 80 = 688. A
    // ninth line would still fit with 764, but a full fifth pair needs 840, more than the 800
    // available.
    EXPECT_EQ(lines, 8);
    EXPECT_EQ(frame.height(), 688);
    EXPECT_EQ(frame.center().y(), screen.center().y());
    EXPECT_EQ(frame.center().x(), screen.center().x());
    // No items: the title and "Empty".
    EXPECT_EQ(ZRRemoteInterfaceWindow::frameForScreenFrame(screen, ZRArray(), QString(), &lines).height(), 2 * 76 + 80);
    // The smallest size: two lines and the same 80 points, 2 * 76 + 80 = 232.
    EXPECT_EQ(lines, 2);
    // A title wider than the screen: as wide as the area inside it.
    EXPECT_EQ(ZRRemoteInterfaceWindow::frameForScreenFrame(screen, items, QString(200, QLatin1Char('W')), nullptr).width(),
        1440 - 100);
}

// The interface over a library: the clips' group beside a subgroup, a missing movie
// and an online container, in the Library storage, with the Downloads storage.
class ZRRemoteInterfaceTest : public ZRPlayerFixture {
protected:
    void SetUp() override
    {
        setUpPlayer({ QStringLiteral("First"), QStringLiteral("Second") });
        // The tests check visibility and rows straight after a button press, so no animation may
        // delay them.
        appDefaults().setBool(true, QStringLiteral("Do Not Animate Remote Control Interface"));
        appDefaults().setBool(true, QStringLiteral("Disable Presentation Fading"));
        // The array shares its contents with the group, so the objects added below become the
        // group's own children. The tests rely on this when they find the subgroup among its rows.
        ZRArray children = ZRLibraryContainer::childrenOfRecord(group);
        // No file is made at this path, which is what makes the movie a missing one.
        missing = ZRMovieRepresentationOriginal::movieRepresentationWithPath(folder->path() + QStringLiteral("/Gone.mov"));
        missing->setUniqueLibraryID(QStringLiteral("M-Gone"));
        children.addObject(ZRValue(missing));
        subgroup = makeGroup(QStringLiteral("Sub"), ZRArray::create());
        children.addObject(subgroup);
        online = makeGroup(QStringLiteral("Web"), ZRArray::create());
        // The value under "Online" is what sets this group apart from the subgroup, which is
        // otherwise built the same way.
        online.setObject(QStringLiteral("YouTube"), QStringLiteral("Online"));
        children.addObject(online);
        storage = makeStorage(QStringLiteral("Library"), ZRArray { group });
        controller->setLibrary(ZRArray { storage });
        downloads = controller->downloadStorage();
        // Run last, once the group has its new children and the storage is in the library.
        controller->updateLibraryAndInvalidateDependencies(true, false, false);
    }
    void TearDown() override
    {
        ZRRemoteInterfaceWindow::vanishAndClose();
        ZRPlayerFixture::TearDown();
    }
    // Asked for anew each time and not kept, since a button press can close the window.
    ZRRemoteInterfaceWindow* overlay() { return ZRRemoteInterfaceWindow::remoteInterfaceWindow(); }
    // Compares by identity, so an equal but different object does not count as shown.
    bool displays(const ZRValue& item)
    {
        for (const ZRValue& shown : overlay()->displayedItems())
            if (shown.isIdenticalTo(item))
                return true;
        return false;
    }
    // Gives the controller a button's down and up directly, past the key events and the timing of
    // held presses.
    void press(int button)
    {
        controller->remoteButton(button, true);
        controller->remoteButton(button, false);
    }

    std::shared_ptr<ZRMovieRepresentationOriginal> missing;
    ZRDictionary subgroup, online, storage, downloads;
};

TEST_F(ZRRemoteInterfaceTest, ShowsTheCurrentMoviesNeighboursAndWalksUpAndDown)
{
    const qsizetype storages = controller->library().count();
    // With the second clip current, the interface should open on that clip's group with the clip
    // selected, not at the top level.
    chooseClip(1, false);
    press(ZRRemoteControl::ZRMenu);
    ASSERT_TRUE(ZRRemoteInterfaceWindow::isVisible());
    EXPECT_TRUE(overlay()->displayedItemsParent().isIdenticalTo(ZRValue(group)));
    EXPECT_EQ(overlay()->parentTitle(), QStringLiteral("Clips"));
    EXPECT_TRUE(overlay()->selectedItem().isIdenticalTo(ZRValue(clips.at(1))));
    // Missing movies and online containers never show.
    EXPECT_TRUE(displays(ZRValue(clips.at(0))));
    EXPECT_TRUE(displays(subgroup));
    EXPECT_FALSE(displays(ZRValue(missing)));
    EXPECT_FALSE(displays(online));
    ZRSaveScreenshot(QStringLiteral("remote-interface"), 300);

    // Down into the subgroup (empty) and up again, selecting it.
    while (!overlay()->selectedItem().isIdenticalTo(subgroup))
        ASSERT_TRUE(overlay()->step(1));
    EXPECT_FALSE(overlay()->step(1)) << "the last row stays selected";
    press(ZRRemoteControl::ZRRight);
    EXPECT_TRUE(overlay()->displayedItemsParent().isIdenticalTo(subgroup));
    EXPECT_TRUE(overlay()->displayedItems().isEmpty());
    // An empty list has no row to move to, so the step fails and changes nothing.
    EXPECT_FALSE(overlay()->step(1));
    press(ZRRemoteControl::ZRMenu);
    EXPECT_TRUE(overlay()->displayedItemsParent().isIdenticalTo(ZRValue(group)));
    // Going up selects the container just left, so that Right would lead straight back into it.
    EXPECT_TRUE(overlay()->selectedItem().isIdenticalTo(subgroup));

    // Up through the group's ancestors (the Library storage keeps its movies in a
    // section) to the top level, where Downloads never shows; Menu there closes.
    const ZRArray ancestors = controller->ancestorsOfLibraryItem(ZRValue(group));
    ASSERT_FALSE(ancestors.isEmpty());
    ZRValue previous = ZRValue(group);
    // The ancestors run from the nearest outwards: each Menu press must show the next one as
    // parent and select the level just left. The loop ends with the storage on display.
    for (const ZRValue& ancestor : ancestors) {
        press(ZRRemoteControl::ZRMenu);
        EXPECT_TRUE(overlay()->displayedItemsParent().isIdenticalTo(ancestor));
        EXPECT_TRUE(overlay()->selectedItem().isIdenticalTo(previous));
        previous = ancestor;
    }
    EXPECT_TRUE(previous.isIdenticalTo(storage));
    press(ZRRemoteControl::ZRMenu);
    // A nil parent marks the top level, which has no container of its own.
    EXPECT_TRUE(overlay()->displayedItemsParent().isNil());
    EXPECT_EQ(overlay()->parentTitle(), QStringLiteral("Movra Library"));
    EXPECT_TRUE(overlay()->selectedItem().isIdenticalTo(storage));
    EXPECT_FALSE(displays(downloads));
    EXPECT_EQ(controller->library().count(), storages) << "listing the top level makes no storage";
    EXPECT_TRUE(ZRRemoteInterfaceWindow::isVisible());
    press(ZRRemoteControl::ZRMenu);
    EXPECT_FALSE(ZRRemoteInterfaceWindow::isVisible());
}

TEST_F(ZRRemoteInterfaceTest, InvertingReversesTheSteps)
{
    overlay()->setDisplayedItems(ZRArray { ZRValue(clips.at(0)), ZRValue(clips.at(1)) }, group, ZRValue(clips.at(1)));
    EXPECT_EQ(overlay()->currentIndex(), 1);
    // Set while the rows are already on display: the direction is looked up at each step, so
    // step(1) now goes from row 1 to row 0.
    appDefaults().setBool(true, QStringLiteral("Invert Remote Control Interface"));
    EXPECT_TRUE(overlay()->step(1));
    EXPECT_EQ(overlay()->currentIndex(), 0);
    // A previous item no longer among the rows selects the first.
    overlay()->setDisplayedItems(ZRArray { ZRValue(clips.at(1)) }, group, ZRValue(missing));
    EXPECT_EQ(overlay()->currentIndex(), 0);
}

TEST_F(ZRRemoteInterfaceTest, EnterChoosesPresentsAndPlaysUnlessPresentationIsOff)
{
    // The setting is written in both passes, so neither depends on a default: the first expects a
    // presentation, the second playback in the window.
    for (const bool noPresentation : { false, true }) {
        appDefaults().setBool(noPresentation, QStringLiteral("Remote Does Not Trigger Presentation"));
        controller->showRemoteInterface();
        ASSERT_TRUE(overlay()->displayedItemsParent().isNil());
        // Down to the clips (through the storage and its section) and onto the second.
        while (!overlay()->displayedItemsParent().isIdenticalTo(ZRValue(group)))
            ASSERT_TRUE(controller->remoteInterfaceEnter());
        ASSERT_TRUE(overlay()->step(1));
        ASSERT_TRUE(overlay()->selectedItem().isIdenticalTo(ZRValue(clips.at(1))));
        // Enter on a movie, unlike on a container, closes the interface and chooses and plays the
        // movie.
        EXPECT_TRUE(controller->remoteInterfaceEnter());
        EXPECT_FALSE(ZRRemoteInterfaceWindow::isVisible());
        EXPECT_TRUE(controller->currentMovieRepresentation().isIdenticalTo(ZRValue(clips.at(1))));
        EXPECT_TRUE(waitUntil([&] { return controller->isPlaying(); }, 5000)) << noPresentation;
        EXPECT_EQ(controller->isPresenting(), !noPresentation);
        // The call is a toggle, so without this condition it would start a presentation in the
        // second pass.
        if (controller->isPresenting())
            controller->togglePresentation(nullptr);
        // The next pass expects the interface to open at the top level again, so it has to begin
        // like the first, with no movie chosen.
        controller->chooseNoMovie();
    }
}

} // namespace
