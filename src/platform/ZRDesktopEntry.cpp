/*
 * Parses desktop entry files into ZRDesktopEntry values, finds installed ones and starts their
 * programs. entryWithContentsOfFile is the one place that reads an entry: it undoes the value
 * escapes, then splits the Exec line into arguments, and the lookups by path, ID, name or URL
 * scheme return what it accepts. launchWithURLs has commandForURLs turn the stored arguments into
 * a command for each start. The lookups walk the applications folders in order, stop at the first
 * match and keep no cache, so they read the disk anew.
 */
#include "platform/ZRDesktopEntry.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>

namespace {

// The escapes of desktop-entry string values: \s, \n, \t, \r and \\.
QString unescapedValue(const QString& value)
{
    QString result;
    result.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != u'\\' || i + 1 == value.size()) {
            result += c;
            continue;
        }
        // Stepping over the escaped character keeps it from starting an escape itself: two
        // backslashes and an s give a backslash and an s, not a backslash and a space.
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's':
            result += u' ';
            break;
        case 'n':
            result += u'\n';
            break;
        case 't':
            result += u'\t';
            break;
        case 'r':
            result += u'\r';
            break;
        default:
            result += next;
            break;
        }
    }
    return result;
}

// The "Exec" line's own quoting: arguments are separated by spaces; a double-quoted
// argument may hold spaces, and within it a backslash keeps '"', '`', '$' and '\'.
QStringList splitExecLine(const QString& line)
{
    QStringList arguments;
    QString current;
    // Tells an empty quoted argument from no argument at all: "" sets it while current stays
    // empty, so an empty string is appended, whereas a run of spaces adds nothing.
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            // The value escapes were undone before this, so a backslash here is the second layer:
            // four in the file arrive as two and leave one in the argument.
            if (c == u'\\' && i + 1 < line.size()) {
                current += line.at(++i);
            } else if (c == u'"') {
                quoted = false;
            } else {
                current += c;
            }
        } else if (c == u'"') {
            quoted = true;
            inArgument = true;
        } else if (c == u' ' || c == u'\t') {
            if (inArgument)
                arguments.append(current);
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument)
        arguments.append(current);
    return arguments;
}

// Resolves symlinks and ".."; the result is empty when the file does not exist, which the callers
// use as their test for that.
QString canonicalPath(const QString& path) { return QFileInfo(path).canonicalFilePath(); }

bool isInsideFolder(const QString& canonicalFile, const QString& folder)
{
    const QString canonicalFolder = canonicalPath(folder);
    // The added "/" keeps "/usr/share/applications-old/x" from passing as inside
    // "/usr/share/applications". Without the empty test a missing folder would leave "/" as the
    // prefix, which every canonical path starts with.
    return !canonicalFolder.isEmpty() && canonicalFile.startsWith(canonicalFolder + u'/');
}

QString programPath(const QString& program)
{
    if (program.contains(u'/'))
        return canonicalPath(program);
    return canonicalPath(QStandardPaths::findExecutable(program));
}

// The ID of an entry file: its path below the first applications folder holding
// it, with "/" as "-".
QString desktopFileIDForPath(const QString& path)
{
    // Absolute but not canonical, so a symlinked path takes its ID from where the link lies, not
    // from the file it points to. "/usr/share/applications/kde/player.desktop" gives
    // "kde-player.desktop".
    const QString absolute = QFileInfo(path).absoluteFilePath();
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        const QString prefix = QDir(folder).absolutePath() + u'/';
        if (absolute.startsWith(prefix))
            return absolute.mid(prefix.size()).replace(u'/', u'-');
    }
    return QFileInfo(path).fileName();
}

} // namespace

QStringList ZRDesktopEntry::applicationsFolders()
{
    return QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
}

