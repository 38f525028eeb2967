#pragma once

#include <QString>

// The application's entry in the desktop's launcher or task bar, reached through
// the "com.canonical.Unity.LauncherEntry" signals on the session bus: one count
// badge and one progress bar. Without a session bus, or when no launcher listens,
// the updates go nowhere and cost nothing.
class ZRLauncherEntry {
public:
    // The object path of the signals.
    static QString objectPath();
    // "application://<desktop file name>", the entry the launcher matches.
    static QString applicationURI();

    // Sends the count (shown when countVisible) and the progress 0...1 (shown when
    // progressVisible). Answers whether a signal was sent.
    static bool update(qint64 count, bool countVisible, double progress, bool progressVisible);
};
