// The info editor without its interface file.

#include "app/ZRAppTestFixture.h"

#include "foundation/gui/ZRMenuItemExtensions.h"
#include "support/ZRLogCapture.h"

#include <QAction>

#include <gtest/gtest.h>

// Takes the builder of the "Meta" interface out of the registry, then asks for the info of one
// real movie and expects a logged load failure and no window.
TEST(ZRInfoEditorMissingTest, WithoutMetaNothingOpens)
{
    ZRTestEnvironment::resetUserDefaults();
    ZRMainController& controller = controllerWithMainWindow();
    const auto folder = ZRTestEnvironment::makeTemporaryFolder();
    // Stops the test if there was no builder to remove.
    ASSERT_TRUE(ZRInterfaceFile::unregisterBuilder(QStringLiteral("Meta")));
    QAction item;
    setRepresentedObject(&item, ZRDictionary { { "Movies", ZRArray { makeMovie(folder->path(), QStringLiteral("Alpha")) } } });
    ZRLogCapture log;
    controller.showMovieInfo(&item);
    EXPECT_TRUE(log.lines.contains(QStringLiteral("cannot load <Meta.nib>")));
    EXPECT_FALSE(controller.infoWindow());
}
