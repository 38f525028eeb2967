#include "app/ZRApplicationInterfaceFiles.h"

#include "platform/gui/ZRInterfaceFile.h"

void ZRRegisterApplicationInterfaceFiles()
{
    ZRInterfaceFile::registerBuilder(QStringLiteral("MainMenu"), &ZRBuildMainMenuInterfaceFile);
    ZRInterfaceFile::registerBuilder(QStringLiteral("MainWindow"), &ZRBuildMainWindowInterfaceFile);
    ZRInterfaceFile::registerBuilder(QStringLiteral("Progress"), &ZRBuildProgressInterfaceFile);
}
