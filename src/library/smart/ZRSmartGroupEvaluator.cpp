#include "library/smart/ZRSmartGroupEvaluator.h"

#include "foundation/ZRConcurrentWork.h"
#include "library/controller/ZRMainControllerLibrary.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "library/movies/ZRMovieRepresentationProxy.h"
#include "library/smart/ZRSmartGroupEvaluationContext.h"
#include "library/smart/ZRSubdivision.h"

#include <atomic>
#include <cmath>
#include <thread>

namespace {
std::atomic<int> gMaximumConcurrency { 0 };

// The text comparisons of the tag and name rules, codes 0 to 7. An empty rule value
// never begins, ends or is contained as a match.
std::optional<bool> compareText(int action, const QString& value, const QString& ruleValue)
{
    switch (action) {
    case 0: return value == ruleValue;
    case 1: return value != ruleValue;
    case 2: return !ruleValue.isEmpty() && value.startsWith(ruleValue);
    case 3: return ruleValue.isEmpty() || !value.startsWith(ruleValue);
    case 4: return !ruleValue.isEmpty() && value.endsWith(ruleValue);
    case 5: return ruleValue.isEmpty() || !value.endsWith(ruleValue);
    case 6: return !ruleValue.isEmpty() && value.contains(ruleValue, Qt::CaseInsensitive);
    case 7: return ruleValue.isEmpty() || !value.contains(ruleValue, Qt::CaseInsensitive);
    default: return std::nullopt;
    }
}

// Codes 8 and 9 of the tag rules compare both values read as numbers (0 when no
// number), the others the texts.
std::optional<bool> compareTagValue(const ZRSmartCriteria::TagRule& rule, const QString& value, double number)
{
    if (rule.comparesNumbers())
        return rule.action == 8 ? number < rule.number : number > rule.number;
    return compareText(rule.action, value, rule.lowercaseValue);
}

std::optional<bool> compareRating(int action, int rating, int ruleValue)
{
    switch (action) {
    case 0: return rating == ruleValue;
    case 1: return rating != ruleValue;
    case 2: return rating < ruleValue;
    case 3: return rating > ruleValue;
    default: return std::nullopt;
    }
}
} // namespace

ZRSmartGroupEvaluator::ZRSmartGroupEvaluator(ZRSmartGroupEvaluationContext& context)
    : m_context(context)
{
}

void ZRSmartGroupEvaluator::setMaximumConcurrency(int threads) { gMaximumConcurrency = std::max(threads, 0); }

int ZRSmartGroupEvaluator::maximumConcurrency()
{
    const int set = gMaximumConcurrency;
    if (set > 0)
        return set;
    return std::max(1, int(std::thread::hardware_concurrency()));
}

void ZRSmartGroupEvaluator::evaluateSmartGroups(
    const QList<ZRLibraryContainer>& groups, const std::vector<qsizetype>& indexes, const ZRArray& movies)
{
    std::atomic<size_t> next { 0 };
    const auto work = [&] {
        for (size_t at = next++; at < indexes.size(); at = next++)
            evaluateGroup(indexes[at], groups[indexes[at]], movies);
    };
    // The calling thread takes groups too; it would only wait otherwise.
    ZRRunConcurrentWork(int(std::min<size_t>(size_t(maximumConcurrency()), indexes.size())), [&](int) { work(); });
}

void ZRSmartGroupEvaluator::evaluateGroup(qsizetype index, ZRLibraryContainer group, const ZRArray& movies)
{
    const ZRSmartCriteria& criteria = m_context.criteriaOfGroup(index);
    evaluate(group, movies, criteria, true, 0, group.record().boolForKey(QStringLiteral("Flatten")));
    processMinoritiesWithThreshold(
        m_context, criteria.subdividerThreshold, criteria.subdividerOthersBehavior, group);
    ZRMainControllerLibrary::restoreSequenceRecursivelyForSmartGroup(group.record(), group.record());
    m_context.noteTreeOfGroup(index, group);
}