std::optional<ZRDesktopEntry> ZRDesktopEntry::entryWithContentsOfFile(const QString& path)
{
    QFile file(path);
    if (!path.endsWith(QStringLiteral(".desktop")) || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    QString type;
    QString name;
    QString exec;
    QString icon;
    QStringList mimeTypes;
    bool hidden = false;
    bool noDisplay = false;
    // Off until the main group's header is met and again after any other header, so the Name and
    // Exec of an action group do not overwrite the application's own.
    bool inMainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            inMainGroup = line == QStringLiteral("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inMainGroup || equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = unescapedValue(line.mid(equals + 1).trimmed());
        if (key == QStringLiteral("Type"))
            type = value;
        else if (key == QStringLiteral("Name"))
            name = value;
        else if (key == QStringLiteral("Exec"))
            exec = value;
        else if (key == QStringLiteral("Hidden"))
            hidden = value == QStringLiteral("true");
        else if (key == QStringLiteral("NoDisplay"))
            noDisplay = value == QStringLiteral("true");
        else if (key == QStringLiteral("Icon"))
            icon = value;
        else if (key == QStringLiteral("MimeType"))
            mimeTypes = value.split(u';', Qt::SkipEmptyParts);
    }
    // A missing or blank Exec gives no arguments and the entry is refused, so an accepted entry
    // has at least a program; installedEntryForApplication relies on that when it calls first().
    const QStringList arguments = splitExecLine(exec);
    if (hidden || type != QStringLiteral("Application") || arguments.isEmpty())
        return std::nullopt;
    ZRDesktopEntry entry;
    entry.m_path = path;
    entry.m_name = name;
    entry.m_execArguments = arguments;
    entry.m_iconName = icon;
    entry.m_noDisplay = noDisplay;
    // Lower case here matches the lower-cased names ZRDesktopEntryIndex looks types up by.
    for (const QString& mimeType : std::as_const(mimeTypes))
        entry.m_mimeTypes.append(mimeType.trimmed().toLower());
    entry.m_desktopFileID = desktopFileIDForPath(path);
    return entry;
}

std::optional<ZRDesktopEntry> ZRDesktopEntry::installedEntryForApplication(const QString& application)
{
    if (application.isEmpty())
        return std::nullopt;
    const QStringList folders = applicationsFolders();
    // A desktop-file ID.
    if (!application.contains(u'/')) {
        // The first folder holding the file decides, even when the entry in it is refused: a
        // user's copy marked Hidden thus removes the application instead of uncovering the
        // system's copy.
        for (const QString& folder : folders) {
            const QString path = QDir(folder).filePath(application);
            if (QFileInfo(path).isFile())
                return entryWithContentsOfFile(path);
        }
        return std::nullopt;
    }
    // Resolved before the folder test, so neither ".." nor a link inside an applications folder
    // leads to an entry file stored elsewhere.
    const QString target = canonicalPath(application);
    if (target.isEmpty())
        return std::nullopt;
    // The path of an installed entry file.
    if (target.endsWith(QStringLiteral(".desktop"))) {
        for (const QString& folder : folders) {
            if (isInsideFolder(target, folder))
                return entryWithContentsOfFile(target);
        }
        return std::nullopt;
    }
    // The program of an installed entry.
    for (const QString& folder : folders) {
        QDirIterator files(folder, { QStringLiteral("*.desktop") }, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const std::optional<ZRDesktopEntry> entry = entryWithContentsOfFile(files.next());
            // Both sides are canonical, so a program reached through a link still matches. Only
            // the first argument of the Exec line is compared.
            if (entry && programPath(entry->m_execArguments.first()) == target)
                return entry;
        }
    }
    return std::nullopt;
}

QStringList ZRDesktopEntry::commandForURLs(const QList<QUrl>& urls) const
{
    const auto fileArgument = [](const QUrl& url) { return url.isLocalFile() ? url.toLocalFile() : url.toString(); };
    QStringList command;
    // Field codes are filled in after the split, so a file name or title with spaces stays one
    // argument. With the name "Player", the arguments player, --title=%c and %u and two URLs give
    // player, --title=Player and the first URL.
    for (const QString& argument : m_execArguments) {
        if (argument == QStringLiteral("%U") || argument == QStringLiteral("%F")) {
            for (const QUrl& url : urls)
                command.append(argument == QStringLiteral("%U") ? url.toString() : fileArgument(url));
            continue;
        }
        QString expanded;
        // Set when a code yields nothing, including %u and %f without a URL. "--icon=%i" still
        // becomes "--icon=", since text remains, and an argument quoted as empty in the Exec line
        // is kept.
        bool dropped = false;
        for (qsizetype i = 0; i < argument.size(); ++i) {
            if (argument.at(i) != u'%' || i + 1 == argument.size()) {
                expanded += argument.at(i);
                continue;
            }
            const QChar code = argument.at(++i);
            if (code == u'%')
                expanded += u'%';
            else if ((code == u'u' || code == u'f') && !urls.isEmpty())
                expanded += code == u'u' ? urls.first().toString() : fileArgument(urls.first());
            else if (code == u'c')
                expanded += m_name;
            else
                dropped = true;
        }
        // An argument that was only a dropped field code ("%i", "%k") goes away.
        if (!(dropped && expanded.isEmpty()))
            command.append(expanded);
    }
    return command;
}

bool ZRDesktopEntry::takesSeveralURLs() const
{
    return std::any_of(m_execArguments.begin(), m_execArguments.end(),
        [](const QString& argument) { return argument == QStringLiteral("%U") || argument == QStringLiteral("%F"); });
}

bool ZRDesktopEntry::launchWithURLs(const QList<QUrl>& urls, QList<QUrl>* handed) const
{
    // Runs one command for one batch. The URLs are added to handed only after the start succeeded,
    // so after a partial failure the caller can tell which ones are left.
    const auto start = [this, handed](const QList<QUrl>& batch) {
        QStringList command = commandForURLs(batch);
        if (command.isEmpty())
            return false;
        const QString program = command.takeFirst();
        if (!QProcess::startDetached(program, command))
            return false;
        if (handed)
            handed->append(batch);
        return true;
    };
    const bool takesOneURL = std::any_of(m_execArguments.begin(), m_execArguments.end(),
        [](const QString& argument) { return argument.contains(QStringLiteral("%f")) || argument.contains(QStringLiteral("%u")); });
    // With no URL there is still one start. An entry without any of these field codes also starts
    // once, because its command is the same whatever URLs it is given.
    if (urls.size() <= 1 || takesSeveralURLs() || !takesOneURL)
        return start(urls);
    // "%f" and "%u" take one file: a start for each, as the desktop's launchers do.
    bool startedAll = true;
    // The call to start comes before startedAll in the condition: the other way round, one failure
    // would skip the remaining URLs.
    for (const QUrl& url : urls)
        startedAll = start({ url }) && startedAll;
    return startedAll;
}

std::optional<ZRDesktopEntry> ZRDesktopEntry::installedEntryNamed(const QString& name)
{
    if (name.isEmpty() || name.contains(u'/'))
        return std::nullopt;
    if (auto entry = installedEntryForApplication(name + QStringLiteral(".desktop")))
        return entry;
    // Folders in their order of importance, so the user's own entry wins.
    for (const QString& folder : applicationsFolders()) {
        QDirIterator files(folder, { QStringLiteral("*.desktop") }, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            std::optional<ZRDesktopEntry> entry = entryWithContentsOfFile(files.next());
            if (entry && entry->m_name.compare(name, Qt::CaseInsensitive) == 0)
                return entry;
        }
    }
    return std::nullopt;
}

QStringList ZRDesktopEntry::mimeAppsListPaths()
{
    // The desktops' own lists ("gnome-mimeapps.list") come before the common one in
    // each folder.
    QStringList names;
    // "ubuntu:GNOME" gives ubuntu-mimeapps.list, gnome-mimeapps.list, then mimeapps.list, and this
    // order repeats in every folder. When the variable is unset only the common name is left.
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts);
    for (const QString& desktop : desktops)
        names.append(desktop.toLower() + QStringLiteral("-mimeapps.list"));
    names.append(QStringLiteral("mimeapps.list"));
    QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    folders.append(applicationsFolders());
    QStringList paths;
    for (const QString& folder : folders) {
        for (const QString& name : names)
            paths.append(QDir(folder).filePath(name));
    }
    return paths;
}

