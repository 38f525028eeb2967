// Movra, the windowed application.

#include "app/ZRApplication.h"

int main(int argc, char* argv[])
{
    ZRApplication application(argc, argv);
    return application.run();
}
