/*
 * Divides the movies of a smart group into generated subgroups by one property, such as rating,
 * date or tag values, and later folds small subgroups. The evaluator calls prepare, then
 * placeMovie for the movies that pass, then finish, which sorts the subgroups, puts the others
 * subgroup last and evaluates the next tag level through the evaluator again. During placing, the
 * divided dictionary holds the subgroups by lower-case key; the container's own children are
 * filled only in finish. processMinoritiesWithThreshold runs afterwards on the finished tree, from
 * the deepest subgroups up.
 */
#include "library/smart/ZRSubdivision.h"

#include "foundation/ZRConcurrentWork.h"
#include "foundation/ZRStringExtensions.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "library/movies/ZRMovieRepresentationProxy.h"
#include "library/smart/ZRSmartGroupEvaluationContext.h"
#include "library/smart/ZRSmartGroupEvaluator.h"
#include "library/search/ZRSortFunctions.h"
#include "platform/ZRLog.h"

#include <algorithm>
#include <atomic>

namespace {
const QString kChildren = QStringLiteral("Children");
const QString kSubdivided = QStringLiteral("Subdivided");
const QString kBranch = QStringLiteral("Subdivision Branch");
const QString kOthers = QStringLiteral("Subdivision Others");
const QString kLastMovieDate = QStringLiteral("Last Movie Date");
const QString kLastIPhotoTime = QStringLiteral("Last iPhoto Time Interval");

using Subdivider = ZRSmartCriteria::Subdivider;

// The first character (a whole code point) of the text, upper-cased.
QString firstLetter(const QString& text)
{
    // A character outside the basic plane takes two UTF-16 units; cutting after one would name the
    // subgroup by half a character.
    const qsizetype length = text.size() > 1 && text[0].isHighSurrogate() && text[1].isLowSurrogate() ? 2 : 1;
    return text.left(length).toUpper();
}

// A deep copy of a branch's "Tags" (tag name -> values chosen on the way down).
ZRDictionary copiedBranchTags(const ZRDictionary& branch)
{
    ZRDictionary tags = ZRDictionary::create();
    // The value arrays are copied as well, since addToTagSubgroup appends to one of them. A shared
    // array would put the new value into the parent's branch and those of the sibling subgroups. A
    // name without an array gets an empty one.
    for (const auto& [name, values] : branch.dictionaryForKey(QStringLiteral("Tags")).entries())
        tags.setObject(values.toArray().isNil() ? ZRArray::create() : values.toArray().copy(), name);
    return tags;
}
} // namespace

// --- The divided dictionary ---

void ZRDividedSubgroup::add(const ZRValue& child, const ZRSmartMovieFacts& facts)
{
    children.addObject(child);
    // The latest date and largest iPhoto time are gathered while movies are placed, so
    // storeAggregates need not walk the movies again. The date stays unset until a first movie is
    // added.
    if (!latestDate || *latestDate < facts.date)
        latestDate = facts.date;
    largestIPhotoTime = std::max(largestIPhotoTime, facts.iPhotoTime);
}

ZRDividedSubgroup* ZRDividedDictionary::find(const QString& key)
{
    const auto found = m_subgroups.constFind(key);
    return found == m_subgroups.constEnd() ? nullptr : found.value().get();
}

ZRDividedSubgroup& ZRDividedDictionary::setObject(const ZRDictionary& subgroup, const QString& key)
{
    // A key set again keeps its first place in the order.
    if (!m_subgroups.contains(key))
        m_order.append(key);
    auto divided = std::make_shared<ZRDividedSubgroup>();
    divided->record = subgroup;
    // This handle shares the record's own array, so add fills the record without looking it up.
    divided->children = ZRLibraryContainer::childrenOfRecord(subgroup);
    m_subgroups.insert(key, divided);
    return *divided;
}

ZRDictionary ZRDividedDictionary::takeObjectForKey(const QString& key)
{
    m_order.removeOne(key);
    // The taken subgroup may be freed here, so references and the pointers in m_subgroupsByName
    // must no longer be used for it. finish takes the others subgroup after the last movie is
    // placed.
    const std::shared_ptr<ZRDividedSubgroup> taken = m_subgroups.take(key);
    return taken ? taken->record : ZRDictionary();
}

