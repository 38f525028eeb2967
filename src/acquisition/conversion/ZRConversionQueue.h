#pragma once

#include "platform/values/ZRValue.h"

#include <QString>

#include <memory>

class QMenu;
class ZRMovieRepresentationOriginal;
class ZRMovieRepresentationPrototype;

// The class-wide conversion queue of the movies: originals with an order wait
// here, first come first served, and are started one at a time (movraconverter
// runs once per movie). Main thread only.
class ZRConversionQueue {
public:
    // The limit of running conversions.
    static int numberOfConcurrentConversions() { return 1; }
    // The originals waiting to start, in order.
    static ZRArray singletonConversionWaiters();
    // Conversions started and not yet ended.
    static int singletonActiveConversionsCounter();

    // A movie: its original joins the waiters; none: one running conversion ended.
    // Then spools.
    static void kickOffConversion(const std::shared_ptr<ZRMovieRepresentationPrototype>& movie);
    // Starts waiters while fewer than the limit run; a waiter that cannot start
    // loses its order ("cannot start conversion for ..." and a beep).
    static void spoolConversions();
    static void removeConversionWaiter(const std::shared_ptr<ZRMovieRepresentationPrototype>& movie);
    // A running conversion was cancelled without starting the next: its slot is
    // free again, and nothing starts.
    static void releaseConversionSlot();

    // The exporter of automatic conversions: "Auto-Conversion Format" when it is
    // installed, else "iPhone", "iPod" or "Apple TV", else the first exporter by
    // name. Nil (and an empty name) without exporters.
    static ZRDictionary getCurrentComponent(QString* name);
    static QString currentConverterComponentName();
    // Title-only items for "Apple TV", "iPhone" and "iPod" where installed; unless
    // limited to those, a separator and every other exporter by name.
    static void addExportComponentNamesToMenu(QMenu* menu, bool iTunesSafeHardwareSettingsOnly);

    // The program started for each conversion; tests put a stand-in there.
    static QString converterLaunchPath();
    static void setConverterLaunchPath(const QString& path);
    // The folder of the request files and of the converter's own output files (the
    // movies' Conversions cache folder).
    static QString intermediateConversionBasePath();
};
