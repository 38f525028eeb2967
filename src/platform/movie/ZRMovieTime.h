#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// A point or length of movie time: a 64-bit count of units of 1/timeScale seconds.
// Times stored in libraries keep their own scale, so arithmetic between times of
// different scales converts explicitly. A time scale of 0 only occurs in the zero
// time ("no time").
struct ZRMovieTime {
    enum Flags : qint32 { Indefinite = 1 };

    qint64 timeValue = 0;
    qint32 timeScale = 0;
    qint32 flags = 0;

    static ZRMovieTime make(qint64 value, qint32 scale) { return { value, scale, 0 }; }
    static ZRMovieTime zero() { return {}; }
    static ZRMovieTime indefinite() { return { 0, 0, Indefinite }; }
    static ZRMovieTime fromSeconds(double seconds, qint32 scale);

    bool isIndefinite() const { return (flags & Indefinite) != 0; }
    double seconds() const { return timeScale > 0 ? double(timeValue) / timeScale : 0.0; }
    // The same time in another scale, rounded to the nearest unit of that scale.
    ZRMovieTime convertedToScale(qint32 scale) const;
    // Exact comparison across scales (indefinite times compare greatest).
    int compare(const ZRMovieTime& other) const;
    bool operator==(const ZRMovieTime& other) const { return compare(other) == 0; }
    bool operator<(const ZRMovieTime& other) const { return compare(other) < 0; }

    // The movie framework's text form, as stored in "Editing Steps":
    // [-]days:hours:minutes:seconds.units/timeScale, hours, minutes, seconds and the
    // remaining units written with at least two digits ("0:00:00:01.00/600" is one
    // second at scale 600). The indefinite time is "INDEFINITE".
    QString toString() const;
    // Reads exactly that form (any number of digits per field); nothing for other text.
    static std::optional<ZRMovieTime> fromString(QStringView text);
};
