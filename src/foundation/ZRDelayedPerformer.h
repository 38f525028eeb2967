#pragma once

#include <QObject>
#include <QString>

#include <functional>

// Delayed messages of the main thread ("perform after delay"), keyed by their
// target and a name. Each key has at most one pending message, carried by a
// single-shot timer that is a child of the target: a new request for the same key
// replaces the pending one (its action and its delay), cancelling removes it, and
// destroying the target drops it.
//
// Qt timers also fire inside nested event loops (modal dialogs, menus, drags), so
// these messages run in what the original platform called the common run-loop
// modes: they keep firing while a menu is tracked or a modal panel runs.
class ZRDelayedPerformer {
public:
    // Runs the action on the target's thread after the delay (seconds; at least 0).
    static void performSelector(QObject* target, const QString& name, std::function<void()> action, double delay);
    // Drops the pending message of the key; false when none was pending.
    static bool cancelPreviousPerformRequestsWithTarget(QObject* target, const QString& name);
    // Drops every pending message of the target.
    static void cancelPreviousPerformRequestsWithTarget(QObject* target);
    static bool hasPendingPerformRequest(const QObject* target, const QString& name);
};
