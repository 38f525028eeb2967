/*
 * Compares the answers of a file system snapshot with those of the functions that ask directly,
 * once for the existence of files and once for the volumes that hold them. The first test works on
 * real files in a temporary folder; the second replaces the mount table with a text of its own, so
 * that the mounted volumes do not depend on the machine. Paths are asked in several rounds on one
 * snapshot, since what it remembers from earlier questions must not change a later answer.
 */
#include "foundation/ZRPathExtensions.h"
#include "library/movies/ZRFileSystemSnapshot.h"
#include "platform/ZRMountTable.h"
#include "support/ZRTestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

namespace {
class ZRFileSystemSnapshotTest : public ::testing::Test {
protected:
    // The source is set through a static function, so a test's own table would otherwise stay in
    // force for the next test.
    void TearDown() override { ZRMountTable::setSource({}); }

    // Makes the folders above the file first, as opening a file for writing does not create them.
    // The check is an EXPECT because ASSERT needs a function that returns void.
    QString touch(const QString& relativePath)
    {
        const QString path = folder->filePath(relativePath);
        QDir().mkpath(stringByDeletingLastPathComponent(path));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }

    std::unique_ptr<QTemporaryDir> folder = ZRTestEnvironment::makeTemporaryFolder();
};

QString loginName()
{
    // getpwuid gives null for a user without an entry, hence the fallback to the environment.
    const passwd* entry = getpwuid(getuid());
    return entry ? QString::fromLocal8Bit(entry->pw_name) : qEnvironmentVariable("USER");
}
} // namespace

// Every question asked several times, so that the folders are listed: the answers
// stay those of the file system asked directly.
TEST_F(ZRFileSystemSnapshotTest, FileExistenceMatchesTheFileSystem)
{
    const QString present = touch(QStringLiteral("Movies/a.mov"));
    touch(QStringLiteral("Movies/b b.mov"));
    touch(QStringLiteral("Movies/Ünïcode.mov"));
    touch(QStringLiteral("Movies/.hidden.mov"));
    touch(QStringLiteral("Movies/..twice"));
    QFile::link(folder->filePath(QStringLiteral("nowhere")), folder->filePath(QStringLiteral("Movies/dangling.mov")));
    QDir().mkpath(folder->filePath(QStringLiteral("Movies/Sub")));
    const QString base = folder->filePath(QStringLiteral("Movies"));
    // Besides plain names the list holds spellings that a lookup by folder and name can get wrong:
    // a path below a file, doubled slashes, dot segments, and ..twice, which starts with two dots
    // but is an ordinary name. A.MOV depends on whether the file system tells cases apart, so the
    // expected answer is asked from it rather than written down.
    const QStringList paths {
        present,
        base + QStringLiteral("/b b.mov"),
        base + QStringLiteral("/Ünïcode.mov"),
        base + QStringLiteral("/dangling.mov"),
        base + QStringLiteral("/Sub"),
        base + QStringLiteral("/missing.mov"),
        base + QStringLiteral("/A.MOV"),
        folder->filePath(QStringLiteral("Gone/a.mov")),
        base + QStringLiteral("/a.mov/inside"),
        base + QStringLiteral("/Sub/../a.mov"),
        base + QStringLiteral("/Sub/"),
        base + QStringLiteral("//a.mov"),
        base + QStringLiteral("/./a.mov"),
        base + QStringLiteral("/..a.mov"),
        base + QStringLiteral("/Sub/."),
        base + QStringLiteral("/Sub/.."),
        base + QStringLiteral("/.hidden.mov"),
        base + QStringLiteral("/..twice"),
        base + QStringLiteral("/Sub/../..twice"),
        QStringLiteral("/"),
        QStringLiteral("relative/a.mov"),
        QString(),
    };
    ZRFileSystemSnapshot snapshot;
    for (int round = 0; round < 4; ++round) {
        for (const QString& path : paths) {
            SCOPED_TRACE(path.toStdString() + " round " + std::to_string(round));
            EXPECT_EQ(snapshot.fileExists(path), fileExistsAtPath(path));
        }
    }
    EXPECT_TRUE(snapshot.fileExists(present));

    // A file made after its folder was listed is still found.
    const QString later = touch(QStringLiteral("Movies/later.mov"));
    EXPECT_TRUE(snapshot.fileExists(later));
    // A folder found missing stays so for the pass; the next pass sees it.
    const QString madeLater = touch(QStringLiteral("Gone/a.mov"));
    // The rounds above asked for this path while the folder Gone did not exist.
    EXPECT_FALSE(snapshot.fileExists(madeLater));
    EXPECT_TRUE(ZRFileSystemSnapshot().fileExists(madeLater));
}

