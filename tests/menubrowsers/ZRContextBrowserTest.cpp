// The context browser ("Other Contexts") with the real controller: the other places
// of a movie under the groups that lead there, with positions, without the place
// that was clicked.

#include "app/ZRAppTestFixture.h"
#include "menubrowsers/ZRMenuLines.h"

#include "app/menus/browsers/ZRBrowserMenuItems.h"

#include "foundation/ZRStringExtensions.h"
#include "platform/values/ZRUserDefaults.h"
#include "support/ZRLibraryTreeFixture.h"
#include "support/ZRTestEnvironment.h"

#include <gtest/gtest.h>

namespace {
ZRUserDefaults& defaults() { return appDefaults(); }

// The controller comes from outside the fixture, so TearDown() has to take the test's library away
// from it again. Settings are reset in SetUp() alone; what a test writes lasts beyond its end.
class ZRContextBrowserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZRTestEnvironment::resetUserDefaults();
        controller = &controllerWithMainWindow();
        tree.install();
    }
    void TearDown() override { controller->setLibrary(ZRArray()); }

    // Emits by hand the signal Qt sends before a menu shows, so the lines can be read without
    // anything on screen. Each call replaces the menu, and the actions of the earlier one are
    // destroyed with it.
    QStringList otherContexts(const ZRValue& clicked)
    {
        menu = std::make_unique<QMenu>();
        ZRBrowserMenuItems::fillFromDescription(menu.get(), ZRDictionary { { "_ContextBrowserMenuDelegate_", clicked } });
        Q_EMIT menu->aboutToShow();
        return menuLines(menu.get());
    }
    // The proxy of the original in the container.
    ZRValue proxyIn(ZRLibraryContainer container, const std::shared_ptr<ZRTestMovie>& original)
    {
        // Looks at direct children only and compares the movie behind each proxy by identity, so
        // an equal name is not enough. Without a match the result is an empty value.
        for (const ZRValue& child : container.rawChildren()) {
            auto item = ZRLibraryItemFromValue(child);
            if (item && item->isProxy() && ZRLibraryItemIdentity(item->unproxiedSelf()) == original.get())
                return child;
        }
        return {};
    }

    ZRMainController* controller = nullptr;
    ZRLibraryTreeFixture tree;
    std::unique_ptr<QMenu> menu;
};
} // namespace

// The number pair is the movie's place in its group: in Drama, Delta reads 1/2 and Beta 2/2. Beta
// clicked in the static playlist leaves that playlist out, while Comedy, Drama and the smart
// playlist remain.
TEST_F(ZRContextBrowserTest, ListsTheOtherPlacesUnderTheGroupsLeadingThere)
{
    const QString arrow = spacedRightTriangleArrowString();
    const ZRValue favouritesBeta = proxyIn(tree.staticPlaylist, tree.beta);
    const struct {
        const char* label;
        ZRValue clicked;
        bool suppressIndexes;
        int sourceListMode;
        QStringList lines;
    } cases[] = {
        { "a playlist's proxy: its original's groups and the smart playlist with its subgroup", favouritesBeta, false, 0,
            { "Library (off)", "All Media (off)", ".Comedy| (2/2)", ".Comedy" + arrow + "Beta (alt)", ".Drama| (2/2)",
                ".Drama" + arrow + "Beta (alt)", "-", "Playlists (off)", "Unwatched| (1/2)",
                "Unwatched" + arrow + "Beta (alt)", ".B| (1/1)", ".B" + arrow + "Beta (alt)" } },
        { "positions suppressed; the original offered in the outline's movie mode", favouritesBeta, true, 1,
            { "Library (off)", "All Media (off)", ".Comedy", ".Comedy" + arrow + "Beta (alt)", ".Drama",
                ".Drama" + arrow + "Beta (alt)", "-", "Playlists (off)", "Unwatched", "Unwatched" + arrow + "Beta (alt)",
                ".B", ".B" + arrow + "Beta (alt)", "-", "Show Original in Library" } },
        { "a subgroup of a group: each level indented once more; the clicked place left out",
            proxyIn(tree.smartPlaylist, tree.gamma), false, 0,
            { "Library (off)", "All Media (off)", ".Comedy (off)", "..Shorts| (1/2)", "..Shorts" + arrow + "Gamma (alt)" } },
        { "a movie nowhere else", proxyIn(tree.staticPlaylist, tree.delta), false, 0,
            { "Library (off)", "All Media (off)", ".Drama| (1/2)", ".Drama" + arrow + "Delta (alt)" } },
    };
    // The settings persist from case to case, so each case writes both, and does so before its
    // menu is built.
    for (const auto& c : cases) {
        defaults().setBool(c.suppressIndexes, QStringLiteral("Suppress Context Match Indexes"));
        defaults().setInteger(c.sourceListMode, QStringLiteral("Source List Display Mode"));
        EXPECT_EQ(otherContexts(c.clicked), c.lines) << c.label;
    }
}

TEST_F(ZRContextBrowserTest, NoOtherPlaceReadsNoMatches)
{
    auto lonely = std::make_shared<ZRTestMovie>(QStringLiteral("Lonely"), 0);
    // This group is the movie's one place and the movie itself is clicked, so leaving out the
    // clicked place leaves nothing. It goes straight into the raw list, hence the invalidation by
    // hand.
    tree.emptyGroup.rawChildren().addObject(ZRValue(lonely));
    tree.invalidate();
    controller->clearLibraryMenuForUpdate(false); // as every refresh does
    EXPECT_EQ(otherContexts(ZRValue(lonely)), QStringList { "No Matches (off)" });
    // A menu never makes the storages it looks for.
    controller->setLibrary(ZRArray::create());
    EXPECT_EQ(otherContexts(ZRValue(lonely)), QStringList { "No Matches (off)" });
    EXPECT_EQ(controller->library().count(), 0);
}

TEST_F(ZRContextBrowserTest, ItemsShowThePlaceOrPlayTheMovie)
{
    otherContexts(proxyIn(tree.staticPlaylist, tree.delta));
    const QList<QAction*> items = menu->actions();
    QAction* drama = nullptr;
    for (QAction* item : items) {
        // The alternate's title goes on with the arrow and "Delta", so the bare title matches the
        // place itself and not its alternate.
        if (plainTitle(item) == QLatin1String("Drama"))
            drama = item;
    }
    ASSERT_NE(drama, nullptr);
    // The place carries the movie as it stands there; its alternate the same.
    EXPECT_TRUE(representedObject(drama).isIdenticalTo(ZRValue(tree.delta)));
    // An alternate directly follows the item it belongs to, as in the lines expected above.
    QAction* alternate = items.at(items.indexOf(drama) + 1);
    EXPECT_TRUE(representedObject(alternate).isIdenticalTo(ZRValue(tree.delta)));
    EXPECT_TRUE(representedObject(items.first()).isIdenticalTo(ZRValue(tree.libraryStorage.record())));
    // Showing the place selects its group in the outline.
    controller->reloadLibraryList();
    drama->trigger();
    // The item carries Delta, yet the selection has to be the Drama group that holds it. Nil and a
    // wrong count are ruled out before firstObject() is read.
    const ZRArray selected = controller->selectedLibraryItems();
    ASSERT_FALSE(selected.isNil());
    ASSERT_EQ(selected.count(), 1);
    EXPECT_TRUE(selected.firstObject().isIdenticalTo(ZRValue(tree.drama.record())));
}
