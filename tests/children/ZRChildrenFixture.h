#pragma once

// Real movie originals and containers for the tests of the children lists, item
// arrays and display values. Movies live below a temporary folder (on "/") or on
// the removable volume /media/tester/Disk, which the fake mount table mounts or
// not; a movie on an unmounted volume is marked missing as the refresh marks it.

#include "foundation/ZRPathExtensions.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "library/movies/ZRMovieUserSettings.h"
#include "platform/ZRMountTable.h"
#include "platform/values/ZRUserDefaults.h"
#include "support/ZRTestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

class ZRChildrenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZRTestEnvironment::resetUserDefaults();
        mountDisk(false);
    }
    void TearDown() override
    {
        ZRMountTable::setSource({});
        ZRTestEnvironment::resetUserDefaults();
    }

    static ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }

    static void mountDisk(bool mounted)
    {
        QByteArray table = "/dev/root / ext4 rw 0 0\n";
        if (mounted)
            table += "/dev/sdb1 /media/tester/Disk vfat rw 0 0\n";
        ZRMountTable::setSource([table] { return table; });
    }

    // A movie file of the given name in the temporary folder; the file is empty,
    // so only a stored "Size" gives the movie a size.
    std::shared_ptr<ZRMovieRepresentationOriginal> movie(const QString& fileName)
    {
        const QString path = folder->filePath(fileName);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return movieAtPath(path);
    }
    // A movie on the removable disk, missing as the refresh marks it while the disk
    // is not mounted.
    std::shared_ptr<ZRMovieRepresentationOriginal> movieOnDisk(const QString& fileName)
    {
        const QString path = QStringLiteral("/media/tester/Disk/") + fileName;
        auto movie = movieAtPath(path);
        movie->setMissing(!QFile::exists(path), !isVolumeOfPathMounted(path));
        return movie;
    }
    static std::shared_ptr<ZRMovieRepresentationOriginal> movieAtPath(const QString& path)
    {
        return ZRMovieRepresentationOriginal::movieRepresentationWithURL(QUrl::fromLocalFile(path));
    }

    static ZRLibraryContainer group(const QString& name, const ZRArray& children)
    {
        ZRLibraryContainer container = ZRLibraryContainer::create(name);
        container.rawChildren().addObjectsFromArray(children);
        return container;
    }
    // The display names of the items, in order.
    static QStringList names(const ZRArray& items)
    {
        QStringList list;
        for (const ZRValue& item : items)
            list.append(ZRLibraryItemFromValue(item)->displayName());
        return list;
    }

    std::unique_ptr<QTemporaryDir> folder = ZRTestEnvironment::makeTemporaryFolder();
};
