/*
 * Exercises the defaults store against real property list files below the test home folder: values
 * set, values registered as fallbacks, the saved file, and a one-time import from another domain.
 * The tests share one standard instance, so each starts from a reset. A second instance made on
 * the same domain shows what truly reached the file, since it knows nothing of the values
 * registered with the first.
 */
#include "platform/values/ZRPropertyList.h"
#include "platform/values/ZRUserDefaults.h"
#include "support/ZRTestEnvironment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

namespace {

const QString kDomain = QStringLiteral("com.orbitfold.Movra");
const QString kEarlierDomain = QStringLiteral("com.orbitfold.Tessaly");

class ZRUserDefaultsTest : public ::testing::Test {
protected:
    // The earlier domain's file is removed apart from the reset, because a file left by one import
    // test would otherwise feed the import of the next.
    void SetUp() override
    {
        ZRTestEnvironment::resetUserDefaults();
        QFile::remove(ZRUserDefaults::pathForDomain(kEarlierDomain));
    }
    ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }
};

TEST_F(ZRUserDefaultsTest, KeepsTheDomainAsABinaryPropertyListInTheConfigFolder)
{
    EXPECT_EQ(defaults().domainName(), kDomain);
    const QString path = ZRUserDefaults::pathForDomain(kDomain);
    EXPECT_EQ(path, ZRTestEnvironment::homePath() + "/.config/com.orbitfold.Movra.plist");

    defaults().setBool(true, "Single Window Mode");
    defaults().setInteger(5, "Window Vanish Interval");
    defaults().setObject(ZRArray{ZRValue("/media/Movies")}, "Secondary Library Paths");
    // Writes at once, so the file can be read below without running the event loop.
    ASSERT_TRUE(defaults().synchronize());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(8) == "bplist00");

    ZRUserDefaults fresh(kDomain);
    EXPECT_TRUE(fresh.boolForKey("Single Window Mode"));
    EXPECT_EQ(fresh.integerForKey("Window Vanish Interval"), 5);
    EXPECT_EQ(fresh.stringArrayForKey("Secondary Library Paths"), QStringList{"/media/Movies"});
}

TEST_F(ZRUserDefaultsTest, RegisteredValuesAnswerUntilAValueIsSet)
{
    defaults().registerDefaults(ZRDictionary{{"Hover Cover Headers", true}, {"Continue: Mode", 0}});
    EXPECT_TRUE(defaults().boolForKey("Hover Cover Headers"));
    defaults().setBool(false, "Hover Cover Headers");
    EXPECT_FALSE(defaults().boolForKey("Hover Cover Headers"));
    // Removing the set value uncovers the registered one again: false while set, true afterwards.
    defaults().removeObjectForKey("Hover Cover Headers");
    EXPECT_TRUE(defaults().boolForKey("Hover Cover Headers"));
    // Nothing is stored under the key any more, so the fresh instance, without registrations of
    // its own, falls back to false.
    defaults().synchronize();
    ZRUserDefaults fresh(kDomain);
    EXPECT_FALSE(fresh.boolForKey("Hover Cover Headers")) << "registered values are never saved";
}

TEST_F(ZRUserDefaultsTest, RecordsGoInAndComeOutAsCopies)
{
    ZRDictionary names{{"Actor", "Cast"}};
    defaults().setObject(names, "Auto-Tag Keywords");
    // Changes the caller's record after it was stored; the count of 1 below shows that the store
    // kept its own.
    names.setObject("Someone", "Director");
    ZRDictionary read = defaults().dictionaryForKey("Auto-Tag Keywords");
    EXPECT_EQ(read.count(), 1);
    // The record handed out is a copy too: a second key added to it leaves the stored count at 1.
    read.setObject("Genre", "Genre");
    EXPECT_EQ(defaults().dictionaryForKey("Auto-Tag Keywords").count(), 1);
}

TEST_F(ZRUserDefaultsTest, TryAndRemoveWritesFollowTheRecordRules)
{
    defaults().setObject("kept", "Name");
    // A nil value is ignored by tryToSetObject, but removes the key through setOrRemoveObject and
    // archiveObject.
    defaults().tryToSetObject(ZRValue(), "Name");
    EXPECT_EQ(defaults().stringForKey("Name"), "kept");
    defaults().setOrRemoveObject(ZRValue(), "Name");
    EXPECT_FALSE(defaults().hasPersistentValueForKey("Name"));
    defaults().archiveObject(ZRValue("text"), "Archived");
    EXPECT_EQ(defaults().unarchivedObjectForKey("Archived"), ZRValue("text"));
    defaults().archiveObject(ZRValue(), "Archived");
    EXPECT_FALSE(defaults().hasPersistentValueForKey("Archived"));
}

