#pragma once

#include <QString>

// The help viewer's records, one key-value record (ZRDictionary) per page and per
// indexed anchor. Pages and anchors are named by their relative path: the page's
// file URL with the help folder's URL cut off its front, percent escapes kept
// ("Getting%20Started.html", "sub/page.html").
namespace ZRHelpPageRecord {
// The page's index text (never empty); pages sort by it, numerically.
inline const QString kIndex = QStringLiteral("Index");
inline const QString kPath = QStringLiteral("Path");
// The page's title, or its relative path when it has none.
inline const QString kTitle = QStringLiteral("Title");
// The page's distinct words, lower case.
inline const QString kWords = QStringLiteral("Words");
// The page's anchor records in page order.
inline const QString kAnchors = QStringLiteral("Anchors");
// The anchor categories the page wants offered; absent without the marker.
inline const QString kQuickAccess = QStringLiteral("Quick Access");
} // namespace ZRHelpPageRecord

namespace ZRHelpAnchorRecord {
inline const QString kPath = QStringLiteral("Path");
// The anchor's name as written in the page, category prefix included.
inline const QString kFragment = QStringLiteral("Fragment");
inline const QString kName = QStringLiteral("Name");
inline const QString kSortString = QStringLiteral("Sort String");
// Absent when the anchor has none.
inline const QString kCategory = QStringLiteral("Category");
} // namespace ZRHelpAnchorRecord

// The record that the Help-menu search hands around: the page's title and path
// and the words of the query.
namespace ZRHelpSearchItem {
inline const QString kTitle = QStringLiteral("Title");
inline const QString kPath = QStringLiteral("Path");
inline const QString kWords = QStringLiteral("Words");
} // namespace ZRHelpSearchItem
