#pragma once

#include "platform/values/ZRValue.h"

#include <QString>

// The conversion order that a movie of the library records when it is to be
// converted, exported or saved: a mutable record kept with the movie from the order
// until the conversion ends or is cancelled, from which the request file of
// movraconverter is made (ZRConversionRequest).
//
//   "Save"             BOOL: a flattened save, without export component
//   "Editing Steps"    the editing steps to apply before exporting
//   "Component"        the ZRExportComponentInfo of the exporter
//   "Settings"         the exporter's settings record
//   "Export Path"      the output file; for a conversion without one, the
//                      converter's output path once its first progress is known
//   "iTunes Auto-Add"  BOOL: add the converted movie to iTunes (stored only)
//   "Update Interval"  seconds between progress updates, passed on when present
//   "Process ID"       the running converter's process ID: the order is running
//
// The keys that travel on into the request are the request's own.
class ZRConversionOrder {
public:
    static const QString saveKey;
    static const QString& editingStepsKey;
    static const QString& componentKey;
    static const QString& settingsKey;
    static const QString& exportPathKey;
    static const QString iTunesAutoAddKey;
    static const QString& updateIntervalKey;
    static const QString processIDKey;

    // {"Save", "Editing Steps"} and, each when given, "Component", "Settings" and
    // "Export Path".
    static ZRDictionary make(bool save, const ZRArray& editingSteps, const ZRDictionary& component,
        const ZRDictionary& settings, const QString& exportPath);
};
