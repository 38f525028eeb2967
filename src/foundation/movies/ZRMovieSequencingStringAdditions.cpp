#include "foundation/movies/ZRMovieSequencingStringAdditions.h"

#include "foundation/ZRPathExtensions.h"
#include "platform/values/ZRUserDefaults.h"

#include <QFileInfo>

#include <algorithm>
#include <atomic>

namespace {
ZRUserDefaults& defaults()
{
    return ZRUserDefaults::standardUserDefaults();
}

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

using Words = std::initializer_list<const char*>;
// Each of these suffixes holds one "." only, at its start.
const Words kSequenceSuffixes = { ".mseq", ".moviesequence", ".mms", ".tms" };
const Words kTabooSuffixes = { ".library", ".libraryindex", ".movralibrary", ".tessalylibrary", ".srt", ".sub" };

// The last component as lastPathComponent answers it, without making a string.
QStringView lastComponentOf(QStringView path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    if (path == u"/")
        return path;
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? path : path.mid(slash + 1);
}

// The text from the last "." on (empty without one): a name ends with a suffix that
// holds no other "." exactly when this tail is the suffix.
QStringView dottedTail(QStringView name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QStringView() : name.mid(dot);
}

// Whether the text is the lower-case ASCII word: in any case when foldsAscii (the
// text is ASCII), else exactly (the text is lower-cased already).
bool isWord(QStringView text, QLatin1StringView lowercase, bool foldsAscii)
{
    if (text.size() != lowercase.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = text[i].unicode();
        if (foldsAscii && c >= u'A' && c <= u'Z')
            c = char16_t(c + (u'a' - u'A'));
        if (c != char16_t(lowercase[i].unicode()))
            return false;
    }
    return true;
}

bool isAnyWord(QStringView text, Words words, bool foldsAscii)
{
    return std::any_of(
        words.begin(), words.end(), [&](const char* word) { return isWord(text, QLatin1StringView(word), foldsAscii); });
}

// A lower-case name, or an ASCII name in any case (foldsAscii).
bool isNegligibleName(QStringView name, bool foldsAscii)
{
    return name.startsWith(u'.') || name.endsWith(u'\r')
        || isAnyWord(name, { "_ds_store", "desktop db", "desktop df" }, foldsAscii);
}

// Any name, in any case.
bool isMovieSequenceName(QStringView name)
{
    return std::any_of(kSequenceSuffixes.begin(), kSequenceSuffixes.end(),
        [&](const char* suffix) { return name.endsWith(QLatin1StringView(suffix), Qt::CaseInsensitive); });
}
} // namespace

// Names -----------------------------------------------------------------------

bool isNegligibleLowercaseFileName(const QString& lowercaseName)
{
    return isNegligibleName(lowercaseName, false);
}

bool isNegligibleFileName(const QString& name)
{
    return isNegligibleLowercaseFileName(name.toLower());
}

bool isTabooFileNameOrSequence(const QString& nameOrPath, bool* isSequence)
{
    // A name in plain ASCII (nearly every one) is tested without a lower-cased copy:
    // its letters lower-case to ASCII letters, so comparing them folded answers as
    // comparing the lower-cased text does. Other names are lower-cased, since
    // lower-casing may change their length.
    const bool ascii = isAscii(nameOrPath);
    const QString lowercased = ascii ? QString() : nameOrPath.toLower();
    const QStringView name = ascii ? QStringView(nameOrPath) : QStringView(lowercased);
    // Callers pass whole paths too: a hidden name is a matter of the last component.
    if (isNegligibleName(lastComponentOf(name), ascii))
        return true;
    const QStringView tail = dottedTail(name);
    if (isAnyWord(tail, kTabooSuffixes, ascii))
        return true;
    if (isSequence)
        *isSequence = isAnyWord(tail, kSequenceSuffixes, ascii);
    return false;
}

// Paths -----------------------------------------------------------------------

