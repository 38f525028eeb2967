/*
 * Readies what the smart groups of one refresh share, then decides which of them can keep their
 * last children. The order of calls matters: prepare gathers the needs of the groups' criteria and
 * fills the store's facts, groupsToEvaluate tests the store's changes against kept results, the
 * evaluation runs on several threads, and keepResults saves what it left. Facts, criteria and date
 * windows are held in lists that run parallel to the movies or groups, so an index found in one
 * list is used in another. What several threads may write at once (new containers, the expiry,
 * messages) goes through locks, while the per-group lists are sized beforehand so that a thread
 * can write its own group's element without one.
 */
#include "library/smart/ZRSmartGroupEvaluationContext.h"

#include "foundation/ZRConcurrentWork.h"
#include "foundation/ZRPathExtensions.h"
#include "foundation/ZRUtilities.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "library/smart/ZRSmartGroupEvaluator.h"
#include "library/tags/ZRTagEntry.h"
#include "platform/ZRLocalizedString.h"
#include "platform/ZRLog.h"
#include "platform/values/ZRUserDefaults.h"

#include <QApplication>
#include <QDate>
#include <QLocale>

#include <algorithm>
#include <bit>
#include <cmath>
#include <ctime>

namespace {
// A date in the form of a format with the conversions of the original platform's
// date descriptions ("%B %1d, %Y"): %B and %b month names, %A and %a weekday
// names, %d and %1d (or %e) the day, %m and %1m the month, %Y and %y the year.
QString formatDate(const QDate& date, const QString& format, const QLocale& locale)
{
    QString text;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        // A percent sign at the very end has no code after it and is copied like plain text.
        if (c != QLatin1Char('%') || i + 1 >= format.size()) {
            text += c;
            continue;
        }
        QChar code = format[++i];
        // The 1 is a prefix only when another character follows it. On the 5th, "%d" gives "05"
        // and "%1d" gives "5", while a format ending in "%1" keeps 1 as its code and is written
        // back unchanged below.
        const bool noPadding = code == QLatin1Char('1') && i + 1 < format.size();
        if (noPadding)
            code = format[++i];
        switch (code.unicode()) {
        case 'B': text += locale.monthName(date.month(), QLocale::LongFormat); break;
        case 'b': text += locale.monthName(date.month(), QLocale::ShortFormat); break;
        case 'A': text += locale.dayName(date.dayOfWeek(), QLocale::LongFormat); break;
        case 'a': text += locale.dayName(date.dayOfWeek(), QLocale::ShortFormat); break;
        case 'd':
            text += noPadding ? QString::number(date.day()) : QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'));
            break;
        case 'e': text += QString::number(date.day()); break;
        case 'm':
            text += noPadding ? QString::number(date.month())
                              : QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0'));
            break;
        case 'Y': text += QString::number(date.year()); break;
        // Two digits with a leading zero, so 2005 gives "05".
        case 'y': text += QStringLiteral("%1").arg(date.year() % 100, 2, 10, QLatin1Char('0')); break;
        case '%': text += QLatin1Char('%'); break;
        default:
            // An unknown conversion is put back as it was written, with the 1 that was skipped
            // over, so "%1Q" stays "%1Q".
            text += QLatin1Char('%');
            if (noPadding)
                text += QLatin1Char('1');
            text += code;
        }
    }
    return text;
}

// Year first and zero-padded, so that comparing these names as text gives the order of the days
// for four-digit years, which the translated month names cannot do.
QString dayName(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

// The calendar day of the date in the user's time zone. The C library's
// conversion is safe on several threads at once and, unlike QDateTime's local
// time, does not make the threads wait for each other.
QDate localDay(const ZRDate& date)
{
    // Rounded down rather than toward zero: half a second before 1970 is -0.5 and must become -1,
    // the last second of 1969, not 0.
    const time_t seconds = time_t(std::floor(date.secondsSince1970));
    struct tm parts {};
    // The conversion fails when the year does not fit its fields; Qt's slower conversion then
    // gives the day.
    if (!localtime_r(&seconds, &parts))
        return date.toDateTime().toLocalTime().date();
    // The C library counts years from 1900 and months from 0, QDate from year 0 and month 1.
    return QDate(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday);
}

// Keeps the first place of a value and adds new ones at the end, so indexes already handed out for
// the list stay right.
void appendOnce(QStringList& list, const QString& value)
{
    if (!list.contains(value))
        list.append(value);
}
} // namespace

