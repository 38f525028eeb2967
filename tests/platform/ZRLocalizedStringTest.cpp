/*
 * Builds a small German translation table with lrelease, installs it by way of the resources
 * folder and the default locale, and checks lookups before and after.
 */
#include "platform/ZRLocalizedString.h"

#include "support/ZRTestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>

#include <gtest/gtest.h>

// The table of the user's language answers its texts; texts it lacks stay English.
TEST(ZRLocalizedString, AnswersTheInstalledTableOrTheEnglishText)
{
    // No table is installed yet, so the source text itself comes back.
    EXPECT_EQ(ZRLocalizedString("All Media"), "All Media");

    const auto resources = ZRTestEnvironment::makeTemporaryFolder();
    const QString folder = resources->path() + QStringLiteral("/translations");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile source(folder + QStringLiteral("/movra_de.ts"));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write(R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context><name>Movra</name>
<message><source>All Media</source><translation>Alle Medien</translation></message>
</context>
</TS>
)");
    // Closing flushes the text to disk before lrelease, a separate process, reads the file.
    source.close();
    const QString lrelease = QStringLiteral("/usr/lib/qt6/bin/lrelease");
    if (!QFile::exists(lrelease))
        GTEST_SKIP() << "lrelease (qt6-l10n-tools) is not installed";
    ASSERT_EQ(QProcess::execute(lrelease, { QStringLiteral("-silent"), source.fileName() }), 0);

    // The folder and the locale are set before the install, which finds the table through them.
    qputenv("MOVRA_RESOURCES_DIR", QFile::encodeName(resources->path()));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ASSERT_TRUE(ZRInstallLocalizedStringTable());
    // A C string and a QString must both find the entry.
    EXPECT_EQ(ZRLocalizedString("All Media"), "Alle Medien");
    EXPECT_EQ(ZRLocalizedString(QStringLiteral("All Media")), "Alle Medien");
    EXPECT_EQ(ZRLocalizedString("No Matches"), "No Matches");
    EXPECT_TRUE(ZRInstallLocalizedStringTable()); // once per process
    qunsetenv("MOVRA_RESOURCES_DIR");
}
