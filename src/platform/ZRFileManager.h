#pragma once

#include <QList>
#include <QUrl>

#include <functional>

// The desktop's file manager, asked over D-Bus (org.freedesktop.FileManager1) to
// show items selected in their folders or to open folders. When no file manager
// answers, the folders are opened with the desktop's default application instead.
class ZRFileManager {
public:
    // Selects the items in windows of their folders.
    static void showItems(const QList<QUrl>& urls);
    // Opens the folders themselves.
    static void showFolders(const QList<QUrl>& urls);

    // How folders are opened when no file manager answers; the default opens them
    // with the desktop's services. Tests replace it.
    using URLOpener = std::function<bool(const QUrl& url)>;
    static void setFallbackOpener(URLOpener opener);
};