// The store is held by reference and the facts are pointed to inside it, so it must outlive this
// context.
ZRSmartGroupEvaluationContext::ZRSmartGroupEvaluationContext(
    ZRDictionary containersByID, QStringList libraryPaths, ZRSmartMovieFactsStore& store)
    : m_containersByID(std::move(containersByID))
    , m_libraryPaths(std::move(libraryPaths))
    , m_store(store)
{
}

// The needs of all groups must be known before the first movie is asked, because they decide both
// what takeFacts reads and whether the store's older facts still serve.
void ZRSmartGroupEvaluationContext::prepare(const QList<ZRLibraryContainer>& groups, const ZRArray& movies)
{
    ZRUserDefaults& defaults = ZRUserDefaults::standardUserDefaults();
    // One date for every date rule of the refresh.
    const ZRDate now = ZRDate::now();
    m_strictness = defaults.integerForKey(QStringLiteral("Subdivision Strictness"));
    m_dateSortingBinSize = defaults.integerForKey(QStringLiteral("Date Sorting Bin Size"));
    m_nameRuleAppliesToURL = defaults.boolForKey(QStringLiteral("Apply Smart Group Name Criterion To URL"));
    m_subgroupsInferDates = defaults.boolForKey(QStringLiteral("Subsmart Groups Infer Dates"));
    m_otherName = ZRLocalizedString("Other");
    m_noRatingName = ZRLocalizedString("No Rating");
    m_neverName = ZRLocalizedString("Never");

    m_criteria.clear();
    m_criteria.reserve(size_t(groups.size()));
    // Sized here once for all groups: the evaluating threads write to their own elements, which
    // must not move meanwhile.
    m_dateWindows.assign(size_t(groups.size()), {});
    m_subtreeContainers.assign(size_t(groups.size()), {});
    m_groupIndexes.clear();
    for (ZRLibraryContainer group : groups) {
        // The size before the push at the end of the loop is this group's index, the same in all
        // lists held by group.
        m_groupIndexes.insert(group.record().identity(), qsizetype(m_criteria.size()));
        ZRSmartCriteria criteria(group.activeCriteria(), now);
        for (ZRSmartCriteria::TagRule& rule : criteria.tagRules) {
            // The index is the place of the tag's value in each movie's lowercaseTagValues, which
            // takeFacts fills in the order of m_ruleTags. Rules on "genre", "year" and "genre"
            // again get 0, 1 and 0, so a shared tag is read once per movie.
            appendOnce(m_ruleTags, rule.lowercaseTag);
            rule.factIndex = m_ruleTags.indexOf(rule.lowercaseTag);
            m_needsTagNumbers = m_needsTagNumbers || rule.comparesNumbers();
        }
        // One group with the need is enough, so a later group without it must not clear the flag.
        m_needsDuration = m_needsDuration || criteria.timeRule.has_value();
        m_needsNameForRule = m_needsNameForRule || criteria.nameRule.has_value();
        switch (criteria.subdivider) {
        case ZRSmartCriteria::Subdivider::Time: m_needsDurationText = true; break;
        case ZRSmartCriteria::Subdivider::FileSize: m_needsFileSizeText = true; break;
        case ZRSmartCriteria::Subdivider::DateAdded: m_needsDateAddedNames = true; break;
        case ZRSmartCriteria::Subdivider::LastPlaybackDate: m_needsLastPlaybackNames = true; break;
        case ZRSmartCriteria::Subdivider::LibraryFolder: m_needsLibraryFolder = true; break;
        case ZRSmartCriteria::Subdivider::Tags:
            m_needsTagNames = m_needsTagNames || criteria.usesBooleanTagsAtSomeLevel();
            for (const QString& key : criteria.subdividerTagKeys())
                appendOnce(m_subdividerTags, key);
            break;
        default: break;
        }
        m_criteria.push_back(std::move(criteria));
    }
    // The text is made from the duration, so the duration has to be taken even if no group has a
    // time rule.
    m_needsDuration = m_needsDuration || m_needsDurationText;

    m_libraryFolderNames.clear();
    if (m_needsLibraryFolder) {
        const bool byVolume = defaults.boolForKey(QStringLiteral("Subdivide By Library Folder: Group By Volume Name"));
        const bool indicate = defaults.boolForKey(QStringLiteral("Subdivide By Library Folder: Indicate Availability"));
        // Both ways append exactly one name per folder, in the order of the paths, because a
        // movie's libraryFolder is an index that serves for both lists.
        for (const QString& folder : m_libraryPaths) {
            if (!byVolume) {
                m_libraryFolderNames.append(readablePathRepresentationIndicatingAvailability(folder, indicate));
                continue;
            }
            QString name = readablePathRepresentationIndicatingAvailability(volumePath(folder), indicate);
            const qsizetype hd = name.indexOf(QLatin1String(" HD"));
            // Everything from the first " HD" on is cut, so volumes named "Media HD 2" and "Media
            // HD 3" both give "Media" and their folders share a name.
            if (hd >= 0)
                name.truncate(hd);
            m_libraryFolderNames.append(name);
        }
    }

    // The file browser's tags are read from the files, which tell no one of their
    // changes: with them, every movie's facts are taken again.
    m_readsFileBrowserTags = defaults.boolForKey(QStringLiteral("Import Finder Tags"));
    if (m_readsFileBrowserTags)
        m_store.clear();
    // Must come after the loops above, since the description is made from the tags and flags they
    // collected.
    m_store.beginRefresh(factsDescription());
    m_movies = movies;
    m_facts.clear();
    m_facts.reserve(size_t(movies.count()));
    // These pointers, like those in m_facts, lead into the store's entries and are used after the
    // loop, so an entry must stay where it is while later movies are added.
    std::vector<ZRSmartMovieFacts*> taken;
    for (const ZRValue& movie : movies) {
        bool mustTake = false;
        ZRSmartMovieFactsStore::Entry& entry = m_store.entryForItem(movie, &mustTake);
        if (mustTake) {
            // The movies are asked one after another on the calling thread; what can be computed
            // from the answers alone is left for deriveFromFacts.
            takeFacts(entry.facts, movie);
            m_store.markTaken(entry, movie);
            taken.push_back(&entry.facts);
        }
        m_facts.push_back(&entry.facts);
    }
    m_store.endRefresh();
    deriveFromFacts(taken);
}