bool isNetworkPath(const QString& path)
{
    return path == QLatin1String("Network") || path == QLatin1String("Network/") || path == QLatin1String("/Network")
        || path == QLatin1String("/Network/");
}

bool isTabooSystemPath(const QString& path)
{
    static const QStringList paths = {
        // The other system's own folders, found on disks that come from it.
        QStringLiteral("/automount"), QStringLiteral("/Desktop Folder"), QStringLiteral("/dev"),
        QStringLiteral("/etc"), QStringLiteral("/mach"), QStringLiteral("/mach.sym"), QStringLiteral("/mach_kernel"),
        QStringLiteral("/opt"), QStringLiteral("/tmp"), QStringLiteral("/var"),
        // This system's: kernel interfaces and the root folders of the installation.
        QStringLiteral("/proc"), QStringLiteral("/sys"), QStringLiteral("/run"), QStringLiteral("/bin"),
        QStringLiteral("/sbin"), QStringLiteral("/boot"), QStringLiteral("/lib"), QStringLiteral("/lib32"),
        QStringLiteral("/lib64"), QStringLiteral("/libx32"), QStringLiteral("/usr"), QStringLiteral("/lost+found"),
    };
    return paths.contains(path);
}

bool isWhitelistedFileName(const QString& name)
{
    const QStringList entries = defaults().stringArrayForKey(QStringLiteral("Whitelist"));
    if (entries.isEmpty())
        return true;
    QString text = pathExtension(name);
    if (text.isEmpty())
        text = QStringLiteral("_ . _");
    for (QString entry : entries) {
        if (entry.startsWith(QLatin1Char('.')))
            entry.remove(0, 1);
        if (entry.isEmpty())
            continue;
        // Extensions are no paths: "MOV" and "mov" name the same kind of file.
        if (matchesQuery(text, entry))
            return true;
    }
    return false;
}

bool isBlacklistedPath(const QString& path)
{
    for (const QString& entry : defaults().stringArrayForKey(QStringLiteral("Blacklist"))) {
        if (matchesQuery(path, stringByExpandingTildeInPath(entry), Qt::CaseSensitive))
            return true;
    }
    return false;
}

bool isFolderPath(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool isPackagePath(const QString& path)
{
    // The name first: only a folder of a package's name costs a look at the disk.
    const QString name = lastPathComponent(path);
    if (!isMovieSequenceName(name) && name.compare(QLatin1String("avchd"), Qt::CaseInsensitive) != 0
        && name.compare(QLatin1String("bdmv"), Qt::CaseInsensitive) != 0)
        return false;
    if (defaults().boolForKey(QStringLiteral("Ignore AVCHD Bundles"))
        && (name == QLatin1String("AVCHD") || name == QLatin1String("BDMV")))
        return false;
    return isFolderPath(path);
}

// Aliases (symbolic links) -------------------------------------------------------

bool isAliasPath(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isSymLink();
}

QString resolvedAliasPathOrNil(const QString& path, bool* isDirectory)
{
    if (!isAliasPath(path))
        return QString();
    QString current = path;
    // The kernel's own limit of links followed in one lookup.
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(current);
        if (!info.isSymLink()) {
            if (!info.exists())
                return QString();
            if (isDirectory)
                *isDirectory = info.isDir();
            return current;
        }
        current = info.symLinkTarget();
        if (current.isEmpty())
            return QString();
    }
    return QString();
}

QString stringByResolvingAliasesInPath(const QString& path)
{
    if (!path.startsWith(QLatin1Char('/')))
        return path;
    QString accumulated = QStringLiteral("/");
    bool resolvedAny = false;
    for (const QString& component : path.mid(1).split(QLatin1Char('/'))) {
        accumulated = stringByAppendingPathComponent(accumulated, component);
        if (isAliasPath(accumulated)) {
            const QString target = resolvedAliasPathOrNil(accumulated);
            if (!target.isNull()) {
                accumulated = target;
                resolvedAny = true;
            }
        }
    }
    return resolvedAny ? accumulated : path;
}

