/*
 * Works out which installed applications can open a whole set of movies and gives each a unique
 * display name. One pass over the movies compares their stored application paths and intersects
 * the desktop entries found for each kind of URL. The fallback entry, the hex editor and the
 * removal of this application's own entry follow in that order. Names are made unique last,
 * because the counts must cover just the candidates that stay.
 */
#include "app/menus/ZROpenWithApplications.h"

#include "foundation/ZRPathExtensions.h"
#include "foundation/ZRStringExtensions.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "platform/ZRDesktopEntryIndex.h"
#include "platform/values/ZRUserDefaults.h"

#include <QFileInfo>
#include <QSet>

namespace {
// What decides a URL's applications: its scheme, or its extension. Movies of one
// kind share the answer, so a large selection asks the index once per kind.
QString kindOfURL(const QUrl& url)
{
    // A remote URL is keyed by its scheme and a colon, as in "https:", the rest by the last
    // extension in lower case, so "clip.tar.GZ" gives "gz". The colon keeps a scheme apart from an
    // extension spelled the same. Files without an extension share the empty kind.
    if (!url.isLocalFile() && !url.scheme().isEmpty())
        return url.scheme().toLower() + u':';
    return QFileInfo(url.isLocalFile() ? url.toLocalFile() : url.path()).suffix().toLower();
}

struct Candidate {
    QString path;
    QString name;
    QString desktopFileID;
};

// The candidates by entry path, in the order first met.
struct CandidateList {
    QList<Candidate> candidates;
    QSet<QString> paths;
    void add(const ZRDesktopEntry& entry)
    {
        if (paths.contains(entry.path()))
            return;
        paths.insert(entry.path());
        candidates.append({ entry.path(), entry.name(), entry.desktopFileID() });
    }
    // The path set shrinks with the list, so an entry dropped here can be added again later, as
    // the hex editor may be.
    void keepOnly(const QSet<QString>& kept)
    {
        candidates.removeIf([&kept](const Candidate& candidate) { return !kept.contains(candidate.path); });
        paths.intersect(kept);
    }
};

QString folderOf(const Candidate& candidate)
{
    return readablePathRepresentationRelativeToPath(candidate.path, QString(), false, true);
}
} // namespace

QString ZROpenWithApplications::hexEditorDesktopFileID()
{
    const QString stored
        = ZRUserDefaults::standardUserDefaults().stringForKey(QStringLiteral("Hex Editor Desktop Entry"));
    return stored.isEmpty() ? QStringLiteral("org.gnome.GHex.desktop") : stored;
}

ZRDictionary ZROpenWithApplications::applicationsForMovieRepresentations(
    const ZRArray& movies, bool includeMe, std::optional<QString>* commonDefaultApplicationPath)
{
    ZRDesktopEntryIndex& index = ZRDesktopEntryIndex::sharedIndex();
    QHash<QString, QSet<QString>> pathsByKind;
    CandidateList list;
    bool haveCandidates = false;
    QString referencePath;
    bool haveReference = false;
    // Ends at 0 when no movie has a URL, at 1 when all agree, and higher otherwise. Paths A, B, B
    // give 3, so it is not the number of distinct paths.
    int differentPaths = 0;
    for (const ZRValue& value : movies) {
        const auto movie = value.objectAs<ZRMovieRepresentationPrototype>();
        const QUrl url = movie ? movie->URL() : QUrl();
        // Values that are no movie representation or have no URL affect neither the common path
        // nor the candidates.
        if (url.isEmpty())
            continue;
        // The first movie's application is the reference; each movie with another
        // one counts once more.
        const QString applicationPath = movie->applicationPath();
        if (!haveReference) {
            referencePath = applicationPath;
            haveReference = true;
            differentPaths = 1;
        } else if (applicationPath != referencePath) {
            ++differentPaths;
        }
        const QString kind = kindOfURL(url);
        auto known = pathsByKind.find(kind);
        if (known == pathsByKind.end()) {
            QSet<QString> paths;
            const QList<ZRDesktopEntry> entries = index.entriesForURL(url);
            for (const ZRDesktopEntry& entry : entries)
                paths.insert(entry.path());
            // The first kind with entries seeds the list and later kinds can only shrink it: A, B,
            // C followed by a kind with B, C, D leaves B, C.
            if (!haveCandidates && !entries.isEmpty()) {
                for (const ZRDesktopEntry& entry : entries)
                    list.add(entry);
                haveCandidates = true;
            }
            known = pathsByKind.insert(kind, paths);
            // Movies without applications do not narrow the list; movies of a kind
            // met before narrow it no further.
            if (haveCandidates && !known->isEmpty())
                list.keepOnly(*known);
        }
    }
    const bool pathIsCommon = differentPaths == 1;

    // The list is empty here if no kind had entries or if the kinds have none in common. The
    // application all movies already store is then offered, provided its file still exists.
    if (list.candidates.isEmpty() && pathIsCommon && !referencePath.isEmpty() && QFileInfo::exists(referencePath)) {
        if (const auto entry = ZRDesktopEntry::installedEntryForApplication(referencePath))
            list.add(*entry);
    }
    // Added after the narrowing, so that no kind of movie can drop it; add ignores it if it is a
    // candidate already.
    if (const auto hexEditor = index.entryWithDesktopFileID(hexEditorDesktopFileID()))
        list.add(*hexEditor);
    if (!includeMe)
        list.candidates.removeIf(
            [](const Candidate& candidate) { return candidate.desktopFileID == ownDesktopFileID(); });

    // Unique names: an ambiguous name is keyed with its folder, and with its ID
    // too when two of the name share a folder.
    QHash<QString, int> countByName;
    // With three entries named Player in folders F, F and G, the name counts 3 and its form with F
    // counts 2: the first two get folder and ID, the third just its folder.
    QHash<QString, int> countByNameAndFolder;
    for (const Candidate& candidate : std::as_const(list.candidates)) {
        ++countByName[candidate.name];
        ++countByNameAndFolder[candidate.name + spacedDashString() + folderOf(candidate)];
    }
    ZRDictionary applications = ZRDictionary::create();
    for (const Candidate& candidate : std::as_const(list.candidates)) {
        QString key = candidate.name;
        if (countByName.value(candidate.name) > 1) {
            // This must be built exactly as in the counting loop, or the lookup below finds 0 and
            // the ID is left out.
            key += spacedDashString() + folderOf(candidate);
            if (countByNameAndFolder.value(key) > 1)
                key += QStringLiteral(" (%1)").arg(candidate.desktopFileID);
        }
        applications.setObject(candidate.path, key);
    }
    if (applications.isEmpty())
        return ZRDictionary();
    // Otherwise the caller's optional is left untouched rather than reset, so it should be empty
    // beforehand.
    if (commonDefaultApplicationPath && pathIsCommon)
        *commonDefaultApplicationPath = referencePath;
    return applications;
}
