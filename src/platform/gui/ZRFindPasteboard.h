#pragma once

#include <QString>

// The text that the Find commands look for, shared by every find bar of the
// application: the system's find buffer where the platform has one, else a text
// kept for the life of the process.
class ZRFindPasteboard {
public:
    static QString string();
    // Replaces the content with the text as its only content.
    static void setString(const QString& text);
};