QString ZRSmartGroupEvaluationContext::factsDescription() const
{
    // Items of a list and the parts themselves have different separators, so the same tags divided
    // differently between the lists give different descriptions: rule tags a and b with no
    // subdividing tag are not taken for rule tag a with subdividing tag b.
    QStringList parts { m_ruleTags.join(u'\x1f'), m_subdividerTags.join(u'\x1f') };
    const bool needs[] { m_needsNameForRule, m_nameRuleAppliesToURL, m_needsTagNames, m_needsTagNumbers,
        m_needsDuration, m_needsDurationText, m_needsFileSizeText, m_needsDateAddedNames, m_needsLastPlaybackNames,
        m_needsLibraryFolder };
    QString flags;
    // One character per need in a fixed order, so the place tells which need it is.
    for (const bool need : needs)
        flags += need ? u'1' : u'0';
    parts << flags;
    // What the groups' evaluation reads beside the facts: a change evaluates every
    // group again, so the facts are taken again with it.
    parts << QString::number(m_strictness) << QString::number(m_subgroupsInferDates)
          << QString::number(m_dateSortingBinSize) << m_otherName << m_noRatingName << m_neverName
          << QLocale().name();
    // The names of days follow the language (above) and the translated format.
    if (m_needsDateAddedNames || m_needsLastPlaybackNames)
        parts << ZRLocalizedString("%B %1d, %Y");
    // The order of the paths counts as well as their text, since the facts hold a folder as its
    // index in this list.
    if (m_needsLibraryFolder)
        parts << m_libraryPaths.join(u'\x1f');
    return parts.join(u'\x1e');
}