QList<ZRDictionary> ZRDividedDictionary::subgroups() const
{
    QList<ZRDictionary> subgroups;
    subgroups.reserve(m_order.size());
    // The hash has no order of its own. This list and dividedSubgroups both follow m_order, which
    // lets finish match sort keys to children by position.
    for (const QString& key : m_order)
        subgroups.append(m_subgroups.value(key)->record);
    return subgroups;
}

std::vector<const ZRDividedSubgroup*> ZRDividedDictionary::dividedSubgroups() const
{
    std::vector<const ZRDividedSubgroup*> subgroups;
    subgroups.reserve(size_t(m_order.size()));
    for (const QString& key : m_order)
        subgroups.push_back(m_subgroups.value(key).get());
    return subgroups;
}

// --- Subgroups ---

ZRDividedSubgroup& ZRSubdivision::subsmartGroupForKey(ZRSmartGroupEvaluationContext& context, QString key,
    ZRDividedDictionary& divided, QString name, const QString& dayName, const QString& parentID, bool* isNew)
{
    // No key and no name means the others subgroup. With a name alone the key is its lower-case
    // form, so "Rock" and "ROCK" share one subgroup, shown in the spelling met first. A tag value
    // that equals the others name in any case lands in the others subgroup too.
    if (key.isNull() && name.isNull())
        name = context.otherName();
    if (key.isNull())
        key = name.toLower();
    if (ZRDividedSubgroup* existing = divided.find(key)) {
        if (isNew)
            *isNew = false;
        return *existing;
    }
    // The ID follows from the parent's ID and the key, so the same division gives the same IDs at
    // the next refresh: parent "A" and key "rock" give "A::rock", and "jazz" below that gives
    // "A::rock::jazz".
    const QString uniqueID = QStringLiteral("%1::%2").arg(parentID, key);
    ZRDictionary subgroup { { "Type", "Container" }, { "Name", name }, { "Unique ID", uniqueID }, { "Smart", true },
        { "Subsmart", true }, { kChildren, ZRArray::create() } };
    if (!dayName.isNull())
        subgroup.setObject(dayName, QStringLiteral("Year-Month-Day Name"));
    context.enterContainer(subgroup, uniqueID);
    if (isNew)
        *isNew = true;
    return divided.setObject(subgroup, key);
}

ZRSubdivision::ZRSubdivision(
    ZRSmartGroupEvaluationContext& context, ZRLibraryContainer container, const ZRSmartCriteria& criteria, int level)
    : m_context(context)
    , m_container(std::move(container))
    , m_criteria(criteria)
    , m_level(level)
    , m_parentID(m_container.uniqueLibraryID())
{
}

ZRDividedSubgroup& ZRSubdivision::subgroup(const QString& key, const QString& name, const QString& dayName, bool* isNew)
{
    // This is set even if no proxy can be added afterwards; finish then still treats the container
    // as divided.
    m_madeSubgroup = true;
    if (!key.isNull() || name.isNull())
        return subsmartGroupForKey(m_context, key, m_divided, name, dayName, m_parentID, isNew);
    // Names without a key are looked up as spelled first, which saves lower-casing them for each
    // movie. Two spellings may lead to the same subgroup, as the pointer comes from the divided
    // dictionary, whose entries stay in place while others are added.
    if (ZRDividedSubgroup* known = m_subgroupsByName.value(name)) {
        if (isNew)
            *isNew = false;
        return *known;
    }
    ZRDividedSubgroup& made = subsmartGroupForKey(m_context, key, m_divided, name, dayName, m_parentID, isNew);
    m_subgroupsByName.insert(name, &made);
    return made;
}

void ZRSubdivision::addProxy(ZRDividedSubgroup& subgroup, const ZRSmartMovieFacts& facts)
{
    if (!facts.movie)
        return;
    // Without a proxy the movie is left out, although its subgroup has been made and may stay
    // empty.
    if (const auto proxy = facts.movie->proxy())
        subgroup.add(ZRValue(proxy), facts);
}

// --- Preparing ---

