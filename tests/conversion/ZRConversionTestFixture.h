#pragma once

// What the conversion tests share: the application controller with its
// converter replaced by a stand-in (or the real tool), library movies made from
// files in a test folder, the runs the stand-in logged, and the notification
// center listening before the first conversion starts.

#include "app/ZRMainController.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "support/ZRLogCapture.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class ZRConversionTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static ZRMainController& controller() { return *ZRMainController::defaultController(); }
    // A library movie of the file (made with a few bytes when missing), with a
    // unique ID of this test program's own (so that no other program's updates
    // meet it on the shared bus).
    std::shared_ptr<ZRMovieRepresentationOriginal> movieAt(const QString& name);
    // Records a conversion to the exporter (settings empty: its defaults), as the
    // convert command does; with a path, an export to it.
    static bool convert(const std::shared_ptr<ZRMovieRepresentationOriginal>& movie, const QString& identifier,
        const QString& exportPath = QString());

    // The stand-in's runs so far: the unique IDs, and the process identifiers.
    QStringList runIDs() const;
    QList<qint64> runProcessIdentifiers() const;
    // The exporter identifier and the "Video Bit Rate" of each run's request.
    QStringList runExporters() const;
    QStringList runBitRates() const;
    // Stand-ins started from now on wait after their progress update until release().
    void hold();
    void release();
    // Waits until every order has ended (the queue is empty and nothing runs).
    static bool waitUntilAllEnded(const QList<std::shared_ptr<ZRMovieRepresentationOriginal>>& movies);
    // Waits until the notification center has passed on everything posted so far
    // (a probe of our own comes back).
    static bool waitForPostedNotifications();
    // The file in the test Trash of that name.
    static QString trashedFile(const QString& name);
    static void useRealConverter();
    // Whether a line logged during the test contains the text.
    bool logged(const QString& text) const;

    QString path(const QString& name) const { return folder->filePath(name); }

    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<ZRLogCapture> log;
    QString holdFile;
};