// Only the facts taken in this refresh are handled; the others still have what was derived from
// them earlier.
void ZRSmartGroupEvaluationContext::deriveFromFacts(const std::vector<ZRSmartMovieFacts*>& taken)
{
    if (!m_needsDurationText && !m_needsDateAddedNames && !m_needsLastPlaybackNames && !m_needsTagNumbers
        && !m_needsNameForRule)
        return;
    // These depend on the facts alone (no movie is asked), so the facts are
    // divided among threads.
    const QString format = ZRLocalizedString("%B %1d, %Y");
    const auto nameRange = [&](size_t begin, size_t end) {
        const QLocale locale;
        // Movies share days and durations: each name is made once per thread.
        QHash<qint64, std::pair<QString, QString>> namesByDay;
        QHash<quint64, QString> textsByDuration;
        // Found by calendar day, so all times of one day share an entry. The reference leads into
        // the hash and holds only until the next insertion, which is why callers copy the names at
        // once.
        const auto namesOfDay = [&](const ZRDate& date) -> const std::pair<QString, QString>& {
            const QDate day = localDay(date);
            auto found = namesByDay.find(day.toJulianDay());
            if (found == namesByDay.end())
                found = namesByDay.insert(day.toJulianDay(), { formatDate(day, format, locale), dayName(day) });
            return *found;
        };
        for (size_t i = begin; i < end; ++i) {
            ZRSmartMovieFacts& facts = *taken[i];
            if (m_needsNameForRule) {
                // A null name becomes an empty string that is not null, so after this step the
                // name rule's text is never null.
                facts.lowercaseNameForRule
                    = facts.lowercaseNameForRule.isNull() ? QStringLiteral("") : facts.lowercaseNameForRule.toLower();
            }
            if (m_needsTagNumbers) {
                // Runs parallel to lowercaseTagValues, so a rule's factIndex finds both the text
                // and the number of its tag.
                facts.tagNumbers.reserve(facts.lowercaseTagValues.size());
                for (const QString& value : facts.lowercaseTagValues)
                    facts.tagNumbers.append(ZRStringConversion::doubleValue(value));
            }
            if (m_needsDurationText) {
                // The bits serve as the key because a duration that is not a number is unequal
                // even to itself and would never be found again by value.
                const quint64 bits = std::bit_cast<quint64>(facts.duration);
                auto found = textsByDuration.find(bits);
                if (found == textsByDuration.end())
                    found = textsByDuration.insert(bits, ZRDurationStringFromTimeInterval(facts.duration, false, true));
                facts.durationText = *found;
            }
            if (m_needsDateAddedNames) {
                const auto& [name, day] = namesOfDay(facts.date);
                facts.dateAddedName = name;
                facts.dateAddedDayName = day;
            }
            // A movie never played has the distant past as its date, which must not be turned into
            // the name of a day.
            if (m_needsLastPlaybackNames && facts.wasPlayed) {
                const auto& [name, day] = namesOfDay(facts.lastPlaybackDate);
                facts.lastPlaybackName = name;
                facts.lastPlaybackDayName = day;
            }
        }
    };
    const size_t count = taken.size();
    // One thread for each full 2000 movies, at least one and at most the evaluator's limit: 1999
    // movies give 0, raised to 1, and 5000 give 2.
    const size_t threads = std::clamp<size_t>(count / 2000, 1, size_t(ZRSmartGroupEvaluator::maximumConcurrency()));
    ZRRunConcurrentWork(int(threads), [&](int index) {
        // The end of one range is computed like the beginning of the next, so none overlap and no
        // movie is left between them. With 5001 movies and 2 threads the ranges are 0 to 2500 and
        // 2500 to 5001, ends excluded.
        nameRange(count * size_t(index) / threads, count * size_t(index + 1) / threads);
    });
}

