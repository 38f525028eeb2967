#pragma once

// Helpers of the menu tests: a small library shown in the main window, and menus
// read as a person reads them (visible lines by title) and as the code reads
// them (items by title with suffix, tag, state and data).

#include "app/ZRAppTestFixture.h"

#include "foundation/gui/ZRMenuExtensions.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "platform/ZRDesktopEntryIndex.h"

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimeZone>

#include <memory>

// The visible lines of a menu: separators as "-", items by their plain title.
inline QStringList visibleLines(const QMenu* menu)
{
    QStringList lines;
    if (!menu)
        return lines;
    for (QAction* item : menu->actions()) {
        if (!item->isVisible())
            continue;
        lines.append(item->isSeparator() ? QStringLiteral("-") : plainTitle(item));
    }
    return lines;
}

// Every line, hidden alternates too, each marked "(alt)" when it is one.
inline QStringList allLines(const QMenu* menu)
{
    QStringList lines;
    if (!menu)
        return lines;
    for (QAction* item : menu->actions()) {
        if (item->isSeparator())
            lines.append(QStringLiteral("-"));
        else
            lines.append(plainTitle(item) + (isAlternateItem(item) ? QStringLiteral(" (alt)") : QString()));
    }
    return lines;
}

// The first item of the title (hidden ones too); null when none.
inline QAction* itemTitled(const QMenu* menu, const QString& title)
{
    if (!menu)
        return nullptr;
    for (QAction* item : menu->actions()) {
        if (!item->isSeparator() && plainTitle(item) == title)
            return item;
    }
    return nullptr;
}

inline QMenu* submenuTitled(const QMenu* menu, const QString& title)
{
    QAction* item = itemTitled(menu, title);
    return item ? item->menu() : nullptr;
}

inline ZRDate dateOn(int year, int month, int day)
{
    return ZRDate::fromDateTime(QDateTime(QDate(year, month, day), QTime(12, 0), Qt::UTC));
}

// The main window with a library: the group Comedy (three movies, the first two
// played) in the Library storage's movies section and a generated subgroup below
// a smart playlist.
class ZRMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZRTestEnvironment::resetUserDefaults();
        // Only the desktop entries a test installs: no system folder.
        systemFolder = ZRTestEnvironment::makeTemporaryFolder();
        previousDataDirs = qgetenv("XDG_DATA_DIRS");
        // The MIME database stays the system's.
        QStringList shared = QString::fromLocal8Bit(qgetenv("XDG_DATA_DIRS")).split(u':', Qt::SkipEmptyParts);
        shared.append(QStringLiteral("/usr/share"));
        for (const QString& folder : std::as_const(shared)) {
            if (QFileInfo(folder + QStringLiteral("/mime/mime.cache")).exists()) {
                QFile::link(folder + QStringLiteral("/mime"), systemFolder->filePath(QStringLiteral("mime")));
                break;
            }
        }
        qputenv("XDG_DATA_DIRS", QFile::encodeName(systemFolder->path()));
        applications = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/applications");
        QDir(applications).removeRecursively();
        QDir().mkpath(applications);
        ZRDesktopEntryIndex::sharedIndex().invalidate();
        controller = &controllerWithMainWindow();
        folder = ZRTestEnvironment::makeTemporaryFolder();
        for (const char* name : { "Alpha", "Bravo", "Charlie" })
            movies.append(makeMovie(folder->path(), QString::fromLatin1(name)));
        ZRArray children = ZRArray::create();
        for (const auto& movie : movies)
            children.addObject(movie);
        comedy = makeGroup(QStringLiteral("Comedy"), children);
        ZRDictionary section = makeGroup(QStringLiteral("Movies"), ZRArray { comedy });
        section.setObject(QStringLiteral("Movies"), QStringLiteral("Library Section"));
        subgroup = makeGroup(QStringLiteral("1999"), ZRArray::create());
        subgroup.setBool(true, QStringLiteral("Smart"));
        subgroup.setBool(true, QStringLiteral("Subsmart"));
        library = makeStorage(QStringLiteral("Library"), ZRArray { section });
        controller->setLibrary(ZRArray { library });
        controller->updateLibraryAndInvalidateDependencies(true, false, false);
    }
    void TearDown() override
    {
        controller->setLibrary(ZRArray());
        controller->updateLibraryAndInvalidateDependencies(true, false, false);
        QDir(applications).removeRecursively();
        qputenv("XDG_DATA_DIRS", previousDataDirs);
        ZRDesktopEntryIndex::sharedIndex().invalidate();
    }

    ZRArray moviesArray(std::initializer_list<int> indexes) const
    {
        ZRArray array = ZRArray::create();
        for (int index : indexes)
            array.addObject(movies.at(index));
        return array;
    }
    std::unique_ptr<QMenu> menuFor(const ZRArray& items, const ZRArray& pool = ZRArray())
    {
        return std::unique_ptr<QMenu>(controller->contextMenuForItems(items, pool, false));
    }

    ZRMainController* controller = nullptr;
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<QTemporaryDir> systemFolder;
    QByteArray previousDataDirs;
    QString applications;
    QList<std::shared_ptr<ZRMovieRepresentationOriginal>> movies;
    ZRDictionary comedy, subgroup, library;
};