void ZRSmartGroupEvaluator::evaluate(ZRLibraryContainer container, const ZRArray& givenMovies,
    const ZRSmartCriteria& criteria, bool applyCriteria, int level, bool flatten)
{
    container.invalidateChildren();
    if (givenMovies.isEmpty())
        return;
    // Deeper levels read their own raw children, which are made again here.
    const ZRArray movies = level > 0 ? givenMovies.copy() : givenMovies;
    container.record().setObject(ZRArray::create(), QStringLiteral("Children"));

    ZRSubdivision subdivision(m_context, container, criteria, level);
    if (!subdivision.prepare())
        return;
    ZRArray children = container.rawChildren();
    // The smart group itself reads the prepared list: its facts go by position.
    const bool isPreparedList = movies.isIdenticalTo(m_context.preparedMovies());
    // The smart group's own level notes where its date rules' results would change
    // (kept for the next refresh), a container of no prepared group only its expiry.
    ZRSmartDateWindows ownWindows;
    ZRSmartDateWindows* windows = nullptr;
    if (applyCriteria) {
        windows = level == 0 ? m_context.dateWindowsOf(container) : nullptr;
        if (!windows)
            windows = &ownWindows;
    }
    qsizetype index = -1;
    for (const ZRValue& movie : movies) {
        ++index;
        const ZRSmartMovieFacts* facts = isPreparedList ? m_context.factsAtIndex(index) : m_context.factsFor(movie);
        if (!facts || !facts->movie)
            continue;
        // The test and the placement read the facts only; a proxy is made without a
        // lock (it takes its original's count, an atomic), so the threads placing the
        // same movie for other groups do not wait for each other.
        if (applyCriteria && !includes(*facts, criteria, windows))
            continue;
        if (subdivision.isActive()) {
            subdivision.placeMovie(movie, *facts);
        } else if (const auto proxy = facts->movie->proxy()) {
            children.addObject(ZRValue(proxy));
        }
    }
    if (windows) {
        if (const double expiry = expiryOfWindows(criteria, *windows); expiry >= 0)
            m_context.offerExpiry(expiry);
    }
    subdivision.finish(*this, flatten);
}

double ZRSmartGroupEvaluator::expiryOfWindows(const ZRSmartCriteria& criteria, const ZRSmartDateWindows& windows)
{
    double expiry = -1.0;
    const auto offer = [&](const std::optional<ZRSmartCriteria::DateRule>& rule, const ZRSmartDateWindow& window) {
        if (!rule || rule->action != 4 || !std::isfinite(window.earliestAtOrAfter))
            return;
        const double seconds = window.earliestAtOrAfter - rule->cutoff.secondsSince1970;
        if (expiry < 0 || seconds < expiry)
            expiry = seconds;
    };
    offer(criteria.relativeDateRule, windows.dateAdded);
    offer(criteria.relativePlaybackDateRule, windows.lastPlayback);
    return expiry;
}

bool ZRSmartGroupEvaluator::includes(
    const ZRSmartMovieFacts& facts, const ZRSmartCriteria& criteria, ZRSmartDateWindows* windows)
{
    bool matched = false;
    // Answers whether evaluation goes on: a rule that does not match rejects the
    // movie at once unless any one rule is enough.
    const auto take = [&](std::optional<bool> result) {
        if (!result)
            return true; // an action code the rule does not know: no effect
        if (*result) {
            matched = true;
            return true;
        }
        return criteria.matchAny;
    };

    for (const ZRSmartCriteria::TagRule& rule : criteria.tagRules) {
        if (rule.action != 0 && rule.action != 1 && rule.lowercaseValue.isEmpty() && !criteria.matchAny)
            return false;
        static const QString lacking = QStringLiteral("");
        const bool known = rule.factIndex >= 0 && rule.factIndex < facts.lowercaseTagValues.size();
        const QString& value = known ? facts.lowercaseTagValues[rule.factIndex] : lacking;
        const double number = known && rule.factIndex < facts.tagNumbers.size() ? facts.tagNumbers[rule.factIndex] : 0.0;
        if (!take(compareTagValue(rule, value, number)))
            return false;
    }
    if (criteria.nameRule
        && !take(compareText(criteria.nameRule->action, facts.lowercaseNameForRule, criteria.nameRule->lowercaseValue)))
        return false;
    if (criteria.ratingRule
        && !take(compareRating(criteria.ratingRule->action, facts.rating, int(criteria.ratingRule->value))))
        return false;
    if (const auto& rule = criteria.timeRule) {
        std::optional<bool> result;
        if (rule->action == 4)
            result = facts.duration <= rule->value;
        else if (rule->action == 5)
            result = facts.duration > rule->value;
        if (!take(result))
            return false;
    }
    const auto dateRule = [&](const std::optional<ZRSmartCriteria::DateRule>& rule, const ZRDate& date,
                              ZRSmartDateWindow* window) {
        std::optional<bool> result;
        if (rule->action == 4)
            result = !(date < rule->cutoff);
        else if (rule->action == 5)
            result = date < rule->cutoff;
        if (result && window)
            window->note(date.secondsSince1970, rule->cutoff.secondsSince1970);
        return take(result);
    };
    if (criteria.relativeDateRule
        && !dateRule(criteria.relativeDateRule, facts.date, windows ? &windows->dateAdded : nullptr))
        return false;
    if (criteria.relativePlaybackDateRule
        && !dateRule(
            criteria.relativePlaybackDateRule, facts.lastPlaybackDate, windows ? &windows->lastPlayback : nullptr))
        return false;
    return matched;
}