void ZRSmartGroupEvaluationContext::takeFacts(ZRSmartMovieFacts& facts, const ZRValue& value)
{
    // A value that is no library item leaves its facts untouched.
    const std::shared_ptr<ZRLibraryItem> item = ZRLibraryItemFromValue(value);
    if (!item)
        return;
    // Null for an item of another kind, for which the tag and file size facts below are skipped.
    const auto movie = value.objectAs<ZRMovieRepresentationPrototype>();
    facts.movie = movie;
    facts.displayName = item->displayName();
    // Cached now for the comparators of the subgroups too, rather than by several
    // threads at once.
    facts.sortName = item->sortName();
    facts.uniqueID = item->uniqueLibraryID();
    // Lower-cased with the other derived facts, on several threads.
    if (m_needsNameForRule)
        facts.lowercaseNameForRule = m_nameRuleAppliesToURL ? (movie ? movie->URLString() : QString()) : facts.displayName;
    facts.rating = item->rating().intValue();
    facts.date = item->date();
    facts.lastPlaybackDate = item->lastPlaybackDate();
    // The distant past stands for never played; the flag spares the later steps that comparison.
    facts.wasPlayed = !facts.lastPlaybackDate.isDistantPast();
    facts.iPhotoTime = item->iPhotoTimeInterval();

    if (m_needsDuration)
        facts.duration = item->duration();
    // One value per rule tag and in the same order, as the rules' factIndex expects.
    facts.lowercaseTagValues.reserve(m_ruleTags.size());
    for (const QString& tag : m_ruleTags)
        facts.lowercaseTagValues.append(item->cachedLowercaseValueForLowercaseTag(tag));
    if (movie && (m_needsTagNames || !m_subdividerTags.isEmpty())) {
        const ZRDictionary tags = movie->tagsInstanceOnly(true);
        // A value is appended even for a tag the movie lacks, so that the places agree with
        // subdividerTagIndex. An item that is no movie gets none at all, so the list's size
        // matters before it is indexed.
        for (const QString& key : m_subdividerTags)
            facts.tagValues.append(ZRTagEntry::value(tags.dictionaryForKey(key)));
        if (m_needsTagNames) {
            // The name comes from inside the entry, not from the key it is filed under.
            for (const auto& [key, entry] : tags.entries())
                facts.tagNames.append(entry.toDictionary().stringForKey(ZRTagEntry::TagKey));
        }
    }
    if (m_needsFileSizeText && movie)
        facts.fileSizeText = movie->movieFileSizeDescriptionIncludingEditedSize(false);
    if (m_needsLibraryFolder) {
        const QString path = item->path();
        if (!path.isEmpty()) {
            // The first matching folder wins. With "/A" and "/A/B" in this order, a file in "/A/B"
            // belongs to index 0.
            for (qsizetype i = 0; i < m_libraryPaths.size(); ++i) {
                if (isEqualToOrChildOfPath(path, m_libraryPaths[i])) {
                    facts.libraryFolder = int(i);
                    break;
                }
            }
        }
    }
}

const ZRSmartMovieFacts* ZRSmartGroupEvaluationContext::factsFor(const ZRValue& movie) const
{
    const std::shared_ptr<ZRLibraryItem> item = ZRLibraryItemFromValue(movie);
    if (!item)
        return nullptr;
    // Looked up by the identity of the object behind a proxy, so a proxy and its original find the
    // same facts.
    return m_store.factsFor(ZRLibraryItemIdentity(item->unproxiedSelf()));
}

void ZRSmartGroupEvaluationContext::enterContainer(const ZRDictionary& container, const QString& uniqueID)
{
    // One lock covers both writes. The second one is the record from which keepResults later
    // learns which containers arose in this refresh.
    std::lock_guard lock(m_containersLock);
    m_containersByID.setObject(container, uniqueID);
    m_enteredContainers.emplace_back(uniqueID, container);
}

ZRSmartDateWindows* ZRSmartGroupEvaluationContext::dateWindowsOf(const ZRLibraryContainer& group)
{
    // The hash is only read once prepare has filled it, so no lock is taken here, and the pointer
    // stays good until prepare assigns the windows anew.
    const auto found = m_groupIndexes.constFind(group.record().identity());
    return found == m_groupIndexes.constEnd() ? nullptr : &m_dateWindows[size_t(found.value())];
}

void ZRSmartGroupEvaluationContext::noteTreeOfGroup(qsizetype index, const ZRLibraryContainer& group)
{
    QList<ZRDictionary>& containers = m_subtreeContainers[size_t(index)];
    containers.clear();
    // A list of pending records takes the place of recursion. It starts with the group's own
    // record, which is not put among the containers, since only those below it are collected.
    std::vector<ZRDictionary> pending { group.record() };
    while (!pending.empty()) {
        const ZRDictionary record = std::move(pending.back());
        pending.pop_back();
        for (const ZRValue& child : record.arrayForKey(QStringLiteral("Children"))) {
            if (!ZRLibraryContainer::isContainerValue(child))
                continue;
            containers.append(child.toDictionary());
            pending.push_back(child.toDictionary());
        }
    }
}

