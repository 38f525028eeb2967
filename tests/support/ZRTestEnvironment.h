#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

// Every test program runs in a fresh home: HOME, the XDG folders and so the caches
// folder and the settings files all lie in one temporary folder made at start-up
// and removed at exit. No test touches the real home.
class ZRTestEnvironment {
public:
    // Made by the test main before anything reads a path.
    static void setUp();
    // The temporary home of this test program.
    static QString homePath();
    // A fresh, empty folder for one test, removed when the returned object goes.
    static std::unique_ptr<QTemporaryDir> makeTemporaryFolder();
    // Forgets every user default of the application's domain and removes its file.
    static void resetUserDefaults();
    // The folder of the checked-in test fixtures.
    static QString dataPath(const QString& name);
};