bool ZRSubdivision::prepare()
{
    // Only tag division needs preparing; the other kinds read the facts directly.
    if (m_criteria.subdivider != Subdivider::Tags)
        return true;
    const QStringList& levels = m_criteria.subdividerTagLevels;
    QString tagName = levels.isEmpty() ? QString() : levels.first();
    if (levels.size() > 1) {
        // With the levels Genre and Mood, level 0 divides by Genre and has more levels, level 1
        // divides by Mood and is the last, and level 2 fails here. The evaluator has emptied the
        // container by then, so it stays empty.
        if (m_level >= levels.size()) {
            m_context.deferLogLine(QStringLiteral("divider level overflow: %1").arg(ZRCallStackDescription()), true);
            return false;
        }
        m_moreLevels = m_level < levels.size() - 1;
        tagName = levels[m_level];
    }
    m_tagName = tagName.trimmed();
    m_tagKey = m_tagName.toLower();
    // The tag name "?" divides by the names of the tags a movie carries instead of by one tag's
    // values. That needs neither a value index nor the branch.
    m_booleanMode = m_criteria.subdivideByBooleanTag || m_tagKey == QLatin1String("?");
    if (m_booleanMode)
        return true;
    m_tagValueIndex = m_context.subdividerTagIndex(m_tagKey);
    // Values an ancestor subgroup of this branch stands for are not used again.
    const ZRDictionary branch = m_container.record().dictionaryForKey(kBranch);
    // This matters when one tag divides on two levels. A movie with the values Rock and Jazz, met
    // inside the Rock subgroup, then goes to Jazz below it and not to a second Rock.
    for (const auto& [name, values] : branch.dictionaryForKey(QStringLiteral("Tags")).entries()) {
        if (name.toString().toLower() != m_tagKey)
            continue;
        for (const ZRValue& value : values.toArray())
            m_valuesUsedAbove.insert(value.toString().toLower());
    }
    return true;
}

// --- Placing ---

void ZRSubdivision::placeMovie(const ZRValue& movie, const ZRSmartMovieFacts& facts)
{
    switch (m_criteria.subdivider) {
    case Subdivider::None: return;
    case Subdivider::FirstLetter: {
        // A name of nothing but spaces counts as no name and goes to the others subgroup.
        const QString name = facts.displayName.trimmed();
        addProxy(name.isEmpty() ? subgroup({}, {}, {}) : subgroup({}, firstLetter(name), {}), facts);
        return;
    }
    case Subdivider::Rating:
        // The subgroup is named by as many stars as the rating: 3 gives three of them. Ratings of
        // 0 and below share the no-rating name.
        addProxy(subgroup({}, facts.rating < 1 ? m_context.noRatingName() : QString(facts.rating, QChar(0x2605)), {}),
            facts);
        return;
    // A null name, for a movie without a usable date, leads to the others subgroup.
    case Subdivider::DateAdded: addProxy(subgroup({}, facts.dateAddedName, facts.dateAddedDayName), facts); return;
    case Subdivider::LastPlaybackDate:
        // A movie that was played but has no playback name goes to the others subgroup, not to the
        // one for unplayed movies.
        addProxy(facts.wasPlayed ? subgroup({}, facts.lastPlaybackName, facts.lastPlaybackDayName)
                                 : subgroup({}, m_context.neverName(), {}),
            facts);
        return;
    case Subdivider::Time: {
        bool isNew = false;
        ZRDividedSubgroup& group = subgroup({}, facts.durationText, {}, &isNew);
        // The record is marked once, when the subgroup is made. The others subgroup for movies
        // without a duration text gets the mark too.
        if (isNew)
            group.record.setBool(true, QStringLiteral("Use Sample Duration"));
        addProxy(group, facts);
        return;
    }
    case Subdivider::FileSize: {
        bool isNew = false;
        ZRDividedSubgroup& group = facts.fileSizeText.isNull() ? subgroup({}, {}, {}, &isNew)
                                                               : subgroup({}, facts.fileSizeText, {}, &isNew);
        if (isNew)
            group.record.setBool(true, QStringLiteral("Use Sample Size"));
        addProxy(group, facts);
        return;
    }
    case Subdivider::LibraryFolder: {
        const QStringList& names = m_context.libraryFolderNames();
        // An index of -1 or past the list gives a null name and so the others subgroup.
        const bool inFolder = facts.libraryFolder >= 0 && facts.libraryFolder < names.size();
        addProxy(subgroup({}, inFolder ? names[facts.libraryFolder] : QString(), {}), facts);
        return;
    }
    case Subdivider::Tags: placeByTags(movie, facts); return;
    }
}

