/*
 * Checks existence queries that can be answered through a cache kept by volume, and the removal of
 * files and folder trees. The fixture feeds the mount table from a text it controls, so a
 * temporary folder passes for an external disk that can be unmounted at will. Mount source and
 * cache outlive a single test, so setup installs the source first and then clears the cache, and
 * teardown hands back an empty source.
 */
#include "foundation/ZRFileManagerExtensions.h"
#include "platform/ZRMountTable.h"
#include "support/ZRTestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

// ASSERT_TRUE returns from this helper only: a failed open marks the test as failed, but the
// caller runs on.
void makeFile(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("movie");
}

// A fake mount table in which the test's folder "Disk" is a mounted volume.
class ZRFileManagerExtensionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = ZRTestEnvironment::makeTemporaryFolder();
        disk = folder->path() + "/Disk";
        QDir().mkpath(disk);
        mountDisk(true);
        clearSimplifiedExternalVolumesCache();
    }
    void TearDown() override { ZRMountTable::setSource({}); }
    void mountDisk(bool mounted)
    {
        // The path goes in without octal escapes, so the temporary folder's path must hold no
        // blanks, which separate the fields.
        const QByteArray table = "/dev/root / ext4 rw 0 0\n"
            + (mounted ? "/dev/sdb1 " + QFile::encodeName(disk) + " vfat rw 0 0\n" : QByteArray());
        // The table is captured by value because the source is called long after this function has
        // returned.
        ZRMountTable::setSource([table] { return table; });
    }
    std::unique_ptr<QTemporaryDir> folder;
    QString disk;
};

TEST_F(ZRFileManagerExtensionsTest, SimplifiedCacheAnswersByTheVolume)
{
    const QString movie = disk + "/Movies/a.mov";
    makeFile(movie);
    EXPECT_TRUE(fileExistsAtPath(movie, true));
    QFile::remove(movie);
    EXPECT_TRUE(fileExistsAtPath(movie, true)) << "the cached answer stands";
    EXPECT_TRUE(fileExistsAtPath(disk + "/never/was.mov", true)) << "a mounted volume's paths count as existing";
    EXPECT_FALSE(fileExistsAtPath(movie, false)) << "without the cache the file is asked";

    mountDisk(false);
    EXPECT_TRUE(fileExistsAtPath(movie, true)) << "until the cache is cleared";
    clearSimplifiedExternalVolumesCache();
    EXPECT_FALSE(fileExistsAtPath(movie, true)) << "asked again after clearing";
    EXPECT_FALSE(fileExistsAtPath(QString(), true));
}

TEST_F(ZRFileManagerExtensionsTest, PathsOfUnmountedRemovableMediaAreMissing)
{
    // Only the form of the path tells that it belongs to a removable disk, as no mount table line
    // names it.
    const QString removable = "/media/movra-test-nobody/Holiday Disk/a.mov";
    EXPECT_FALSE(fileExistsAtPath(removable, true));
    EXPECT_FALSE(fileExistsAtPath("/media/movra-test-nobody/Holiday Disk/b.mov", true)) << "answered from the volume";
    EXPECT_FALSE(QFileInfo::exists("/media/movra-test-nobody")) << "nothing is made on the way";
}

TEST_F(ZRFileManagerExtensionsTest, PathsOnTheStartupVolumeAreAlwaysAskedDirectly)
{
    const QString local = ZRTestEnvironment::homePath() + "/Videos/b.mov";
    makeFile(local);
    EXPECT_TRUE(fileExistsAtPath(local, true));
    // Unlike on the disk above, the removal shows at once although the cached variant is asked.
    QFile::remove(local);
    EXPECT_FALSE(fileExistsAtPath(local, true));
}

TEST_F(ZRFileManagerExtensionsTest, RemovesItemsQuietly)
{
    const QString tree = folder->path() + "/tree";
    makeFile(tree + "/inner/c.mov");
    const QString outside = folder->path() + "/outside";
    makeFile(outside + "/keep.mov");
    // Following this link during the recursive removal would delete keep.mov outside the tree.
    QFile::link(outside, tree + "/link");
    EXPECT_TRUE(removeItemAtPath(tree));
    EXPECT_FALSE(QFileInfo::exists(tree));
    EXPECT_TRUE(QFileInfo::exists(outside + "/keep.mov")) << "a link inside is removed, not followed";
    EXPECT_FALSE(removeItemAtPath(tree)) << "nothing is there any more";
    EXPECT_FALSE(removeItemAtPath(QString()));

    makeFile(ZRTestEnvironment::homePath() + "/gone.mov");
    EXPECT_TRUE(removeItemAtAbbreviatedPath("~/gone.mov"));
    EXPECT_FALSE(QFileInfo::exists(ZRTestEnvironment::homePath() + "/gone.mov"));
}

} // namespace
