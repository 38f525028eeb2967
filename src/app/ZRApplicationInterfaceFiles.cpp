#include "app/ZRApplicationInterfaceFiles.h"

#include "platform/gui/ZRInterfaceFile.h"
#include "playback/ZRPlaybackInterfaceFiles.h"

void ZRRegisterApplicationInterfaceFiles()
{
    ZRInterfaceFile::registerBuilder(QStringLiteral("MainMenu"), &ZRBuildMainMenuInterfaceFile);
    ZRInterfaceFile::registerBuilder(QStringLiteral("MainWindow"), &ZRBuildMainWindowInterfaceFile);
    ZRInterfaceFile::registerBuilder(QStringLiteral("Progress"), &ZRBuildProgressInterfaceFile);
    ZRRegisterPlaybackInterfaceFiles();
}
