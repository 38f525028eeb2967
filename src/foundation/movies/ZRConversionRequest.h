#pragma once

#include "platform/values/ZRValue.h"

#include <QString>

#include <optional>

// What the application asks of movraconverter for one movie: a property-list file
// of one record, written in XML form, atomically, and read (then deleted) by the
// tool, whose only argument is the file's path.
//
//   "ID"              the movie's unique library ID (always)
//   "Path"            the movie's file, or a sequence package's folder (always)
//   "Snippets Path"   the library's movie snippets folder (always)
//   "Component"       the ZRExportComponentInfo of the exporter (export, conversion)
//   "Settings"        the exporter's settings record (when known)
//   "Export Path"     the output file the user chose (export, save)
//   "Update Interval" seconds between progress updates (when the order has one)
//   "Editing Steps"   the editing steps to apply (when the order has them)
//   "Base Path"       added by the tool after reading: the request file's folder
//
// Without "Export Path" the output is "Movra Conversion <ID>.<extension>" in the
// base path, so the ID is a file name and must be a plain ID.
struct ZRConversionRequest {
    static const QString uniqueIDKey;
    static const QString moviePathKey;
    static const QString snippetsPathKey;
    static const QString componentKey;
    static const QString settingsKey;
    static const QString exportPathKey;
    static const QString updateIntervalKey;
    static const QString editingStepsKey;
    static const QString basePathKey;

    QString uniqueID;
    QString moviePath;
    QString snippetsPath;
    // Nil for a flattened save. A "Component" that is no record reads as an empty
    // record, which names no exporter, so that it fails rather than saving instead.
    ZRDictionary component;
    ZRDictionary settings; // nil: the exporter's defaults
    QString exportPath;    // empty: none
    std::optional<double> updateInterval;
    ZRArray editingSteps; // nil: none
    QString basePath;     // empty: none

    // The request for a movie's order ("Editing Steps", "Export Path" and "Update
    // Interval" taken from it) with the component and settings that were chosen
    // for it (nil for a flattened save).
    static ZRConversionRequest make(const ZRDictionary& order, const QString& uniqueID, const QString& moviePath,
        const QString& snippetsPath, const ZRDictionary& component, const ZRDictionary& settings);

    // Values of the wrong type read as absent (except "Component", above).
    static ZRConversionRequest fromDictionary(const ZRDictionary& record);
    // The record, with only the keys that have a value.
    ZRDictionary dictionary() const;

    // Nothing when the file holds no record.
    static std::optional<ZRConversionRequest> readFile(const QString& path);
    // XML, atomically; false (logged) when it cannot be written.
    bool writeFile(const QString& path) const;

    // "Movra Conversion <ID>.<extension>": the tool's output file without "Export
    // Path", in the request's folder.
    static QString outputFileName(const QString& uniqueID, const QString& extension);
};
