/*
 * Checks the path helpers: splitting and joining path texts, finding the volume of a path,
 * readable paths, creating and clearing folders, free file names, renaming, dates, extended
 * attributes and the movie test. The pure text helpers are checked with tables, the others against
 * real files in a temporary folder. Volumes are simulated by giving the mount table a text of its
 * own. That source and the user defaults are process-wide, so teardown puts both back, while the
 * movie tester is reset by the test that installs it.
 */
#include "foundation/ZRPathExtensions.h"
#include "platform/ZRExtendedAttributes.h"
#include "platform/ZRMountTable.h"
#include "platform/values/ZRUserDefaults.h"
#include "support/ZRTestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {
// The triangle and the long dash are written as code points, so the expected texts do not depend
// on the encoding of the source file.
const QString kArrow = QStringLiteral(" \u25b8 ");
const QString kNotFound = QStringLiteral(" \u2014 Not found");
const QString kNotAvailable = QStringLiteral(" \u2014 Currently not available");

class ZRPathExtensions : public ::testing::Test {
protected:
    void SetUp() override { ZRTestEnvironment::resetUserDefaults(); }
    void TearDown() override
    {
        // Without an installed source the real mount table is read, which the test of the kernel's
        // table relies on.
        ZRMountTable::setSource({});
        ZRTestEnvironment::resetUserDefaults();
    }

    QString touch(const QString& relativePath)
    {
        const QString path = folder->filePath(relativePath);
        QDir().mkpath(stringByDeletingLastPathComponent(path));
        QFile file(path);
        // EXPECT is used because ASSERT can only stand in a function that returns void.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        return path;
    }

    // Fields in a mount table are separated by blanks, so a blank inside a mount point is written
    // as the octal escape \040. The loop takes each point by value since replace() changes the
    // string in place.
    void setMountPoints(const QStringList& points)
    {
        QByteArray table;
        for (QString point : points)
            table += "/dev/fake " + point.replace(QLatin1Char(' '), QLatin1String("\\040")).toUtf8() + " ext4 rw 0 0\n";
        ZRMountTable::setSource([table] { return table; });
    }

    std::unique_ptr<QTemporaryDir> folder = ZRTestEnvironment::makeTemporaryFolder();
};
} // namespace

TEST_F(ZRPathExtensions, PathStrings)
{
    // A dot at the start or the end of a name begins no extension, so ".hidden" and "name." stay
    // whole. Only the last suffix counts: "b.tar.gz" loses just "gz". A trailing slash is ignored,
    // as "/a/dir/" shows. The root is its own last component and has an empty parent.
    const struct {
        const char* path;
        const char* last;
        const char* parent;
        const char* extension;
        const char* withoutExtension;
    } cases[] = {
        {"/a/b.mov", "b.mov", "/a", "mov", "/a/b"},
        {"/a/b.tar.gz", "b.tar.gz", "/a", "gz", "/a/b.tar"},
        {"/a/.hidden", ".hidden", "/a", "", "/a/.hidden"},
        {"/a/name.", "name.", "/a", "", "/a/name."},
        {"/a/dir/", "dir", "/a", "", "/a/dir"},
        {"/x", "x", "/", "", "/x"},
        {"/", "/", "", "", "/"},
        {"plain", "plain", "", "", "plain"},
    };
    for (const auto& c : cases) {
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(lastPathComponent(path), QString::fromUtf8(c.last)) << c.path;
        EXPECT_EQ(stringByDeletingLastPathComponent(path), QString::fromUtf8(c.parent)) << c.path;
        EXPECT_EQ(pathExtension(path), QString::fromUtf8(c.extension)) << c.path;
        EXPECT_EQ(stringByDeletingPathExtension(path), QString::fromUtf8(c.withoutExtension)) << c.path;
    }
    // Exactly one slash joins the parts, whether or not the first one already ends in a slash.
    EXPECT_EQ(stringByAppendingPathComponent(QStringLiteral("/a/"), QStringLiteral("b")), QStringLiteral("/a/b"));
    EXPECT_EQ(stringByAppendingPathComponent(QStringLiteral("/"), QStringLiteral("b")), QStringLiteral("/b"));
    const QString home = QDir::homePath();
    EXPECT_EQ(stringByExpandingTildeInPath(QStringLiteral("~/Movies")), home + "/Movies");
    // Only a tilde that stands for the current user is expanded. Another user's name after it
    // leaves the path alone.
    EXPECT_EQ(stringByExpandingTildeInPath(QStringLiteral("~other/x")), QStringLiteral("~other/x"));
    EXPECT_EQ(stringByAbbreviatingWithTildeInPath(home + "/Movies"), QStringLiteral("~/Movies"));
    // The home path is a prefix of this text but not a whole component of it, so nothing may be
    // shortened.
    EXPECT_EQ(stringByAbbreviatingWithTildeInPath(home + "2/Movies"), home + "2/Movies");
}

