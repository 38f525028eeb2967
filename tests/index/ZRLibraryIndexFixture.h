/*
 * Prepares the process for one library index test and undoes it afterwards. SetUp resets the user
 * defaults, points them at an empty folder and then hooks the controller's alerts and the log, so
 * that a test can check what the user was told and what was logged. The static helpers write raw
 * bytes or property lists and read the controller's tree back as lists of names. TearDown takes
 * the hooks out again, because both call into this object.
 */
#pragma once

// A library folder of one test: "Library Path" points at a fresh folder, the
// alerts are answered (and recorded), and a few helpers build index records.

#include "app/ZRMainController.h"
#include "foundation/ZRPathExtensions.h"
#include "library/items/ZRLibraryContainer.h"
#include "platform/ZRLog.h"
#include "platform/values/ZRPropertyList.h"
#include "platform/values/ZRUserDefaults.h"
#include "support/ZRTestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

inline ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }
inline ZRMainController& controller() { return *ZRMainController::defaultController(); }

class ZRLibraryIndexFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZRTestEnvironment::resetUserDefaults();
        libraryFolder = folder->path() + QStringLiteral("/Library Folder");
        QDir().mkpath(libraryFolder);
        defaults().setObject(libraryFolder, QStringLiteral("Library Path"));
        // The answer is read at the moment of the alert, so a test may change alertAnswer between
        // two calls.
        controller().setLibraryAlertRunner([this](const QString& message, const QString&, const QStringList&) {
            alerts << message;
            return alertAnswer;
        });
        previousLogHandler = ZRSetLogHandler([this](const QString& line) { logged << line; });
    }
    void TearDown() override
    {
        // Both hooks capture this, so they must be gone before the fixture object is.
        ZRSetLogHandler(previousLogHandler);
        controller().setLibraryAlertRunner({});
        ZRTestEnvironment::resetUserDefaults();
    }

    QString settingsFolder() const { return libraryFolder + QStringLiteral("/Movra.library"); }
    QString indexPath() const { return settingsFolder() + QStringLiteral("/Movra.libraryindex"); }
    QString backupPath() const { return settingsFolder() + QStringLiteral("/Movra.backup.libraryindex"); }

    // An empty file in the library folder, answered as its path.
    QString makeFile(const QString& relativePath)
    {
        const QString path = libraryFolder + QLatin1Char('/') + relativePath;
        QDir().mkpath(stringByDeletingLastPathComponent(path));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }
    static void writeBytes(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(stringByDeletingLastPathComponent(path));
        QFile file(path);
        // A failed ASSERT leaves just this helper; the calling test goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray readBytes(const QString& path)
    {
        QFile file(path);
        // A missing file and an empty one both answer empty bytes, so a comparison with empty
        // bytes cannot tell them apart.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void writeRecords(const ZRValue& records, const QString& path, ZRPropertyList::Format format)
    {
        QDir().mkpath(stringByDeletingLastPathComponent(path));
        ASSERT_TRUE(ZRPropertyList::writeFile(records, path, format));
    }

    // The roles of the top-level storages in order.
    static QStringList roles()
    {
        QStringList list;
        for (const ZRValue& storage : controller().library())
            list << storage.toDictionary().stringForKey(QStringLiteral("Top Level"));
        return list;
    }
    // The names (or "Library Section" names) of a container's raw children.
    static QStringList childNames(const ZRDictionary& container)
    {
        QStringList names;
        for (const ZRValue& child : container.arrayForKey(QStringLiteral("Children"))) {
            // Values that give no item are skipped, so the list can be shorter than the
            // container's children.
            if (std::shared_ptr<ZRLibraryItem> item = ZRLibraryItemFromValue(child))
                names << item->displayName();
        }
        return names;
    }

    // Made together with the object, so SetUp can already take its path.
    std::unique_ptr<QTemporaryDir> folder = ZRTestEnvironment::makeTemporaryFolder();
    QString libraryFolder;
    QStringList alerts;
    int alertAnswer = 0;
    QStringList logged;
    ZRLogHandler previousLogHandler;
};