void ZRSubdivision::placeByTags(const ZRValue& movie, const ZRSmartMovieFacts& facts)
{
    if (m_booleanMode) {
        // The movie goes to one subgroup for each tag name it carries, so it can appear several
        // times in the group. A movie without tags is placed nowhere, as this mode makes no others
        // subgroup.
        for (const QString& name : facts.tagNames) {
            if (!name.isEmpty())
                addToTagSubgroup(movie, facts, name.toLower(), name, false);
        }
        return;
    }
    // A tag without an index or value yields a null text, which has no parts and is handled as
    // others below.
    const QString value = m_tagValueIndex >= 0 && m_tagValueIndex < facts.tagValues.size()
        ? facts.tagValues[m_tagValueIndex]
        : QString();
    const QList<std::pair<QString, QString>>& parts = partsOfTagValue(value);
    for (const auto& [trimmed, key] : parts)
        addToTagSubgroup(movie, facts, key, trimmed, false);
    // No parts are left when the tag is missing, blank or holds just values used above. With
    // behavior 2 such a movie appears nowhere, since the evaluator adds no movies directly while a
    // subdivision is active.
    if (parts.isEmpty() && m_criteria.subdividerOthersBehavior != 2)
        addToTagSubgroup(movie, facts, {}, {}, true);
}

const QList<std::pair<QString, QString>>& ZRSubdivision::partsOfTagValue(const QString& value)
{
    // Many movies share the same tag text, so its parts are split once and kept. The result
    // depends on m_valuesUsedAbove, which prepare must have filled before. The reference is good
    // until the next insert; placeByTags is done with it before asking for another value.
    auto found = m_partsByTagValue.constFind(value);
    if (found != m_partsByTagValue.constEnd())
        return *found;
    QList<std::pair<QString, QString>> parts;
    for (const QString& part : value.split(seperatorStringWithIndex(0, false))) {
        // The trimmed spelling becomes the name and its lower-case form the key: " Rock " gives
        // "Rock" and "rock".
        const QString trimmed = part.trimmed();
        const QString key = trimmed.toLower();
        if (trimmed.isEmpty() || m_valuesUsedAbove.contains(key))
            continue;
        parts.append({ trimmed, key });
    }
    return *m_partsByTagValue.insert(value, parts);
}

void ZRSubdivision::addToTagSubgroup(
    const ZRValue& movie, const ZRSmartMovieFacts& facts, const QString& key, const QString& name, bool isOthers)
{
    bool isNew = false;
    ZRDividedSubgroup& group = subgroup(key, name, {}, &isNew);
    // The settings are written once, by the movie that causes the subgroup to be made; later
    // movies find them in place.
    if (isNew) {
        group.record.setBool(m_moreLevels, kSubdivided);
        if (!m_booleanMode) {
            // The branch records the values chosen from the top down to this subgroup, for prepare
            // at the next level. "Calm" under "Rock" holds Genre: Rock and Mood: Calm. The others
            // subgroup stands for no value, so it passes on its parent's tags unchanged.
            ZRDictionary tags = copiedBranchTags(m_container.record().dictionaryForKey(kBranch));
            if (!isOthers) {
                ZRArray values = tags.arrayForKey(m_tagName);
                // The name has an array already when an ancestor was divided by the same tag; the
                // value is then appended to it.
                if (values.isNil()) {
                    values = ZRArray::create();
                    tags.setObject(values, m_tagName);
                }
                values.addObject(name);
            }
            ZRDictionary branch { { "Tags", tags } };
            branch.setObject(m_criteria.subdividerSeparator, QStringLiteral("Separator"));
            group.record.setObject(branch, kBranch);
        }
    }
    // Above the last level the subgroup holds the movies themselves, not proxies, because the next
    // evaluation looks up their facts by the identity of the original. Proxies are made on the
    // last level, where the result stays.
    if (m_moreLevels) {
        group.add(movie, facts);
        return;
    }
    addProxy(group, facts);
}