TEST_F(ZRUserDefaultsTest, ImportsTheEarlierProductsDefaultsOnce)
{
    // Three keys for three cases: Library Path is unknown here and is taken over, Single Window
    // Mode is set here and stays false, Swap Dock Counters is just registered as true and gives
    // way to the imported false.
    ASSERT_TRUE(ZRPropertyList::writeFile(
        ZRDictionary{{"Library Path", "~/Movies/Tessaly"}, {"Single Window Mode", true}, {"Swap Dock Counters", false}},
        ZRUserDefaults::pathForDomain(kEarlierDomain)));
    defaults().setBool(false, "Single Window Mode"); // the user set this here already
    defaults().registerDefaults(ZRDictionary{{"Swap Dock Counters", true}});

    EXPECT_TRUE(defaults().importUserDefaultsFromDomain(kEarlierDomain));
    EXPECT_EQ(defaults().stringForKey("Library Path"), "~/Movies/Tessaly");
    EXPECT_FALSE(defaults().boolForKey("Single Window Mode")) << "a value set here is never overwritten";
    EXPECT_FALSE(defaults().boolForKey("Swap Dock Counters")) << "a merely registered value is taken over";
    EXPECT_TRUE(defaults().boolForKey("Imported User Defaults: com.orbitfold.Tessaly"));

    // With the key gone, a second import would bring the path back if the first had not left its
    // mark.
    defaults().removeObjectForKey("Library Path");
    EXPECT_FALSE(defaults().importUserDefaultsFromDomain(kEarlierDomain));
    EXPECT_FALSE(defaults().hasPersistentValueForKey("Library Path")) << "the import happens once";
}

TEST_F(ZRUserDefaultsTest, AnImportOfNothingStillCountsAsDone)
{
    // The domain has no file yet, so nothing is imported, but it is marked as done and the file
    // written next comes too late.
    EXPECT_FALSE(defaults().importUserDefaultsFromDomain(kEarlierDomain));
    ASSERT_TRUE(ZRPropertyList::writeFile(ZRDictionary{{"Library Path", "~/x"}}, ZRUserDefaults::pathForDomain(kEarlierDomain)));
    EXPECT_FALSE(defaults().importUserDefaultsFromDomain(kEarlierDomain));
    EXPECT_FALSE(defaults().hasPersistentValueForKey("Library Path"));
}

TEST_F(ZRUserDefaultsTest, OtherDomainsAreReadOnlyByName)
{
    EXPECT_TRUE(ZRUserDefaults::persistentDomainForName("com.example.none").isNil());
    ASSERT_TRUE(ZRPropertyList::writeFile(ZRDictionary{{"Asynchronous Movie Loading Timeout", 12.5}},
        ZRUserDefaults::pathForDomain("com.example.app")));
    const ZRDictionary other = ZRUserDefaults::persistentDomainForName("com.example.app");
    EXPECT_DOUBLE_EQ(other.doubleForKey("Asynchronous Movie Loading Timeout"), 12.5);
}

TEST_F(ZRUserDefaultsTest, SavesSoonAfterAChangeOnTheEventLoop)
{
    const QString path = ZRUserDefaults::pathForDomain(kDomain);
    ASSERT_FALSE(QFile::exists(path));
    // Neither change is followed by synchronize(). The file is read as soon as it exists, so the
    // first save has to hold both.
    defaults().setObject("soon", "Saved Soon");
    defaults().setObject("also", "Saved Too");
    // Ten seconds is the limit, not the wait: the loop ends once the file exists, and it must
    // process events because the save runs from the event loop.
    QDeadlineTimer deadline(10000);
    while (!QFile::exists(path) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(QFile::exists(path));
    const ZRDictionary saved = ZRDictionary::deeplyMutableDictionaryWithContentsOfFile(path);
    EXPECT_EQ(saved.stringForKey("Saved Soon"), "soon");
    EXPECT_EQ(saved.stringForKey("Saved Too"), "also");
}

} // namespace
