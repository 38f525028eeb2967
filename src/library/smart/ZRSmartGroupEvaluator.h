#pragma once

#include "library/items/ZRLibraryContainer.h"
#include "library/smart/ZRSmartCriteria.h"
#include "platform/values/ZRValue.h"

#include <QList>

#include <vector>

class ZRSmartGroupEvaluationContext;
struct ZRSmartMovieFacts;
struct ZRSmartDateWindows;

// Fills smart groups at a library refresh: each group the refresh evaluates again
// (the others keep their children) is emptied and filled again with new proxies of
// the filtered library movies that meet its criteria, divided into generated
// subgroups when it has a subdivider, with small subgroups folded and the user's
// manual order applied again.
//
// The groups of one refresh are evaluated concurrently; the call returns when all
// are done. A group, its raw children and its subgroups are touched only by the
// thread that evaluates it, except that the deeper levels of a multi-level tag
// division are evaluated on several threads, each touching only the top-level
// subgroups it takes and what lies below them. Movies are read only through the facts the context
// took on the main thread, so the test of a movie touches no movie at all; its
// placement makes proxies of it without a lock (a proxy takes its original's
// count, an atomic).
class ZRSmartGroupEvaluator {
public:
    explicit ZRSmartGroupEvaluator(ZRSmartGroupEvaluationContext& context);

    // Evaluates the groups at the indexes (of the groups prepared in the context in
    // this order; the others are kept) against the movies (the filtered movies, by
    // date).
    void evaluateSmartGroups(
        const QList<ZRLibraryContainer>& groups, const std::vector<qsizetype>& indexes, const ZRArray& movies);

    // The threads that evaluate groups at once: all cores unless set (benchmarks and
    // tests set 1 to compare); below 1 restores all cores.
    static void setMaximumConcurrency(int threads);
    static int maximumConcurrency();

    // The task of one group (its index among the prepared groups): evaluation,
    // minority fold, manual order.
    void evaluateGroup(qsizetype index, ZRLibraryContainer group, const ZRArray& movies);
    // Fills the container's raw children from the movies. Level 0 is the smart group
    // itself; deeper levels are subgroups of a multi-level tag division, evaluated
    // without applying the criteria, their own raw children as the movies.
    void evaluate(ZRLibraryContainer container, const ZRArray& movies, const ZRSmartCriteria& criteria,
        bool applyCriteria, int level, bool flatten);
    // Whether the movie meets the criteria. The dates of the movies whose test
    // reaches a relative date rule are noted in the windows when given (their
    // earliest at or after the cutoff of an "in the last" rule is the group's
    // expiry).
    static bool includes(
        const ZRSmartMovieFacts& facts, const ZRSmartCriteria& criteria, ZRSmartDateWindows* windows = nullptr);
    // The seconds after which the first movie leaves the period of one of the
    // criteria's "in the last" rules, by the windows; -1 for none.
    static double expiryOfWindows(const ZRSmartCriteria& criteria, const ZRSmartDateWindows& windows);

private:
    ZRSmartGroupEvaluationContext& m_context;
};
