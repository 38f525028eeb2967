/*
 * Keeps each delayed message as a named single-shot child timer of its target, so the target's own
 * children are the record of what is pending. Scheduling, cancelling and asking find the timer by
 * its prefixed name, and a timer that fires or is cancelled loses that name before its deferred
 * deletion.
 */
#include "foundation/ZRDelayedPerformer.h"

#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
const QString kTimerNamePrefix = QStringLiteral("ZRDelayedPerformer: ");

QTimer* pendingTimer(const QObject* target, const QString& name)
{
    if (!target)
        return nullptr;
    return target->findChild<QTimer*>(kTimerNamePrefix + name, Qt::FindDirectChildrenOnly);
}

void discard(QTimer* timer)
{
    timer->stop();
    // Unnamed at once, so that an action may schedule its own key again.
    timer->setObjectName(QString());
    timer->deleteLater();
}
} // namespace

void ZRDelayedPerformer::performSelector(QObject* target, const QString& name, std::function<void()> action, double delay)
{
    if (!target || !action)
        return;
    QTimer* timer = pendingTimer(target, name);
    if (timer) {
        // Only the old action goes; the timer itself is reused, and the start below restarts it
        // with the new delay.
        timer->disconnect();
    } else {
        timer = new QTimer(target);
        timer->setObjectName(kTimerNamePrefix + name);
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
    }
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action = std::move(action)] {
        // The action may delete the target, which destroys the timer and this lambda with it; the
        // local copy lasts until the call returns.
        const std::function<void()> run = action; // the timer and its copy go first
        discard(timer);
        run();
    });
    // Negative, infinite and NaN delays become 0, and 2.5 seconds become 2500; the cap below keeps
    // the conversion to int in range.
    const double milliseconds = std::isfinite(delay) && delay > 0 ? delay * 1000.0 : 0.0;
    timer->start(int(std::min(milliseconds, double(std::numeric_limits<int>::max()))));
}

bool ZRDelayedPerformer::cancelPreviousPerformRequestsWithTarget(QObject* target, const QString& name)
{
    QTimer* timer = pendingTimer(target, name);
    if (!timer)
        return false;
    timer->disconnect();
    discard(timer);
    return true;
}

void ZRDelayedPerformer::cancelPreviousPerformRequestsWithTarget(QObject* target)
{
    if (!target)
        return;
    for (QTimer* timer : target->findChildren<QTimer*>(Qt::FindDirectChildrenOnly)) {
        if (timer->objectName().startsWith(kTimerNamePrefix)) {
            timer->disconnect();
            discard(timer);
        }
    }
}

bool ZRDelayedPerformer::hasPendingPerformRequest(const QObject* target, const QString& name)
{
    return pendingTimer(target, name) != nullptr;
}
