/*
 * Judges a press from its events alone, without touching the widget. handle() settles the flags
 * first, then whether the pointer is inside, then the shown state, and at the release the outcome,
 * after which events are ignored.
 */
#include "kit/controls/ZRActionButtonPressTracker.h"

ZRActionButtonPressTracker::ZRActionButtonPressTracker(
    bool hasAction, bool canToggle, bool windowDrag, const QRectF& buttonFrame)
    : m_buttonFrame(buttonFrame)
    , m_tracking(hasAction)
    , m_toggle(canToggle)
    , m_windowDrag(windowDrag)
{
}

bool ZRActionButtonPressTracker::handle(Phase phase, const QPointF& position)
{
    if (m_outcome != Outcome::Pending)
        return false;
    if (phase == Phase::Drag) {
        m_toggle = false;
        if (m_windowDrag && m_tracking) {
            // m_inside still holds the previous event's answer here, so the arrow is wanted only
            // if the pointer was on the button before this drag.
            m_endedByWindowDrag = true;
            if (m_inside)
                m_wantsArrowCursor = true;
            m_tracking = false;
        }
    }
    m_inside = m_tracking && m_buttonFrame.contains(position);
    if (phase == Phase::Press) {
        if (m_inside)
            m_toggle = false;
        else
            m_tracking = false;
    }
    bool changed = false;
    if (m_inside != m_shown) {
        m_shown = m_inside;
        changed = true;
    }
    if (phase == Phase::Release) {
        if (m_inside)
            m_outcome = Outcome::SendAction;
        else
            m_outcome = m_toggle ? Outcome::ToggleDisplayMode : Outcome::Nothing;
    }
    return changed;
}

int ZRActionButtonPressTracker::nextPathLinkDisplayMode(int mode)
{
    // Repeated calls from -2 give -1, 0, 1, 0.
    return mode > 0 ? 0 : mode + 1;
}