namespace {
const QString kChildrenKey = QStringLiteral("Children");

// What of a group's own record its evaluation reads: the criteria, "Flatten", the
// manual orders of the group and its subgroups, the unique ID its subgroups' IDs
// are made of. Copied deeply, since editors may change them in place.
ZRDictionary evaluatedSettingsOf(const ZRDictionary& record)
{
    static const QStringList keys { QStringLiteral("Criteria"), QStringLiteral("Flatten"),
        QStringLiteral("Index Sequence"), QStringLiteral("Subgroup Settings"), QStringLiteral("Unique ID") };
    ZRDictionary settings = ZRDictionary::create();
    for (const QString& key : keys) {
        const ZRValue value = record.objectForKey(key);
        // An absent key is left out rather than stored as nil, so adding or removing a setting
        // changes the result as much as editing one.
        if (!value.isNil())
            settings.setObject(value.deepCopy(), key);
    }
    return settings;
}

// Whether a member's place or order in its group may differ between the facts:
// the date order's keys, and what the group's subdivider reads.
bool placeOrOrderDiffers(const ZRSmartMovieFacts& a, const ZRSmartMovieFacts& b, const ZRSmartCriteria& criteria)
{
    if (a.movie != b.movie || a.date != b.date || a.iPhotoTime != b.iPhotoTime || a.displayName != b.displayName
        || a.sortName != b.sortName || a.uniqueID != b.uniqueID)
        return true;
    using Subdivider = ZRSmartCriteria::Subdivider;
    switch (criteria.subdivider) {
    case Subdivider::None:
    case Subdivider::FirstLetter: return false; // the display name, compared above
    case Subdivider::Rating: return a.rating != b.rating;
    case Subdivider::DateAdded: return a.dateAddedName != b.dateAddedName || a.dateAddedDayName != b.dateAddedDayName;
    case Subdivider::LastPlaybackDate:
        return a.wasPlayed != b.wasPlayed || a.lastPlaybackName != b.lastPlaybackName
            || a.lastPlaybackDayName != b.lastPlaybackDayName;
    case Subdivider::Time: return a.durationText != b.durationText;
    case Subdivider::FileSize: return a.fileSizeText != b.fileSizeText;
    case Subdivider::LibraryFolder: return a.libraryFolder != b.libraryFolder;
    case Subdivider::Tags: return a.tagValues != b.tagValues || a.tagNames != b.tagNames;
    }
    // Reached only by a subdivider the cases do not name; calling the facts different makes the
    // group be evaluated, where the other answer could keep outdated children.
    return true;
}
} // namespace

bool ZRSmartGroupEvaluationContext::keptResultStands(qsizetype index, const ZRDictionary& record,
    const ZRDictionary& settings, const ZRSmartGroupKeptResult& kept, ZRSmartDateWindows& windows) const
{
    // Only a result that stood at the refresh just before this one can be judged, because the
    // store's changes cover a single step. At generation 7 a result of 6 qualifies, but one of 5
    // would miss what changed in between.
    if (kept.generation + 1 != m_store.generation() || !kept.settings.isEqual(settings))
        return false;
    const ZRArray children = record.arrayForKey(kChildrenKey);
    // The same array may have been edited in place, which its identity does not show, so the
    // number of children is compared too.
    if (!children.isIdenticalTo(kept.children) || children.count() != kept.childCount)
        return false;
    const ZRSmartCriteria& criteria = m_criteria[size_t(index)];
    // The cutoff of a relative rule moves with the time of the refresh. The window comes from the
    // tests already made, so this check needs no movie to be tested again.
    if (criteria.relativeDateRule && !windows.dateAdded.holds(criteria.relativeDateRule->cutoff.secondsSince1970))
        return false;
    if (criteria.relativePlaybackDateRule
        && !windows.lastPlayback.holds(criteria.relativePlaybackDateRule->cutoff.secondsSince1970))
        return false;
    return true;
}

