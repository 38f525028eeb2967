#pragma once

// Small free functions used throughout the application: tests of the system
// version, file bookmarks, number helpers, the text form of durations and its
// inverse, and two rectangle helpers. The drawing helpers are in
// foundation/gui/ZRDrawingUtilities.h.

#include <QByteArray>
#include <QPointF>
#include <QRectF>
#include <QString>

// System version: this platform counts as the newest system.
bool ZRSystemIsLeopardOrNewer();
bool ZRSystemIsLionOrNewer();
bool ZRIsOperatingSystemAtLeastVersion101000();

// Bookmarks: our own record that finds a file again after it moved. It holds the
// path, the file's identity (device, inode, and the size as a check), its volume
// (mount point and mounted device) and the path relative to the volume. It resolves
// to the path while the same file is there; else to the same relative path where
// its volume is mounted now; else to the file of that identity near its old place
// (renamed in its folder, or moved within a few levels below the folder's parent,
// on the same volume); else to the path when something is there. Null data, data
// that is no bookmark of ours (such as another system's), and files that cannot be
// found give a null path. Nothing is mounted.
QString ZRPathFromBookmark(const QByteArray& bookmark);
// Null for no path or a missing file.
QByteArray ZRPathBookmark(const QString& path);

// Numbers.
double ZRAbsoluteCGFloat(double x);
float ZRFloorCGFloat(float x);
// The minimum below it, the maximum at or above it, else the value.
qint64 ZRIntegerInRange(qint64 value, qint64 minimum, qint64 maximum);

// Durations: "0:59", "59:59", "1:00:00", fixed "25:01:01", "1 day", "1.5 days", and
// with words "1 hour", "1.5 hours"; the sign is dropped.
QString ZRDurationStringFromTimeInterval(double seconds, bool fixed, bool words);
// Seconds, minutes:seconds or hours:minutes:seconds; parts before the hours are ignored.
double ZRTimeIntervalFromDurationString(const QString& text);

// Rectangle a moved vertically to touch b when it lies wholly above or below it.
QRectF ZRIntersectingOrAdjacentRect(const QRectF& a, const QRectF& b);
// The integral rectangle spanned by the points, both ends included; the y origin is
// one below the smaller y.
QRectF ZRRectBetweenPoints(const QPointF& point1, const QPointF& point2);

// The text form of a rectangle, "{{x, y}, {width, height}}", and back. Reading
// takes the first four numbers in order (missing ones are 0), so a damaged text
// gives a rectangle, never a failure.
QString ZRStringFromRect(const QRectF& rect);
QRectF ZRRectFromString(const QString& text);
