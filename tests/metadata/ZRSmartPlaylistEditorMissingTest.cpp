// The smart playlist editor without its interface file.

#include "app/ZRAppTestFixture.h"

#include "platform/gui/ZRBeep.h"
#include "support/ZRLogCapture.h"

#include <gtest/gtest.h>

// Both ways into the editor are tried without the panel's builder: running it on a playlist
// directly, and the command that first adds a new playlist.
TEST(ZRSmartPlaylistEditorMissingTest, WithoutSmartNothingOpensAndANewPlaylistGoesAgain)
{
    ZRTestEnvironment::resetUserDefaults();
    ZRMainController& controller = controllerWithMainWindow();
    controller.setLibrary(ZRArray { makeStorage(QStringLiteral("Library"), ZRArray::create()),
        makeStorage(QStringLiteral("Smart Groups"), ZRArray::create()) });
    controller.updateLibraryAndInvalidateDependencies(true, false, false);
    // Nothing below makes sense if the builder is still registered, as the editor could then open
    // and wait for a user.
    ASSERT_TRUE(ZRInterfaceFile::unregisterBuilder(QStringLiteral("Smart")));
    int beeps = 0;
    // The observer refers to the local counter, so the previous one has to be put back before this
    // function ends.
    const ZRBeepObserver previous = setBeepObserver([&beeps] { ++beeps; });
    ZRLogCapture log;

    ZRDictionary playlist = makeGroup(QStringLiteral("Picks"), ZRArray::create());
    playlist.setBool(true, QStringLiteral("Smart"));
    EXPECT_FALSE(controller.runSmartPlaylistEditor(nullptr, playlist));
    EXPECT_TRUE(log.lines.contains(QStringLiteral("cannot load <Smart.nib>")));
    EXPECT_EQ(beeps, 1);
    EXPECT_FALSE(controller.smartPlaylistPanel());

    controller.addSmartPlaylist(nullptr);
    // Zero children shows that the playlist added for editing was taken out again when the editor
    // failed to open, and the freeze level must be back at zero as well.
    EXPECT_EQ(controller.smartGroupStorage().arrayForKey(QStringLiteral("Children")).count(), 0);
    EXPECT_EQ(controller.selectionFreezeLevel(), 0);
    setBeepObserver(previous);
}
