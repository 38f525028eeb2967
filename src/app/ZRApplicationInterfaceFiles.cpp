/*
 * Ties the name of each interface file to the function that builds it, so that a later
 * ZRInterfaceFile::loadNibNamed can find the builder by that name. The controller's constructor
 * runs this, which puts it before ZRApplication::run loads "MainMenu"; a name loaded before its
 * registration would have no builder.
 */
#include "app/ZRApplicationInterfaceFiles.h"

#include "acquisition/opening/ZROpeningInterfaceFiles.h"
#include "app/preferences/ZRPreferencesInterfaceFiles.h"
#include "metadata/autotag/ZRAutoTagNameInterfaceFile.h"
#include "metadata/info/ZRMetaInterfaceFile.h"
#include "metadata/smarteditor/ZRSmartInterfaceFile.h"
#include "platform/gui/ZRInterfaceFile.h"
#include "playback/indeximages/ZRIndexImagePanel.h"
#include "playback/ZRPlaybackInterfaceFiles.h"

void ZRRegisterApplicationInterfaceFiles()
{
    ZRInterfaceFile::registerBuilder(QStringLiteral("MainMenu"), &ZRBuildMainMenuInterfaceFile);
    ZRInterfaceFile::registerBuilder(QStringLiteral("MainWindow"), &ZRBuildMainWindowInterfaceFile);
    ZRInterfaceFile::registerBuilder(QStringLiteral("Progress"), &ZRBuildProgressInterfaceFile);
    ZRInterfaceFile::registerBuilder(QStringLiteral("Preferences"), &ZRBuildPreferencesInterfaceFile);
    ZRInterfaceFile::registerBuilder(QStringLiteral("Blacklist"), &ZRBuildBlacklistInterfaceFile);
    ZRInterfaceFile::registerBuilder(QStringLiteral("IndexImage"), &ZRBuildIndexImageInterfaceFile);
    // These features register their builders through functions of their own, so their names are
    // not repeated here.
    ZRRegisterPlaybackInterfaceFiles();
    ZRRegisterOpeningInterfaceFiles();
    ZRRegisterMetadataInterfaceFiles();
    ZRRegisterSmartPlaylistInterfaceFile();
    ZRRegisterAutoTagInterfaceFile();
}