// --- Finishing ---

void ZRSubdivision::finish(ZRSmartGroupEvaluator& evaluator, bool flatten)
{
    // Without subgroups there is nothing to sort, fold or flatten.
    if (!m_madeSubgroup)
        return;
    const QString othersName = m_criteria.subdivideByRating ? m_context.noRatingName()
        : m_criteria.subdivideByLastPlaybackDate            ? m_context.neverName()
                                                            : m_context.otherName();
    // The others subgroup is taken out before sorting, so that it can be added last whatever its
    // date. Its name depends on the division, and the key must be formed as subsmartGroupForKey
    // forms it.
    ZRDictionary others = m_divided.takeObjectForKey(othersName.toLower());
    // The mark lets the single-child step below recognize this subgroup without comparing names.
    if (!others.isNil())
        others.setObject(othersName, kOthers);

    ZRArray children = m_container.rawChildren();
    const bool onlySubgroups = children.isEmpty();
    for (const ZRDictionary& subgroup : m_divided.subgroups())
        children.addObject(subgroup);
    // The keys from storeAggregates belong to the children by position. That holds only when the
    // array contains nothing but the divided subgroups, in their order and without others, so this
    // must stay ahead of adding the others subgroup.
    if (children.count() >= 2 && onlySubgroups)
        ZRSortLibraryItemArrayByDate(children, storeAggregates());
    else
        ZRSortLibraryItemArrayByDate(children);
    if (!others.isNil())
        children.addObject(others);

    if (m_moreLevels) {
        if (m_level >= 1000) {
            m_context.deferLogLine(QStringLiteral("subdivider recursion > 999: %1").arg(ZRCallStackDescription()), true);
            return;
        }
        // The levels below are complete when this call returns, so the loop after it sees their
        // final children.
        evaluateNextLevel(evaluator, children.copy(), flatten);
        const QString lowercaseOthers = othersName.toLower();
        // The loop runs backwards because it removes entries; going forwards would skip the one
        // after a removed subgroup.
        for (qsizetype i = children.count() - 1; i >= 0; --i) {
            ZRLibraryContainer subgroup = ZRLibraryContainer::fromValue(children.objectAtIndex(i));
            ZRArray below = subgroup.rawChildren();
            // A subgroup ends up empty when none of its movies found a place below, for example
            // with others behavior 2 and no value for the next tag.
            if (below.isEmpty()) {
                children.removeObjectAtIndex(i);
                continue;
            }
            if (below.count() != 1 || m_context.strictness() >= 1
                || !ZRLibraryContainer::isContainerValue(below.firstObject()))
                continue;
            // A subgroup that holds nothing but its others subgroup shows that
            // subgroup's members itself.
            ZRLibraryContainer only = ZRLibraryContainer::fromValue(below.firstObject());
            if (only.displayName().toLower() != lowercaseOthers)
                continue;
            // The mark moves up with the children. If "Rock" holds just an others subgroup with
            // five movies, it now holds the five itself and is no longer marked as divided, unless
            // that others subgroup was.
            subgroup.record().setOrRemoveObject(only.record().objectForKey(kSubdivided), kSubdivided);
            subgroup.record().setObject(only.rawChildren(), kChildren);
            subgroup.invalidateChildren();
        }
    }

    // With a strictness below 0, a lone subgroup is replaced by its contents. When flattening,
    // this is done for the others subgroup alone, and returning here means no flattened movies are
    // added.
    if (m_context.strictness() < 0 && children.count() == 1 && ZRLibraryContainer::isContainerValue(children.firstObject())) {
        const ZRLibraryContainer only = ZRLibraryContainer::fromValue(children.firstObject());
        const bool isOthers = only.record().containsKey(kOthers);
        if (!flatten || isOthers) {
            dissolveSingleChild(only);
            return;
        }
    }

    if (flatten) {
        // The movies below the subgroups are added beside them. The copy is sorted, so the order
        // of the container's own list is left alone.
        ZRArray movies = m_container.allUnproxiedMovieChildren().copy();
        ZRSortLibraryItemArrayByDate(movies);
        for (const ZRValue& value : movies) {
            const auto movie = value.objectAs<ZRMovieRepresentationPrototype>();
            if (!movie)
                continue;
            if (const auto proxy = movie->fanOutProxy())
                children.addObject(ZRValue(proxy));
        }
        // The list read above was made before the new proxies were added and would otherwise stay
        // in use.
        m_container.invalidateChildren();
    }
}