// Siblings share a volume only where the rules give them the same one: a file
// that is itself a mount point or that the removable-media rule names as its
// volume has a volume of its own.
TEST_F(ZRFileSystemSnapshotTest, VolumesMatchVolumePathForEveryFile)
{
    const QString user = loginName();
    // In a mount table \040 is the octal escape for a blank, so the last entry is mounted at
    // /net/Share Two. The third entry makes a single file a mount point, while its siblings have
    // no entry of their own.
    const QByteArray table = "/dev/root / ext4 rw 0 0\n"
                             "/dev/sdb1 /media/"
        + user.toUtf8()
        + "/Disk ext4 rw 0 0\n"
          "/dev/sdc1 /srv/data/bound.mov ext4 rw 0 0\n"
          "server:/x /net/Share\\040Two nfs rw 0 0\n";
    ZRMountTable::setSource([table] { return table; });
    const QString media = QStringLiteral("/media/") + user;
    // Siblings stand next to each other, so that an answer remembered for their folder is put to
    // the test by the following path: bound.mov is asked right after plain.mov and must not
    // inherit its volume.
    const QStringList paths {
        media + QStringLiteral("/Disk/Films/a.mov"),
        media + QStringLiteral("/Disk/Films/b.mov"),
        media + QStringLiteral("/Disk/a.mov"),
        media + QStringLiteral("/Other/a.mov"),
        media + QStringLiteral("/Other/b.mov"),
        media + QStringLiteral("/a.mov"),
        media + QStringLiteral("/b.mov"),
        QStringLiteral("/media/stick/a.mov"),
        QStringLiteral("/media/stick/b.mov"),
        QStringLiteral("/media/a.mov"),
        QStringLiteral("/run/media/") + user + QStringLiteral("/Card/a.mov"),
        QStringLiteral("/run/media/") + user + QStringLiteral("/a.mov"),
        QStringLiteral("/run/media/") + user + QStringLiteral("/b.mov"),
        QStringLiteral("/mnt/a.mov"),
        QStringLiteral("/mnt/b.mov"),
        QStringLiteral("/mnt/Backup/a.mov"),
        QStringLiteral("/srv/data/plain.mov"),
        QStringLiteral("/srv/data/bound.mov"),
        QStringLiteral("/srv/data/other.mov"),
        QStringLiteral("/net/Share Two/a.mov"),
        QStringLiteral("/net/Share Two/b.mov"),
        QStringLiteral("/net/Share Two/../x/a.mov"),
        QStringLiteral("/a.mov"),
    };
    ZRFileSystemSnapshot snapshot;
    for (int round = 0; round < 2; ++round) {
        for (const QString& path : paths) {
            SCOPED_TRACE(path.toStdString());
            const QString volume = volumePath(path);
            EXPECT_EQ(snapshot.volumePath(path), volume);
            EXPECT_EQ(snapshot.isVolumeOfPathMounted(path), isVolumeOfPathMounted(path));
        }
    }
    // Asked without the volume first, as the refresh's walk asks for a missing file.
    ZRFileSystemSnapshot walk;
    for (int round = 0; round < 2; ++round) {
        for (const QString& path : paths) {
            SCOPED_TRACE(path.toStdString());
            EXPECT_EQ(walk.isVolumeOfPathMounted(path), isVolumeOfPathMounted(path));
        }
    }
    // A name not asked before, in a folder that was: the volume follows from the path and the
    // table, without the file having to exist.
    EXPECT_EQ(snapshot.volumePath(media + QStringLiteral("/Disk/Films/c.mov")), media + QStringLiteral("/Disk"));
    EXPECT_TRUE(snapshot.isVolumeMounted(media + QStringLiteral("/Disk")));
    // No entry of the table is mounted at /mnt/Backup, although a path below it was asked above.
    EXPECT_FALSE(snapshot.isVolumeMounted(QStringLiteral("/mnt/Backup")));
}
