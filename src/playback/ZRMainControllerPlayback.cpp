#include "playback/ZRMainControllerPlayback.h"
