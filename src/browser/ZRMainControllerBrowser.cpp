#include "browser/ZRMainControllerBrowser.h"