TEST_F(ZRPathExtensions, EqualityAndNestingAreExactAndByComponents)
{
    // Nesting is decided at component borders, so "/MoviesOld" is not inside "/Movies". A folder
    // given with a trailing slash does not match, except for the root, which holds every absolute
    // path in the table. An empty folder contains nothing.
    const struct {
        const char* path;
        const char* folder;
        bool inside;
    } cases[] = {
        {"/Movies/Trips/a.mov", "/Movies", true},
        {"/Movies", "/Movies", true},
        {"/Movies/Trips", "/movies", false}, // other case is another folder here
        {"/MoviesOld/a.mov", "/Movies", false},
        {"/Movies/a.mov", "/Movies/", false},
        {"/Movies/a.mov", "/", true},
        {"/Movies", "", false},
        {"/", "/Movies", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isEqualToOrChildOfPath(QString::fromUtf8(c.path), QString::fromUtf8(c.folder)), c.inside)
            << c.path << " in " << c.folder;
    EXPECT_TRUE(isEqualToOrChildOrParentOfPath(QStringLiteral("/Movies"), QStringLiteral("/Movies/a")));
    EXPECT_TRUE(isEqualToOrChildOrParentOfPath(QStringLiteral("/Movies/a"), QStringLiteral("/Movies")));
    // Siblings share a parent but neither contains the other.
    EXPECT_FALSE(isEqualToOrChildOrParentOfPath(QStringLiteral("/Movies/a"), QStringLiteral("/Movies/b")));
    EXPECT_FALSE(isEqualToPath(QStringLiteral("/a"), QString()));
    EXPECT_FALSE(isEqualToPath(QStringLiteral("/A"), QStringLiteral("/a")));
}

TEST_F(ZRPathExtensions, VolumePathsFromTheMountTable)
{
    // "/home" and "/home/share" overlap on purpose: for a path below both, the longer mount point
    // has to win, although the shorter is listed first.
    setMountPoints({"/", "/media/someone/My Disk", "/mnt/usb", "/home", "/home/share"});
    EXPECT_EQ(ZRMountTable::mountPoints(), (QStringList{"/", "/media/someone/My Disk", "/mnt/usb", "/home", "/home/share"}));
    // A path under no removable mount is placed by its form: one name below /media or /mnt, two
    // names below /run/media. Thus "/mnt/other/a.mov" belongs to the unmounted "/mnt/other" and
    // not to the mounted root. Paths elsewhere, such as "/usr/share/a.mov", do fall back to the
    // root.
    const struct {
        const char* path;
        const char* volume;
        bool mounted;
    } cases[] = {
        {"/media/someone/My Disk/Movies/a.mov", "/media/someone/My Disk", true},
        {"/media/someone/My Disk", "/media/someone/My Disk", true},
        {"/media/someone/My Disk2/a.mov", "/media/someone", false}, // not mounted: the folder of a removable disk
        {"/mnt/usb/a.mov", "/mnt/usb", true},
        {"/mnt/other/a.mov", "/mnt/other", false},
        {"/run/media/someone/Card/DCIM/a.mov", "/run/media/someone/Card", false},
        {"/home/share/x/a.mov", "/home/share", true},
        {"/home/me/a.mov", "/home", true},
        {"/usr/share/a.mov", "/", true},
        {"/", "/", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(volumePath(QString::fromUtf8(c.path)), QString::fromUtf8(c.volume)) << c.path;
        EXPECT_EQ(isVolumeOfPathMounted(QString::fromUtf8(c.path)), c.mounted) << c.path;
    }
}

TEST_F(ZRPathExtensions, MountTableOfTheKernelAndItsEscapes)
{
    EXPECT_TRUE(ZRMountTable::mountPoints().contains(QStringLiteral("/")));
    // The octal escapes \040, \011 and \134 stand for a blank, a tab and a backslash. The empty
    // line and the line without a second field are skipped and do not end the parsing.
    EXPECT_EQ(ZRMountTable::parseMountPoints("a /media/x/A\\040B\\011C vfat rw 0 0\n\nb /mnt/back\\134slash x rw 0 0\nbroken\n"),
        (QStringList{"/media/x/A B\tC", "/mnt/back\\slash"}));
}

TEST_F(ZRPathExtensions, ReadablePathsWithAvailability)
{
    const QString disk = folder->filePath("Disk");
    // Only Disk is a volume of its own, so the file in Local next to it counts as lying on the
    // root volume.
    setMountPoints({"/", disk});
    const QString clip = touch("Disk/Trips/clip.mov");
    const QString onRoot = touch("Local/clip.mov");
    // The expected text for the root volume is built from the real location of the temporary
    // folder, which differs between machines.
    const QStringList rootComponents = QDir::cleanPath(onRoot).split('/', Qt::SkipEmptyParts);

    // The volume's path shrinks to its last name, so the clip reads Disk, Trips, clip.mov, and the
    // root volume is called Computer. A missing file on a mounted volume is "not found", while an
    // unmounted volume makes it "not available". A missing path on the root keeps its slashes
    // instead of being split.
    const struct {
        QString path;
        QString text;
    } cases[] = {
        {clip, "Disk" + kArrow + "Trips" + kArrow + "clip.mov"},
        {disk + "/Trips/missing.mov", "Disk" + kArrow + "Trips" + kArrow + "missing.mov" + kNotFound},
        {"/mnt/Gone/Trips/clip.mov", "Gone" + kArrow + "Trips" + kArrow + "clip.mov" + kNotAvailable},
        {"/run/media/someone/Card/clip.mov", "Card" + kArrow + "clip.mov" + kNotAvailable},
        {"/nonexistent-folder/clip.mov", "/nonexistent-folder/clip.mov" + kNotFound},
        {onRoot, (QStringList{"Computer"} + rootComponents).join(kArrow)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readablePathRepresentation(c.path), c.text) << c.path.toStdString();

    // With the flag off the ending is left out, but the volume name still leads.
    EXPECT_EQ(readablePathRepresentationIndicatingAvailability(QStringLiteral("/mnt/Gone/a.mov"), false),
        "Gone" + kArrow + "a.mov");
    // Relative to a folder, and without the file name.
    EXPECT_EQ(readablePathRepresentationRelativeToPath(clip, disk, true, true), "Trips" + kArrow + "clip.mov");
    // The first flag decides whether the file name is kept. Relative to the disk itself, the name
    // "Disk" drops out too, leaving only "Trips".
    EXPECT_EQ(readablePathRepresentationRelativeToPath(clip, disk, false, true), QStringLiteral("Trips"));
    EXPECT_EQ(readablePathRepresentationRelativeToPath(clip, QString(), false, true), "Disk" + kArrow + "Trips");
    bool usedFallback = false;
    // For a path on an unmounted volume these flags give an empty list, and no fallback is
    // reported.
    EXPECT_EQ(pathComponentsRelativeToPath(QStringLiteral("/mnt/Gone/a.mov"), QString(), true, false, &usedFallback),
        QStringList());
    EXPECT_FALSE(usedFallback);
}

TEST_F(ZRPathExtensions, FoldersAreCreatedAndRemovedOnlyWhenHoldingJunk)
{
    // Missing parents are created along with the last folder.
    EXPECT_TRUE(checkFolderPathAndCreateIfNecessary(folder->filePath("new/deep/folder")));
    EXPECT_TRUE(QFileInfo(folder->filePath("new/deep/folder")).isDir());
    EXPECT_TRUE(checkFolderPathAndCreateIfNecessary(QStringLiteral("~/Made")));
    EXPECT_TRUE(QFileInfo(QDir::homePath() + "/Made").isDir());
    // A file already has this name, so the folder cannot be made and the answer is false.
    EXPECT_FALSE(checkFolderPathAndCreateIfNecessary(touch("file")));

    touch("junk/.DS_Store");
    touch("junk/._clip.mov");
    // This name really ends in a carriage return.
    touch("junk/Icon\r");
    touch("junk/.directory");
    EXPECT_TRUE(removeFolderIfVirtuallyEmpty(folder->filePath("junk")));
    EXPECT_FALSE(QFileInfo::exists(folder->filePath("junk")));

    QDir().mkpath(folder->filePath("empty"));
    EXPECT_TRUE(removeFolderIfVirtuallyEmpty(folder->filePath("empty")));

    // Each folder holds one thing that is not junk: an unknown hidden file, a movie, or a
    // subfolder. The subfolder counts as content even though it contains only junk itself.
    for (const char* kept : {"notes/.DS_Store", "notes/.my-notes", "movies/clip.mov", "nested/sub/.DS_Store"})
        touch(QString::fromUtf8(kept));
    for (const char* name : {"notes", "movies", "nested"}) {
        EXPECT_FALSE(removeFolderIfVirtuallyEmpty(folder->filePath(name))) << name;
        EXPECT_TRUE(QFileInfo(folder->filePath(name)).isDir()) << name;
    }
    // The whole folder has to be judged before the first deletion, or the junk file would be gone
    // although the folder stays.
    EXPECT_TRUE(QFileInfo::exists(folder->filePath("notes/.DS_Store"))); // nothing removed from a kept folder
    EXPECT_FALSE(removeFolderIfVirtuallyEmpty(folder->filePath("file")));
    EXPECT_FALSE(removeFolderIfVirtuallyEmpty(folder->filePath("missing")));
}

TEST_F(ZRPathExtensions, FileNames)
{
    // A slash becomes a bar, while a colon, a star, a final dot and a leading dot become
    // underscores: "a/b:c*d." turns into "a|b_c_d_". Blanks, tabs and line breaks around the name
    // are cut off. Inside it a tab turns into a blank and a line break disappears.
    const struct {
        const char* name;
        const char* clean;
    } cases[] = {
        {"a/b:c*d.", "a|b_c_d_"},
        {" \t Title\n ", "Title"},
        {"Tab\there", "Tab here"},
        {"Line\nbreak\r", "Linebreak"},
        {".hidden", "_hidden"},
        {"fine name.mov", "fine name.mov"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cleanFileName(QString::fromUtf8(c.name)), QString::fromUtf8(c.clean)) << c.name;
    // The null character is added as a QChar, because a plain C string would end at it.
    EXPECT_EQ(cleanFileName(QString(QStringLiteral("a")) + QChar(0) + "b"), QStringLiteral("a_b"));

    EXPECT_EQ(stringByRemovingHFSTypeDelimiters(QStringLiteral("'MooV'")), QStringLiteral("MooV"));
    // A single quote is both the first and the last character here, but it is no pair and must
    // stay.
    EXPECT_EQ(stringByRemovingHFSTypeDelimiters(QStringLiteral("'")), QStringLiteral("'"));
    EXPECT_EQ(stringByRemovingHFSTypeDelimiters(QStringLiteral("''")), QString(""));
    EXPECT_EQ(stringByRemovingHFSTypeDelimiters(QStringLiteral("'MooV")), QStringLiteral("'MooV"));

    EXPECT_EQ(displayFileName(QStringLiteral("/a/Trip.mov")), QStringLiteral("Trip"));
    // The setting is looked up at the time of the call, so the same path now keeps its extension.
    ZRUserDefaults::standardUserDefaults().setBool(true, QStringLiteral("Show File Extensions"));
    EXPECT_EQ(displayFileName(QStringLiteral("/a/Trip.mov")), QStringLiteral("Trip.mov"));
}

TEST_F(ZRPathExtensions, NumberedFreePaths)
{
    const QString file = touch("clip.mov");
    EXPECT_EQ(availablePath(folder->filePath("free.mov")), folder->filePath("free.mov"));
    // The number goes before the extension and starts at 1. It rises while the candidate exists,
    // so once "clip 1.mov" is there the answer becomes "clip 2.mov".
    EXPECT_EQ(availablePath(file), folder->filePath("clip 1.mov"));
    touch("clip 1.mov");
    EXPECT_EQ(availablePath(file), folder->filePath("clip 2.mov"));
    bool match = false;
    // The item's own current path counts as free although the file exists, so an item that already
    // has a fitting numbered name keeps it. The flag reports that this happened.
    EXPECT_EQ(availablePathWithCurrentPath(file, folder->filePath("clip 1.mov"), &match), folder->filePath("clip 1.mov"));
    EXPECT_TRUE(match);
    // The current path is compared with case, so "Clip 1.mov" is no match. The existing "clip
    // 1.mov" is passed over and the flag is written back to false.
    EXPECT_EQ(availablePathWithCurrentPath(file, folder->filePath("Clip 1.mov"), &match), folder->filePath("clip 2.mov"));
    EXPECT_FALSE(match);
    const QString noExtension = touch("Folder");
    EXPECT_EQ(availablePath(noExtension), folder->filePath("Folder 1"));
    // A dangling link takes its name too.
    ASSERT_TRUE(QFile::link(folder->filePath("gone"), folder->filePath("link.mov")));
    // QFileInfo::exists follows links and answers false for a dangling one, so the link itself has
    // to be looked at.
    EXPECT_EQ(availablePath(folder->filePath("link.mov")), folder->filePath("link 1.mov"));
}

TEST_F(ZRPathExtensions, RenamingNeverReplaces)
{
    const QString file = touch("a.mov");
    touch("taken.mov");
    // A slash would move the file to another folder, the dot names mean folders themselves, and a
    // null character would end the name early in a system call. The last entry is valid but
    // already in use.
    for (const QString& bad : {QStringLiteral("x/y.mov"), QStringLiteral("."), QStringLiteral(".."), QString(),
             QStringLiteral("nul") + QChar(0) + QStringLiteral(".mov"), QStringLiteral("taken.mov")})
        EXPECT_FALSE(setFileName(file, bad)) << bad.toStdString();
    // A refused rename must leave both files where they were.
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(QFileInfo::exists(folder->filePath("taken.mov")));
    // Quotes and backslashes are ordinary characters in a file name and have to arrive unchanged.
    EXPECT_TRUE(setFileName(file, QStringLiteral("b \"quoted\" \\ name.mov")));
    EXPECT_TRUE(QFileInfo::exists(folder->filePath("b \"quoted\" \\ name.mov")));
    EXPECT_FALSE(QFileInfo::exists(file));
    QDir().mkpath(folder->filePath("dir"));
    EXPECT_TRUE(setFileName(folder->filePath("dir"), QStringLiteral("Dir2")));
    EXPECT_FALSE(setFileName(folder->filePath("missing"), QStringLiteral("x")));
}

TEST_F(ZRPathExtensions, DatesOfFiles)
{
    const QString file = touch("dated.mov");
    const std::optional<ZRDate> modified = modificationDateFromPath(file);
    ASSERT_TRUE(modified.has_value());
    // The file was just written, so a minute leaves room for slow machines and coarse file times.
    EXPECT_NEAR(modified->secondsSince1970, ZRDate::now().secondsSince1970, 60);
    std::optional<ZRDate> actual;
    EXPECT_TRUE(hasModificationDate(file, modified, &actual));
    EXPECT_EQ(actual, modified);
    // One second of difference is already another date.
    EXPECT_FALSE(hasModificationDate(file, ZRDate{modified->secondsSince1970 + 1}));
    // Without an expected date the answer is false, even for a file that has one.
    EXPECT_FALSE(hasModificationDate(file, std::nullopt, &actual));
    EXPECT_FALSE(modificationDateFromPath(folder->filePath("missing")).has_value());
    EXPECT_FALSE(creationDateFromPath(folder->filePath("missing")).has_value());
    EXPECT_EQ(fileTypeFromPath(file), QString(""));
}

TEST_F(ZRPathExtensions, ExtendedAttributesOnARealFile)
{
    const QString file = touch("attributes.mov");
    // Not every file system stores user attributes. Writing a probe first lets the test be skipped
    // there instead of failing.
    if (!ZRExtendedAttributes::setAttribute(file, QStringLiteral("user.movra.probe"), "1"))
        GTEST_SKIP() << "the file system of " << folder->path().toStdString() << " refuses user extended attributes";

    EXPECT_TRUE(setSpotlightComment(file, QStringLiteral("A \"quoted\" comment \u00e9")));
    EXPECT_EQ(spotlightComment(file), QStringLiteral("A \"quoted\" comment \u00e9"));
    // The raw attribute is read past the helper to pin down its name and the UTF-8 bytes that
    // other programs see.
    EXPECT_EQ(ZRExtendedAttributes::attribute(file, QStringLiteral("user.xdg.comment")).value(),
        QStringLiteral("A \"quoted\" comment \u00e9").toUtf8());
    EXPECT_FALSE(setSpotlightComment(file, QString()));

    // The last flag also writes the address as the comment, replacing the one set above.
    EXPECT_TRUE(setSourceURLString(file, QStringLiteral("https://example.com/v?id=1"), true));
    EXPECT_EQ(ZRExtendedAttributes::attribute(file, QStringLiteral("user.xdg.origin.url")).value(),
        QByteArray("https://example.com/v?id=1"));
    EXPECT_EQ(sourceURLString(file), QStringLiteral("https://example.com/v?id=1"));
    EXPECT_EQ(spotlightComment(file), QStringLiteral("https://example.com/v?id=1"));
    EXPECT_FALSE(setSourceURLString(file, QString(), false));

    // A nested record must come back equal, with its number and its array intact.
    const ZRValue record(ZRDictionary{{"Rating", 4}, {"Tags", ZRArray{"a", "b"}}});
    EXPECT_TRUE(setValueForExtendedFileAttribute(file, record, QStringLiteral("user.movra.record")));
    EXPECT_EQ(valueForExtendedFileAttribute(file, QStringLiteral("user.movra.record")), record);
    // A nil value is refused instead of being stored or taken as a request to remove the
    // attribute.
    EXPECT_FALSE(setValueForExtendedFileAttribute(file, ZRValue(), QStringLiteral("user.movra.record")));
    EXPECT_TRUE(valueForExtendedFileAttribute(file, QStringLiteral("user.movra.none")).isNil());

    EXPECT_TRUE(setDataForExtendedFileAttribute(file, QByteArray("x"), QStringLiteral("user.movra.data")));
    EXPECT_EQ(dataForExtendedFileAttribute(file, QStringLiteral("user.movra.data")), QByteArray("x"));
    // An empty value can be written but reads back as null, just like an attribute that is not
    // there.
    EXPECT_TRUE(setDataForExtendedFileAttribute(file, QByteArray(""), QStringLiteral("user.movra.empty")));
    EXPECT_TRUE(dataForExtendedFileAttribute(file, QStringLiteral("user.movra.empty")).isNull());
    // Null data is refused, in contrast to the empty but non-null array above.
    EXPECT_FALSE(setDataForExtendedFileAttribute(file, QByteArray(), QStringLiteral("user.movra.data")));
    EXPECT_FALSE(setDataForExtendedFileAttribute(folder->filePath("missing"), "x", QStringLiteral("user.movra.data")));
    EXPECT_TRUE(dataForExtendedFileAttribute(folder->filePath("missing"), QStringLiteral("user.movra.data")).isNull());

    // The text is split at commas, the pieces are trimmed and empty ones dropped, so four pieces
    // leave two tags.
    ASSERT_TRUE(ZRExtendedAttributes::setAttribute(file, QStringLiteral("user.xdg.tags"), " Holiday,, Beach ,"));
    EXPECT_EQ(fileBrowserTagNames(file), (QStringList{"Holiday", "Beach"}));

    // The attribute of a link is the link's own, not its target's.
    ASSERT_TRUE(QFile::link(file, folder->filePath("link.mov")));
    EXPECT_TRUE(spotlightComment(folder->filePath("link.mov")).isNull());
}

TEST_F(ZRPathExtensions, MoviePathsAreThoseTheMovieLayerOpens)
{
    // The file has a movie's extension but no content, so the name alone does not make it a movie.
    EXPECT_FALSE(isMoviePath(touch("empty.mov")));
    EXPECT_FALSE(isMoviePath(folder->filePath("missing.mov")));
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    // The check with a real movie runs only where ffmpeg is installed. A fifth of a second of test
    // picture is enough for it.
    if (!ffmpeg.isEmpty()) {
        const QString movie = folder->filePath("real.mkv");
        QProcess::execute(ffmpeg, {"-v", "quiet", "-f", "lavfi", "-i", "testsrc=d=0.2:s=32x32", "-y", movie});
        EXPECT_TRUE(isMoviePath(movie));
    }
    // The path below does not exist, so a true answer can only come from the installed tester. It
    // applies to the whole process and has to be taken out again at the end.
    setMoviePathTester([](const QString& path) { return path.endsWith(QLatin1String(".yes")); });
    EXPECT_TRUE(isMoviePath(QStringLiteral("/x.yes")));
    setMoviePathTester({});
}
