/*
 * Resolves a path to an installed desktop entry and starts that entry's program on a URL.
 * installedApplicationForPath finds the entry, readEntry parses it and keeps its Exec value as
 * words, commandLineForURL puts the file or URL in place of the field codes, and openURL starts
 * the result. The Exec value is split before the file is put in, so a file name with spaces or
 * quotes stays one argument.
 */
#include "platform/ZRDesktopApplication.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

QStringList ZRDesktopApplication::applicationFolders()
{
    return QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
}

QStringList ZRDesktopApplication::execWords(const QString& exec)
{
    // Walks the value once with two states. For example, "/opt/my app/run" in quotes followed by
    // -t %U gives three words: /opt/my app/run, -t and %U. inWord is kept apart from the text so
    // that an empty pair of quotes still yields an empty word.
    QStringList words;
    QString word;
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted) {
            // Inside quotes a backslash takes the next character as it is and skips it, so an
            // escaped quote does not end the quoted part. Outside quotes a backslash is an
            // ordinary character.
            if (c == QLatin1Char('\\') && i + 1 < exec.size()) {
                word += exec.at(++i);
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                word += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = inWord = true;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // A quote left open makes the whole value malformed; readEntry then rejects the entry for
    // having no words.
    if (quoted)
        return {};
    if (inWord)
        words << word;
    return words;
}

std::optional<ZRDesktopApplication> ZRDesktopApplication::readEntry(const QString& entryPath)
{
    QFile file(entryPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    QTextStream stream(&file);
    bool inEntry = false;
    QString type, exec, name;
    bool hidden = false;
    while (!stream.atEnd()) {
        const QString line = stream.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Other groups, such as the desktop actions, have Name and Exec keys of their own,
            // which must not overwrite those of the main group.
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inEntry)
            continue;
        // Skips blank lines and lines without a key. Keys are compared whole, so a translated
        // "Name[de]" does not match and the plain Name is kept.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (key == QLatin1String("Type"))
            type = value;
        else if (key == QLatin1String("Exec"))
            exec = value;
        else if (key == QLatin1String("Name"))
            name = value;
        else if (key == QLatin1String("Hidden"))
            hidden = value == QLatin1String("true");
    }
    ZRDesktopApplication application;
    application.m_exec = execWords(exec);
    // Guarantees at least one Exec word in each entry returned, which installedApplicationForPath
    // relies on when it takes the first.
    if (type != QLatin1String("Application") || hidden || application.m_exec.isEmpty())
        return std::nullopt;
    application.m_entryPath = entryPath;
    application.m_name = name;
    return application;
}

std::optional<ZRDesktopApplication> ZRDesktopApplication::installedApplicationForPath(const QString& applicationPath)
{
    if (applicationPath.isEmpty())
        return std::nullopt;
    const QString path = QFileInfo(applicationPath).absoluteFilePath();
    const QStringList folders = applicationFolders();
    if (path.endsWith(QLatin1String(".desktop"))) {
        // Links and ".." are resolved on both sides, so the entry's real location decides. A
        // missing file gives an empty path and matches no folder.
        const QString canonical = QFileInfo(path).canonicalFilePath();
        for (const QString& folder : folders) {
            const QString root = QFileInfo(folder).canonicalFilePath();
            // An empty root, from a folder that does not exist, would otherwise turn into "/" and
            // match every absolute path. The added slash keeps
            // "/usr/share/applications-old/a.desktop" from passing as part of
            // "/usr/share/applications".
            if (!root.isEmpty() && canonical.startsWith(root + QLatin1Char('/')))
                return readEntry(canonical);
        }
        return std::nullopt;
    }
    // A program: accepted when an installed entry runs exactly it.
    const QString program = QFileInfo(path).canonicalFilePath();
    if (program.isEmpty())
        return std::nullopt;
    // Reads the entries folder by folder until one matches, so the first match in folder order
    // wins when several entries run the same program.
    for (const QString& folder : folders) {
        QDirIterator entries(folder, { QStringLiteral("*.desktop") }, QDir::Files, QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const auto application = readEntry(entries.next());
            if (!application)
                continue;
            // A bare program name is looked up in PATH, then links are resolved as they were for
            // the requested program. Only the first word is compared; the arguments play no part.
            const QString executable = QStandardPaths::findExecutable(application->m_exec.constFirst());
            if (!executable.isEmpty() && QFileInfo(executable).canonicalFilePath() == program)
                return application;
        }
    }
    return std::nullopt;
}

QStringList ZRDesktopApplication::commandLineForURL(const QUrl& url) const
{
    const QString file = url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded);
    const QString address = url.toString(QUrl::FullyEncoded);
    QStringList words;
    bool placed = false;
    for (const QString& word : m_exec) {
        // Field codes: %f %F the file, %u %U the URL; the others are dropped.
        if (word == QLatin1String("%f") || word == QLatin1String("%F")) {
            words << file;
            placed = true;
            continue;
        }
        if (word == QLatin1String("%u") || word == QLatin1String("%U")) {
            words << (url.isLocalFile() ? file : address);
            placed = true;
            continue;
        }
        // Drops a word that is just another field code, such as %i or %c, and leaves "%%" for the
        // replacement below.
        if (word.size() == 2 && word.startsWith(QLatin1Char('%')) && word != QLatin1String("%%"))
            continue;
        QString text = word;
        text.replace(QLatin1String("%%"), QLatin1String("%"));
        words << text;
    }
    // An entry without a file or URL code still receives the file, as its last argument.
    if (!placed)
        words << file;
    return words;
}

bool ZRDesktopApplication::openURL(const QUrl& url) const
{
    QStringList words = commandLineForURL(url);
    if (words.isEmpty())
        return false;
    // takeFirst removes the program, so that words holds only the arguments passed on below.
    const QString program = QStandardPaths::findExecutable(words.takeFirst());
    if (program.isEmpty())
        return false;
    // True means that the process started, not that it could open the URL.
    return QProcess::startDetached(program, words);
}
