#pragma once

#include <QString>

// Where the helper tools live: beside the movra program (the folder of the running
// executable stands for the application bundle's Helpers folder).
QString pathForHelper(const QString& toolName);
// The same for a given program folder; blanks and other characters are kept as
// they are (paths go to programs as arguments, never through a shell).
QString pathForHelper(const QString& programFolder, const QString& toolName);
