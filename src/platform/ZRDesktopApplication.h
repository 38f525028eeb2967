#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// The applications installed on the desktop (freedesktop ".desktop" entries in the
// XDG applications folders), and opening a file or URL with one of them.
//
// An application named by a library file is never run as it stands: only an
// installed entry is accepted, its Exec line is split into a program and an
// argument list (the file goes in as one argument), and it is started without a
// shell.
class ZRDesktopApplication {
public:
    // The installed entry for an application path: the path of an entry file in
    // an applications folder, or a program that an installed entry runs. None when
    // the path names no installed application.
    static std::optional<ZRDesktopApplication> installedApplicationForPath(const QString& applicationPath);

    QString entryPath() const { return m_entryPath; }
    QString name() const { return m_name; }
    // The program and the arguments that open the URL (a file URL as its path).
    QStringList commandLineForURL(const QUrl& url) const;
    // Starts the application, detached, on the URL; false when it cannot start.
    bool openURL(const QUrl& url) const;

    // Splits an Exec value into its words (quotes and escapes of the entry format);
    // empty for a malformed value. Exposed for tests.
    static QStringList execWords(const QString& exec);
    // The folders searched for entries, most important first.
    static QStringList applicationFolders();

private:
    static std::optional<ZRDesktopApplication> readEntry(const QString& entryPath);
    QString m_entryPath;
    QString m_name;
    QStringList m_exec;
};
