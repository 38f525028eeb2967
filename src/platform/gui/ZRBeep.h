#pragma once

#include <functional>

// The system beep of a refused command. Tests count beeps through the observer,
// which hears each one before it sounds; an empty observer stops listening.
// Answers the previous observer. Main thread only.
void ZRBeep();
using ZRBeepObserver = std::function<void()>;
ZRBeepObserver setBeepObserver(ZRBeepObserver observer);
