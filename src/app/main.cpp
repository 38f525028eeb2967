// Movra, the windowed application.

#include "app/ZRApplication.h"
#include "kit/help/ZRHelpLink.h"

int main(int argc, char* argv[])
{
    // The web engine learns the help pages' link scheme before anything of it exists.
    ZRHelpLink::registerURLScheme();
    ZRApplication application(argc, argv);
    return application.run();
}
