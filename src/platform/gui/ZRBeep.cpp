/*
 * Sounds the application beep after calling an optional observer, kept in one function-local
 * static that setBeepObserver swaps out.
 */
#include "platform/gui/ZRBeep.h"

#include <QApplication>

#include <utility>

namespace {
ZRBeepObserver& beepObserver()
{
    static ZRBeepObserver observer;
    return observer;
}
} // namespace

void ZRBeep()
{
    if (beepObserver())
        beepObserver()();
    QApplication::beep();
}

ZRBeepObserver setBeepObserver(ZRBeepObserver observer) { return std::exchange(beepObserver(), std::move(observer)); }
