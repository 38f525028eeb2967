#include "foundation/gui/ZRMenuTracking.h"

#include "foundation/gui/ZRMenuExtensions.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>

ZRMenuTracking& ZRMenuTracking::shared()
{
    static ZRMenuTracking* tracking = new ZRMenuTracking;
    return *tracking;
}

ZRMenuTracking::ZRMenuTracking()
    : QObject(QCoreApplication::instance())
{
    QCoreApplication::instance()->installEventFilter(this);
}

namespace {
bool isPopup(const QObject* object)
{
    const auto* widget = qobject_cast<const QWidget*>(object);
    return widget && widget->isWindow() && widget->windowType() == Qt::Popup;
}

bool isModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta
        || key == Qt::Key_AltGr;
}

Qt::KeyboardModifier modifierOfKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
        return Qt::ShiftModifier;
    case Qt::Key_Control:
        return Qt::ControlModifier;
    case Qt::Key_Alt:
        return Qt::AltModifier;
    case Qt::Key_Meta:
        return Qt::MetaModifier;
    case Qt::Key_AltGr:
        return Qt::GroupSwitchModifier;
    default:
        return Qt::NoModifier;
    }
}
} // namespace

void ZRMenuTracking::menuDidChange(QMenu* menu)
{
    if (!menu)
        return;
    if (m_menuWillShow)
        m_menuWillShow(menu);
    if (hasAlternates(menu))
        updateAlternates(menu, QGuiApplication::queryKeyboardModifiers());
}

bool ZRMenuTracking::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
        if (isPopup(watched)) {
            if (auto* menu = qobject_cast<QMenu*>(watched)) {
                if (m_menuWillShow)
                    m_menuWillShow(menu);
                if (hasAlternates(menu))
                    updateAlternates(menu, QGuiApplication::queryKeyboardModifiers());
            }
            popupShown(static_cast<QWidget*>(watched));
        }
        break;
    case QEvent::Hide:
        if (isPopup(watched))
            popupHidden(static_cast<QWidget*>(watched));
        break;
    case QEvent::ShortcutOverride:
        if (m_shortcutOverride)
            m_shortcutOverride(static_cast<QKeyEvent*>(event));
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (auto* menu = qobject_cast<QMenu*>(watched))
            return followModifiers(menu, static_cast<QKeyEvent*>(event));
        break;
    default:
        break;
    }
    return false;
}

bool ZRMenuTracking::followModifiers(QMenu* menu, QKeyEvent* event)
{
    if (!isModifierKey(event->key()))
        return false;
    // The modifiers held once this key went down or up. The event's own state is
    // taken as it came (QKeyEvent::modifiers() flips the key's own modifier, which
    // platforms report before or after the key differently).
    Qt::KeyboardModifiers held = event->QInputEvent::modifiers();
    const Qt::KeyboardModifier own = modifierOfKey(event->key());
    held = event->type() == QEvent::KeyPress ? held | own : held & ~Qt::KeyboardModifiers(own);
    // Every open menu follows the keys (a submenu and the menus it opened from).
    for (QWidget* popup : std::as_const(m_openPopups)) {
        if (auto* open = qobject_cast<QMenu*>(popup); open && hasAlternates(open))
            updateAlternates(open, held);
    }
    if (!m_openPopups.contains(menu) && hasAlternates(menu))
        updateAlternates(menu, held);
    // The menu never sees the Alt key itself: with the style's Alt navigation it
    // would close.
    return event->key() == Qt::Key_Alt || event->key() == Qt::Key_AltGr;
}

void ZRMenuTracking::popupShown(QWidget* popup)
{
    if (m_openPopups.contains(popup))
        return;
    m_openPopups.insert(popup);
    connect(popup, &QObject::destroyed, this, [this, popup] { popupHidden(popup); });
}

void ZRMenuTracking::popupHidden(QWidget* popup)
{
    if (!m_openPopups.remove(popup))
        return;
    disconnect(popup, &QObject::destroyed, this, nullptr);
    if (!m_openPopups.isEmpty())
        return;
    emit popupsDidClose();
    // The chosen item's action runs right after its menu hid (and after QMenu::exec
    // returned, for its caller): the waiting work comes on the next pass.
    if (!m_waiting.isEmpty() && !m_runScheduled) {
        m_runScheduled = true;
        QTimer::singleShot(0, this, [this] { runWaitingWork(); });
    }
}

void ZRMenuTracking::runWhenPopupsClose(QObject* context, std::function<void()> work)
{
    if (!work)
        return;
    if (!isPopupOpen() && !m_runScheduled) {
        work();
        return;
    }
    const QPointer<QObject> guard(context);
    m_waiting.append({ [guard, hasContext = context != nullptr, work = std::move(work)] {
        if (!hasContext || guard)
            work();
    } });
}

void ZRMenuTracking::runWaitingWork()
{
    m_runScheduled = false;
    // A popup opened again meanwhile: wait for it as well.
    if (isPopupOpen())
        return;
    const QList<Waiting> waiting = std::exchange(m_waiting, {});
    for (const Waiting& entry : waiting)
        entry.work();
}
