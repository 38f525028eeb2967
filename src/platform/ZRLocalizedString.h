#pragma once

#include <QString>

// Every text a user sees passes through here: the English text is the source
// string of the application's translation table ("Movra" context), and the
// translation of the user's language answers when one is installed.
QString ZRLocalizedString(const char* englishText);
// The same for texts built at run time (keys, identifiers shown to the user).
QString ZRLocalizedString(const QString& englishText);

// Installs the translation table of the user's language (the default locale), "movra_<language>.qm"
// in the resources' "translations" folder, when there is one. Without a table
// every text answers in English. Answers whether a table was installed.
bool ZRInstallLocalizedStringTable();