void ZRSubdivision::evaluateNextLevel(ZRSmartGroupEvaluator& evaluator, const ZRArray& subgroups, bool flatten)
{
    // The top level's subgroups are evaluated on threads of their own: a group
    // divided on two levels would otherwise be the one long task of the refresh.
    // Each thread touches only the subgroups it takes and what lies below them.
    const qsizetype count = subgroups.count();
    // Deeper levels use one thread, so the thread count does not multiply with each level.
    const int threads = m_level == 0 ? int(std::min<qsizetype>(ZRSmartGroupEvaluator::maximumConcurrency(), count)) : 1;
    std::atomic<qsizetype> next { 0 };
    ZRRunConcurrentWork(threads, [&](int) {
        // The shared counter hands each index to one thread. A thread that gets short subgroups
        // simply takes more of them.
        for (qsizetype index = next++; index < count; index = next++) {
            ZRLibraryContainer subgroup = ZRLibraryContainer::fromValue(subgroups.objectAtIndex(index));
            // The criteria are not applied again, as these movies passed them at level 0. The raw
            // children are input and output at once: evaluate copies them before it empties the
            // subgroup.
            evaluator.evaluate(subgroup, subgroup.rawChildren(), m_criteria, false, m_level + 1, flatten);
        }
    });
}

std::vector<ZRDateSortKeys> ZRSubdivision::storeAggregates() const
{
    // What ZRLibraryContainer's date and iPhoto time find in the movies below a
    // generated subgroup: every subgroup's latest date (when subgroups infer dates)
    // and its largest iPhoto time, stored under the keys the container stores them.
    std::vector<ZRDateSortKeys> keys;
    for (const ZRDividedSubgroup* subgroup : m_divided.dividedSubgroups()) {
        ZRDictionary record = subgroup->record;
        // Subgroups without an inferred date all get the distant past, so the date does not tell
        // them apart in the sort.
        const ZRDate latest = m_context.subgroupsInferDates() && subgroup->latestDate ? *subgroup->latestDate
                                                                                     : ZRDate::distantPast();
        record.setDate(latest, kLastMovieDate);
        record.setInteger(subgroup->largestIPhotoTime, kLastIPhotoTime);
        keys.push_back({ latest, subgroup->largestIPhotoTime });
    }
    return keys;
}

void ZRSubdivision::dissolveSingleChild(const ZRLibraryContainer& child)
{
    ZRDictionary record = m_container.record();
    record.setOrRemoveObject(child.record().objectForKey(kSubdivided), kSubdivided);
    // The child's array takes the place of the container's own, so handles to the old one no
    // longer reach the container. finish therefore returns right after this call.
    record.setObject(ZRLibraryContainer(child).rawChildren(), kChildren);
    m_container.invalidateChildren();
}

// --- Folding minorities ---