std::vector<qsizetype> ZRSmartGroupEvaluationContext::groupsToEvaluate(const QList<ZRLibraryContainer>& groups)
{
    const size_t count = size_t(groups.size());
    m_groupSettings.assign(count, {});
    std::vector<ZRSmartGroupKeptResult*> kept(count, nullptr);
    // Characters rather than bools: a vector of bool packs several flags into one byte, and
    // threads clearing neighbouring flags would disturb each other.
    std::vector<char> stands(count, 0);
    for (size_t i = 0; i < count; ++i) {
        const ZRDictionary record = groups[qsizetype(i)].record();
        m_groupSettings[i] = evaluatedSettingsOf(record);
        // When all facts were taken anew there is no kept result to rely on, so every group is
        // evaluated.
        kept[i] = m_store.tookAllAnew() ? nullptr : m_store.keptResultOfGroup(record);
        if (kept[i]) {
            m_dateWindows[i] = kept[i]->dateWindows;
            stands[i] = keptResultStands(qsizetype(i), record, m_groupSettings[i], *kept[i], m_dateWindows[i]);
        }
    }
    // The movies that changed, joined or left, tested against each group still
    // standing: the facts only, so the groups are divided among threads.
    const std::vector<ZRSmartMovieChange>& changes = m_store.changes();
    // Hands out the group indexes. Groups differ in how soon a change rules them out, so a thread
    // takes the next one when it is done instead of having a fixed share.
    std::atomic<size_t> next { 0 };
    const auto testChanges = [&](size_t i) {
        const ZRSmartCriteria& criteria = m_criteria[i];
        for (const ZRSmartMovieChange& change : changes) {
            // A movie that joined has no earlier facts and one that left has no present ones;
            // either counts as not included on that side.
            const bool before = change.before && ZRSmartGroupEvaluator::includes(*change.before, criteria);
            // A movie the group leaves out still narrows the windows its test reached.
            const bool now = change.now && ZRSmartGroupEvaluator::includes(*change.now, criteria, &m_dateWindows[i]);
            // The second half is reached only when both tests agree, so a true "before" means that
            // both sets of facts exist and can be compared. A change that matches neither time
            // leaves the group standing.
            if (before != now || (before && placeOrOrderDiffers(*change.before, *change.now, criteria))) {
                stands[i] = 0;
                return;
            }
        }
    };
    if (!changes.empty() && count > 0) {
        const int threads = int(std::min<size_t>(count, size_t(ZRSmartGroupEvaluator::maximumConcurrency())));
        ZRRunConcurrentWork(threads, [&](int) {
            for (size_t i = next++; i < count; i = next++) {
                if (stands[i])
                    testChanges(i);
            }
        });
    }

    std::vector<qsizetype> toEvaluate;
    for (size_t i = 0; i < count; ++i) {
        if (stands[i]) {
            // The windows narrowed by the changed movies are saved, and the generation is moved
            // on, so that the next refresh can accept this result again although the group was not
            // evaluated.
            kept[i]->dateWindows = m_dateWindows[i];
            kept[i]->generation = m_store.generation();
            reinstateKeptGroup(groups[qsizetype(i)], *kept[i]);
            // A negative value means that no movie will leave the group's period by time alone, so
            // there is nothing to offer.
            if (const double expiry = ZRSmartGroupEvaluator::expiryOfWindows(m_criteria[i], m_dateWindows[i]);
                expiry >= 0)
                offerExpiry(expiry);
            continue;
        }
        // What the last evaluation left goes with the group's children, which the
        // caller retires (released on other threads: nothing else may hold them).
        if (kept[i])
            *kept[i] = ZRSmartGroupKeptResult();
        // The evaluation notes its windows from the beginning; limits left from the kept result
        // would mix with them.
        m_dateWindows[i] = {};
        toEvaluate.push_back(qsizetype(i));
    }
    return toEvaluate;
}