QString stringByExpandingTildeAndResolvingAliasesInPath(const QString& path)
{
    return stringByResolvingAliasesInPath(stringByExpandingTildeInPath(path));
}

// The import filter ---------------------------------------------------------------

QString itemPathWithBasePath(const QString& name, const QString& basePath, bool* isSequence, bool checkWhitelist,
    bool checkBlacklist)
{
    if (name.isEmpty())
        return QString();
    if (isTabooFileNameOrSequence(name, isSequence))
        return QString();
    const QString path = basePath.isEmpty() ? name : stringByAppendingPathComponent(basePath, name);
    if (isNetworkPath(path) || isTabooSystemPath(path))
        return QString();
    if (checkBlacklist && isBlacklistedPath(path))
        return QString();
    if (!checkWhitelist || isWhitelistedFileName(name))
        return path;
    // Plain folders always pass, so that walks can descend into them.
    if (isFolderPath(path) && !isPackagePath(path))
        return path;
    return QString();
}

// Text ------------------------------------------------------------------------

QString trimmedString(const QString& text)
{
    return text.trimmed();
}

bool matchesQuery(const QString& text, const QString& pattern, Qt::CaseSensitivity sensitivity)
{
    if (pattern.isEmpty())
        return false;
    if (!pattern.contains(QLatin1Char('*')))
        return text.compare(pattern, sensitivity) == 0;
    const bool ignoreCase = sensitivity == Qt::CaseInsensitive;
    QString remaining = (ignoreCase ? text.toLower() : text).normalized(QString::NormalizationForm_C);
    const QString normalizedPattern = (ignoreCase ? pattern.toLower() : pattern).normalized(QString::NormalizationForm_C);
    QStringList pieces = normalizedPattern.split(QLatin1Char('*'));
    for (QString& piece : pieces)
        piece = piece.trimmed();
    const QString& first = pieces.first();
    if (!first.isEmpty()) {
        if (!remaining.startsWith(first))
            return false;
        remaining.remove(0, first.size());
    }
    const QString& last = pieces.last();
    if (!last.isEmpty()) {
        if (!remaining.endsWith(last))
            return false;
        remaining.chop(last.size());
    }
    for (qsizetype i = 1; i + 1 < pieces.size(); ++i) {
        const QString& piece = pieces.at(i);
        // Two adjacent asterisks leave an empty piece, which is never found.
        const qsizetype found = piece.isEmpty() ? -1 : remaining.indexOf(piece);
        if (found < 0)
            return false;
        remaining.remove(0, found + piece.size());
    }
    return true;
}

// Movies ----------------------------------------------------------------------

namespace {
std::atomic<double> gLoadingTimeout{-1.0};
}

double asynchronousLoadingTimeout()
{
    const double cached = gLoadingTimeout.load();
    if (cached >= 0)
        return cached;
    double timeout = -1.0;
    // The application reads its own values (saved or not); the tools read its file.
    const QString domainName = ZRUserDefaults::applicationDomainName();
    ZRUserDefaults& standard = ZRUserDefaults::standardUserDefaults();
    const ZRDictionary domain = standard.domainName() == domainName ? standard.persistentValues()
                                                                    : ZRUserDefaults::persistentDomainForName(domainName);
    const ZRValue value = domain.objectForKey(QStringLiteral("Asynchronous Movie Loading Timeout"));
    if (value.answersNumberConversion() && value.floatValue() > 0.099f)
        timeout = value.floatValue();
    if (timeout < 0)
        timeout = 10.0;
    gLoadingTimeout.store(timeout);
    return timeout;
}

void resetAsynchronousLoadingTimeoutForTesting()
{
    gLoadingTimeout.store(-1.0);
}
