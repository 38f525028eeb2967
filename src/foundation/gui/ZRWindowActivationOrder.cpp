/*
 * Keeps one list of windows for the whole process, most recently activated first, fed by two Qt
 * signals and by direct calls of noteActivation(). orderedWindows() makes sure the signals are
 * connected, filters the list and appends visible windows it lacks. The entries are guarded
 * pointers, so a deleted window reads as null and is skipped until the next activation drops it.
 */
#include "foundation/gui/ZRWindowActivationOrder.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {
QList<QPointer<QWidget>>& activations()
{
    static QList<QPointer<QWidget>> list;
    return list;
}
} // namespace

void ZRWindowActivationOrder::noteActivation(QWidget* window)
{
    if (!window)
        return;
    window = window->window();
    QList<QPointer<QWidget>>& list = activations();
    // Removing the window first moves a known one to the front instead of listing it twice.
    list.removeIf([window](const QPointer<QWidget>& known) { return !known || known == window; });
    list.prepend(window);
}

void ZRWindowActivationOrder::startFollowing()
{
    static bool following = false;
    // Without an application object the flag stays false, so a later call can still connect.
    if (following || !qApp)
        return;
    following = true;
    // Focus moving inside one window arrives here too; noting the front window again leaves the
    // order as it was.
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
        if (now && now->window() && !(now->window()->windowType() == Qt::Popup))
            noteActivation(now->window());
    });
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [](QWindow* window) {
        if (!window)
            return;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->windowHandle() == window && widget->windowType() != Qt::Popup)
                noteActivation(widget);
        }
    });
}

QList<QWidget*> ZRWindowActivationOrder::orderedWindows()
{
    startFollowing();
    QList<QWidget*> ordered;
    for (const QPointer<QWidget>& window : std::as_const(activations())) {
        if (window && window->isVisible() && window->windowType() != Qt::Popup)
            ordered.append(window);
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowType() != Qt::Popup && widget->windowType() != Qt::ToolTip
            && !ordered.contains(widget))
            ordered.append(widget);
    }
    return ordered;
}