namespace {
// The desktop-file IDs a mimeapps.list names as the default for the type.
QStringList defaultApplicationIDsInList(const QString& path, const QString& type)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    bool inDefaults = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'[')) {
            inDefaults = line == QStringLiteral("[Default Applications]");
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // The first line for the type answers and the rest of the file is not read.
        // "a.desktop;b.desktop;" gives two IDs, as the empty part after the last ";" is skipped.
        if (inDefaults && equals > 0 && line.left(equals).trimmed() == type)
            return line.mid(equals + 1).split(u';', Qt::SkipEmptyParts);
    }
    return {};
}
} // namespace

std::optional<ZRDesktopEntry> ZRDesktopEntry::defaultEntryForURLScheme(const QString& scheme)
{
    if (scheme.isEmpty() || scheme.contains(u'/'))
        return std::nullopt;
    const QString type = QStringLiteral("x-scheme-handler/") + scheme.toLower();
    for (const QString& list : mimeAppsListPaths()) {
        for (const QString& id : defaultApplicationIDsInList(list, type)) {
            // Only an installed entry, named by its plain ID.
            if (id.trimmed().contains(u'/'))
                continue;
            // An ID whose application is not installed is passed over, and the search goes on with
            // the next ID and then the next list.
            if (auto entry = installedEntryForApplication(id.trimmed()))
                return entry;
        }
    }
    return std::nullopt;
}
