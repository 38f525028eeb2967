#pragma once

#include "platform/values/ZRValue.h"

#include <QString>

#include <optional>

// What movraconverter tells the application while and after it converts a movie:
// the user info of the distributed notification "com.orbitfold.Movie Conversion:
// Update", whose object is the request's "ID".
//
//   progress  "Progress" (the fraction done, 0 to 1), "Path" (the output path)
//   success   "Path" (the output path), "Exported" (BOOL: the request named an
//             "Export Path")
//   failure   "Error" ("Failed"), "Reason" (the result code as decimal text)
//
// Progress is posted during the export, at most once per update interval; at most
// one success or failure ends a conversion.
struct ZRConversionUpdate {
    static const QString notificationName;
    static const QString progressKey;
    static const QString pathKey;
    static const QString exportedKey;
    static const QString errorKey;
    static const QString reasonKey;
    static const QString failedText;

    // The converter's result codes; the exit status is the code (so -1, -2 and -3
    // end the process with 255, 254 and 253).
    enum Result : int {
        Succeeded = 0,
        ConverterUnavailable = -1, // the converter could not be made
        // the component cannot be opened, "ID" or "Path" is missing or the ID is no
        // plain ID, the movie cannot be opened completely, or the export failed
        ConversionFailed = -2,
        NoSettings = -3, // a component without settings, and no default settings
    };
    // The result code that the converter's exit status stands for: 0 for 0, -1 to -3
    // for 255 to 253, nothing for any other status (not an ending of the converter's).
    static std::optional<int> resultForExitStatus(int exitStatus);

    enum class Kind { Progress, Success, Failure };
    Kind kind = Kind::Progress;
    double progress = 0; // Progress
    QString path;        // Progress and Success
    bool exported = false; // Success
    int reason = 0;      // Failure: the result code

    static ZRConversionUpdate progressUpdate(double fraction, const QString& path);
    static ZRConversionUpdate success(const QString& path, bool exported);
    static ZRConversionUpdate failure(int result);

    ZRDictionary userInfo() const;
    // As the application reads it: "Progress" makes a progress update, else "Error"
    // a failure (with the integer value of "Reason"), else a success. Nothing for
    // no user info.
    static std::optional<ZRConversionUpdate> fromUserInfo(const ZRDictionary& userInfo);

    // Posts it for the movie with that unique ID; false without a session bus.
    bool post(const QString& uniqueID) const;
};