void processMinoritiesWithThreshold(
    ZRSmartGroupEvaluationContext& context, int threshold, int othersBehavior, ZRLibraryContainer group)
{
    // Nothing can fold with a threshold below 1, unless behavior 1 asks to dissolve the others
    // subgroup. Example with threshold 2 and behavior 0: Rock with 5 movies stays, while Jazz with
    // 2 and Folk with 1 are folded into an others subgroup of 3. Behavior 1 would put those 3 into
    // the group itself, and behavior 2 drops them.
    if (threshold < 1 && othersBehavior != 1)
        return;
    const QString othersName = context.otherName();
    const QString lowercaseOthers = othersName.toLower();
    ZRArray children = group.rawChildren();
    ZRArray collected = ZRArray::create();
    QSet<const void*> collectedOriginals;
    const auto collect = [&](const ZRValue& item) {
        const std::shared_ptr<ZRLibraryItem> libraryItem = ZRLibraryItemFromValue(item);
        // A movie in two subgroups has a proxy in each. Comparing the originals lets it be
        // collected once when both are folded, so the total can be less than the sum of the
        // subgroups.
        const void* original = ZRLibraryItemIdentity(libraryItem ? libraryItem->unproxiedSelf() : item);
        if (collectedOriginals.contains(original))
            return false;
        collectedOriginals.insert(original);
        collected.addObject(item);
        return true;
    };

    bool hasDirectMovies = false;
    bool removedAny = false;
    ZRLibraryContainer keptOthers;
    // The index advances only past children that stay; after a removal the next child has moved to
    // the same index.
    for (qsizetype i = 0; i < children.count();) {
        const ZRValue child = children.objectAtIndex(i);
        // A record is never a movie: the cheap test first, the movie test only
        // until one movie is found.
        if (!ZRLibraryContainer::isContainerValue(child)) {
            hasDirectMovies = hasDirectMovies || ZRLibraryContainer::isMovieValue(child);
            ++i;
            continue;
        }
        ZRLibraryContainer subgroup = ZRLibraryContainer::fromValue(child);
        // Lower levels are folded first, so the count tested below is what remains of the
        // subgroup. It counts direct children: a subgroup that holds two subgroups counts as 2,
        // however many movies they have.
        processMinoritiesWithThreshold(context, threshold, othersBehavior, subgroup);
        const bool isOthers = subgroup.displayName().toLower() == lowercaseOthers;
        // The others subgroup is judged by the behavior alone: 1 dissolves it at any size, and
        // otherwise it stays even below the threshold.
        const bool dissolve = isOthers ? othersBehavior == 1 : subgroup.rawChildren().count() <= threshold;
        if (!dissolve) {
            if (isOthers)
                keptOthers = subgroup;
            ++i;
            continue;
        }
        if (othersBehavior != 2) {
            for (const ZRValue& member : subgroup.rawChildren())
                collect(member);
        }
        children.removeObjectAtIndex(i);
        removedAny = true;
    }
    // The group's cached lists (its movies below, for "Flatten") named the
    // removed subgroups.
    if (removedAny)
        group.invalidateChildren();
    // The removals stand even if nothing was collected, as with behavior 2 or when the removed
    // subgroups were empty.
    if (collected.isEmpty())
        return;

    if (othersBehavior == 1) {
        // Movies already in the group are collected too, so that they are sorted together with the
        // folded ones. A movie present both directly and in a folded subgroup is kept once.
        // Remaining subgroups stay ahead of the movies.
        if (hasDirectMovies) {
            // The loop reads this copy because the array itself is emptied and filled again.
            const ZRArray old = children.copy();
            children.removeAllObjects();
            for (const ZRValue& child : old) {
                if (ZRLibraryContainer::isMovieValue(child))
                    collect(child);
                else
                    children.addObject(child);
            }
        }
        ZRSortLibraryItemArrayByDate(collected);
        children.addObjectsFromArray(collected);
    } else {
        // The existing others subgroup keeps its place in the group; its members are merged with
        // the folded ones and the same movie is not added twice.
        if (!keptOthers.isNil()) {
            for (const ZRValue& member : keptOthers.rawChildren())
                collect(member);
            keptOthers.invalidateChildren();
        } else {
            // Its ID has the same form as in subsmartGroupForKey, so it does not matter for the ID
            // which of the two made the subgroup.
            ZRDictionary others { { "Type", "Container" }, { "Name", othersName },
                { "Unique ID", QStringLiteral("%1::%2").arg(group.uniqueLibraryID(), lowercaseOthers) }, { "Smart", true },
                { "Subsmart", true }, { kOthers, othersName } };
            children.addObject(others);
            keptOthers = ZRLibraryContainer(others);
        }
        ZRSortLibraryItemArrayByDate(collected);
        // The collected array replaces the subgroup's children as a whole, since it already
        // includes the members of a kept one.
        keptOthers.record().setObject(collected, kChildren);
    }
    group.invalidateChildren();
}
