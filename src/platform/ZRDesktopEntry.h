#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// An application installed on the desktop, as its freedesktop desktop entry
// (a ".desktop" file in one of the XDG applications folders) describes it. Files
// are opened with an application by running its "Exec" line as a program with an
// argument list, never through a shell.
//
// Only installed entries are accepted: an application named by a stored setting
// or a library file is looked up among them, so a path from elsewhere never
// becomes a command line of its own.
class ZRDesktopEntry {
public:
    // The installed entry an application reference names: the path of a
    // ".desktop" file inside an applications folder, a desktop-file ID
    // ("org.example.Player.desktop"), or the path of the program an installed
    // entry runs. None for anything else.
    static std::optional<ZRDesktopEntry> installedEntryForApplication(const QString& application);
    // Reads one entry file; none when it is no application entry with an "Exec" line.
    static std::optional<ZRDesktopEntry> entryWithContentsOfFile(const QString& path);

    QString path() const { return m_path; }
    QString name() const { return m_name; }
    // The desktop-file ID: the path below its applications folder with "/" as "-"
    // ("org.example.Player.desktop"); the file name for a file outside them.
    QString desktopFileID() const { return m_desktopFileID; }
    // The MIME types it opens ("MimeType"), its icon ("Icon": a theme name or a
    // path) and whether it asks to stay out of menus ("NoDisplay").
    QStringList mimeTypes() const { return m_mimeTypes; }
    QString iconName() const { return m_iconName; }
    bool isNoDisplay() const { return m_noDisplay; }
    // Whether the "Exec" line takes several files or URLs at once (%F, %U); an
    // entry with %f, %u or none is started once per file.
    bool takesSeveralURLs() const;
    // The "Exec" line split into program and arguments, field codes still in it.
    QStringList execArguments() const { return m_execArguments; }

    // The program and its arguments for opening the URLs: "%u", "%f" stand for
    // the first URL (a local file as its path for "%f"), "%U", "%F" for all of
    // them, "%c" for the name, "%%" for "%"; other field codes are dropped. An
    // entry without a field code gets no URL (as the desktop's launchers do).
    QStringList commandForURLs(const QList<QUrl>& urls) const;
    // Starts the application on the URLs, detached, without a shell: once for all
    // of them when it takes several, else once per URL. Answers whether every start
    // succeeded; `handed` (may be null) receives the URLs handed to a started program.
    bool launchWithURLs(const QList<QUrl>& urls, QList<QUrl>* handed = nullptr) const;

    // The folders that hold installed entries, most important first.
    static QStringList applicationsFolders();

    // The installed entry of an application named as a person would name it: its
    // "Name" (ignoring case) or its desktop-file ID without ".desktop". None
    // when no installed entry has that name.
    static std::optional<ZRDesktopEntry> installedEntryNamed(const QString& name);

    // The installed entry the desktop opens URLs of the scheme with ("http"): the
    // first installed entry of "x-scheme-handler/<scheme>" in the "Default
    // Applications" of the freedesktop mimeapps.list files, the user's first. None
    // when no list names one.
    static std::optional<ZRDesktopEntry> defaultEntryForURLScheme(const QString& scheme);
    // The mimeapps.list files in their order of importance.
    static QStringList mimeAppsListPaths();

private:
    QString m_path;
    QString m_name;
    QString m_desktopFileID;
    QString m_iconName;
    QStringList m_mimeTypes;
    QStringList m_execArguments;
    bool m_noDisplay = false;
};
