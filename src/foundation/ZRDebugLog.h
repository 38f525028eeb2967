#pragma once

#include <QString>

#include <utility>

// Diagnostics that the boolean user default "ZRDebugLog" turns on (read at every
// call). When on, logs "[Movra Debug Log] " followed by the message and answers
// true; when off, does nothing and answers false.
bool ZRDebugLog(const QString& message);

// The same with QString::arg() place markers ("%1 moved to path: %2"); the
// arguments are only formatted when the log is on.
bool ZRDebugLogIsOn();
template <class... Arguments>
bool ZRDebugLog(const QString& format, Arguments&&... arguments)
{
    if (!ZRDebugLogIsOn())
        return false;
    return ZRDebugLog(format.arg(std::forward<Arguments>(arguments)...));
}