void ZRSmartGroupEvaluationContext::reinstateKeptGroup(
    const ZRLibraryContainer& group, const ZRSmartGroupKeptResult& kept)
{
    ZRLibraryContainer(group).invalidateChildren();
    for (const ZRDictionary& container : kept.subtreeContainers)
        ZRLibraryContainer(container).invalidateChildren();
    // Written without the lock, as this runs before the threads start. The containers are not
    // added to m_enteredContainers, since the kept result goes on holding them.
    for (const auto& [uniqueID, container] : kept.enteredContainers)
        m_containersByID.setObject(container, uniqueID);
}

void ZRSmartGroupEvaluationContext::keepResults(
    const QList<ZRLibraryContainer>& groups, const std::vector<qsizetype>& evaluated)
{
    // The subgroups entered go with the group whose ID leads theirs ("parent::key",
    // nested): the longest such ID among the groups evaluated.
    QHash<QString, qsizetype> evaluatedByID;
    // Only evaluated groups are looked up, because the kept ones entered their subgroups without
    // recording them.
    for (const qsizetype index : evaluated)
        evaluatedByID.insert(ZRLibraryContainer(groups[index]).uniqueLibraryID(), index);
    std::vector<QList<std::pair<QString, ZRDictionary>>> entered(size_t(groups.size()));
    for (auto& [uniqueID, container] : m_enteredContainers) {
        qsizetype owner = -1;
        // Every "::" is tried from left to right and a later match replaces an earlier one. For
        // "a::b::c" with groups "a" and "a::b" both evaluated, "a" is found first and then "a::b",
        // which becomes the owner.
        for (qsizetype end = uniqueID.indexOf(QLatin1String("::")); end >= 0;
             end = uniqueID.indexOf(QLatin1String("::"), end + 1)) {
            const auto found = evaluatedByID.constFind(uniqueID.left(end));
            if (found != evaluatedByID.constEnd())
                owner = found.value();
        }
        // A container whose ID starts with no evaluated group's ID is not kept for the next
        // refresh.
        if (owner >= 0)
            entered[size_t(owner)].append({ std::move(uniqueID), std::move(container) });
    }
    m_enteredContainers.clear();
    for (const qsizetype index : evaluated) {
        const ZRDictionary record = groups[index].record();
        ZRSmartGroupKeptResult result;
        result.settings = m_groupSettings[size_t(index)];
        // Held as the array itself, not a copy, because keptResultStands asks next time whether
        // the record still has this very array.
        result.children = record.arrayForKey(kChildrenKey);
        result.childCount = result.children.count();
        result.enteredContainers = std::move(entered[size_t(index)]);
        result.subtreeContainers = std::move(m_subtreeContainers[size_t(index)]);
        result.dateWindows = m_dateWindows[size_t(index)];
        result.generation = m_store.generation();
        m_store.keepResultOfGroup(record, std::move(result));
    }
    m_store.dropResultsOfGroupsNotMet(qsizetype(evaluated.size()));
    // The kept results now account for these changes, and testing them again at the next refresh
    // would be wasted, so they go last, once nothing here needs them.
    m_store.dropChanges();
}

void ZRSmartGroupEvaluationContext::offerExpiry(double seconds)
{
    std::lock_guard lock(m_expiryLock);
    // A negative value means that nothing was offered yet, so the first offer is always taken and
    // later ones only when they are sooner: 30, 50 and 10 leave 30, 30 and then 10.
    if (m_earliestExpiry > seconds || m_earliestExpiry < 0)
        m_earliestExpiry = seconds;
}

double ZRSmartGroupEvaluationContext::earliestExpiry() const
{
    std::lock_guard lock(m_expiryLock);
    // Still -1 when no group offered an expiry.
    return m_earliestExpiry;
}

void ZRSmartGroupEvaluationContext::deferLogLine(const QString& line, bool beep)
{
    std::lock_guard lock(m_messagesLock);
    m_messages.append({ line, beep });
}

void ZRSmartGroupEvaluationContext::flushMessages()
{
    // The lines are swapped out under the lock and logged after it is released, so a thread
    // deferring another line never waits for the logging. Such a line stays for the next flush.
    QList<QPair<QString, bool>> messages;
    {
        std::lock_guard lock(m_messagesLock);
        messages.swap(m_messages);
    }
    for (const auto& [line, beep] : messages) {
        ZRLog(line);
        if (beep)
            QApplication::beep();
    }
}
