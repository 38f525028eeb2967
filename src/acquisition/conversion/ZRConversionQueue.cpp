/*
 * Runs conversion orders first come, first served, with a limit on how many are active at once,
 * and picks the export component to convert with. The waiting list and the active counter are
 * shared by the whole process. An order enters through kickOffConversion, spoolConversions starts
 * it once a slot is free, and a later kickOffConversion with null gives the slot back and starts
 * the next. Component choice and menu both draw on the available export components, with the
 * device names ahead of the rest.
 */
#include "acquisition/conversion/ZRConversionQueue.h"

#include "app/ZRMainController.h"
#include "foundation/ZRBundleExtensions.h"
#include "foundation/ZRSortStrings.h"
#include "foundation/gui/ZRMenuExtensions.h"
#include "foundation/movies/ZRMovieConversion.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "platform/ZRLog.h"
#include "platform/values/ZRUserDefaults.h"

#include <QApplication>
#include <QMenu>

#include <algorithm>

namespace {
ZRArray& waiters()
{
    static ZRArray list = ZRArray::create();
    return list;
}
int gActiveConversionsCounter = 0;
QString gConverterLaunchPath;

const QStringList& deviceComponentNames()
{
    static const QStringList names { QStringLiteral("Apple TV"), QStringLiteral("iPhone"), QStringLiteral("iPod") };
    return names;
}

QStringList sortedComponentNames(const ZRDictionary& components)
{
    QStringList names = components.allKeys();
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return ZRSortStrings(a, b) < 0; });
    return names;
}
} // namespace

ZRArray ZRConversionQueue::singletonConversionWaiters() { return waiters(); }

int ZRConversionQueue::singletonActiveConversionsCounter() { return gActiveConversionsCounter; }

// A movie joins the waiters as its original, so several proxies of one movie make one order. Null
// stands for a slot that has become free. Both ways end in spooling, so either can start waiting
// orders.
void ZRConversionQueue::kickOffConversion(const std::shared_ptr<ZRMovieRepresentationPrototype>& movie)
{
    if (movie) {
        // An order joins once; a running one is no waiter.
        const auto original = movie->unproxiedMovie();
        if (original && !original->isCurrentlyConverting()
            && waiters().indexOfObjectIdenticalTo(ZRValue(original)) < 0)
            waiters().addObject(ZRValue(original));
    } else {
        releaseConversionSlot();
    }
    spoolConversions();
}

void ZRConversionQueue::releaseConversionSlot()
{
    // Held at 0, since a surplus release would otherwise raise the limit: at -1, a limit of 2
    // would let three conversions run. Waiting orders are not started from here.
    gActiveConversionsCounter = std::max(0, gActiveConversionsCounter - 1);
}

void ZRConversionQueue::spoolConversions()
{
    // With a limit of 2, one active conversion and waiters A, B and C, A starts, the counter
    // reaches 2, and B and C stay. If A fails to start, the counter remains 1 and B is tried in
    // the same pass.
    while (!waiters().isEmpty() && gActiveConversionsCounter < numberOfConcurrentConversions()) {
        const ZRValue first = waiters().objectAtIndex(0);
        // Taken out before the start is tried, so an order that fails cannot stay at the head and
        // keep the loop busy with it.
        waiters().removeObjectAtIndex(0);
        const auto movie = first.objectAs<ZRMovieRepresentationPrototype>();
        if (!movie)
            continue;
        if (movie->startConversion()) {
            ++gActiveConversionsCounter;
            continue;
        }
        // A failed order is cleared from the movie and not queued again; it has taken no slot.
        movie->setConversion(ZRDictionary());
        ZRLog(QStringLiteral("cannot start conversion for %1").arg(movie->description()));
        QApplication::beep();
        if (ZRMainController* controller = ZRMainController::defaultController())
            controller->updateLibraryWhileKeepingSelections();
    }
}

void ZRConversionQueue::removeConversionWaiter(const std::shared_ptr<ZRMovieRepresentationPrototype>& movie)
{
    if (!movie)
        return;
    // Waiters are compared by identity and held as originals, so a proxy has to be resolved first.
    // The active counter is left alone.
    if (const auto original = movie->unproxiedMovie())
        waiters().removeObjectIdenticalTo(ZRValue(original));
}

ZRDictionary ZRConversionQueue::getCurrentComponent(QString* name)
{
    const ZRDictionary components = ZRMovieConversion::availableExportComponents();
    if (name)
        name->clear();
    if (components.isNil() || components.isEmpty())
        return ZRDictionary();
    // A copy, so the rotation below leaves the shared list in its order for the menu.
    QStringList candidates = deviceComponentNames();
    std::rotate(candidates.begin(), candidates.begin() + 1, candidates.end()); // iPhone, iPod, Apple TV
    const QString preferred
        = ZRUserDefaults::standardUserDefaults().stringForKey(QStringLiteral("Auto-Conversion Format"));
    // The preferred name may now be in the list twice, which does no harm because the first
    // available candidate wins. One that is not available falls through to the devices.
    if (!preferred.isEmpty())
        candidates.prepend(preferred);
    QString chosen;
    for (const QString& candidate : candidates) {
        if (components.containsKey(candidate)) {
            chosen = candidate;
            break;
        }
    }
    // Neither the preference nor a device is available: the first name in sort order is taken,
    // which exists because empty components returned earlier.
    if (chosen.isEmpty())
        chosen = sortedComponentNames(components).first();
    if (name)
        *name = chosen;
    return components.dictionaryForKey(chosen);
}

QString ZRConversionQueue::currentConverterComponentName()
{
    QString name;
    getCurrentComponent(&name);
    return name;
}

void ZRConversionQueue::addExportComponentNamesToMenu(QMenu* menu, bool iTunesSafeHardwareSettingsOnly)
{
    if (!menu)
        return;
    const ZRDictionary components = ZRMovieConversion::availableExportComponents();
    for (const QString& device : deviceComponentNames()) {
        if (components.containsKey(device))
            addNonActionItemWithTitle(menu, device);
    }
    if (iTunesSafeHardwareSettingsOnly)
        return;
    menu->addSeparator();
    for (const QString& name : sortedComponentNames(components)) {
        if (!deviceComponentNames().contains(name))
            addNonActionItemWithTitle(menu, name);
    }
}

QString ZRConversionQueue::converterLaunchPath()
{
    return gConverterLaunchPath.isEmpty() ? pathForHelper(QStringLiteral("movraconverter")) : gConverterLaunchPath;
}

void ZRConversionQueue::setConverterLaunchPath(const QString& path) { gConverterLaunchPath = path; }

QString ZRConversionQueue::intermediateConversionBasePath()
{
    return ZRMovieRepresentationOriginal::intermediateConversionBasePath();
}
