#pragma once

#include <QPointF>
#include <QRectF>

// One press on an action-button text field, from the press through every drag to
// the release, as a state machine the field feeds with its mouse events.
//
// - A press on the button shows it pressed while the pointer stays inside; the
//   release inside sends the field's action, a release outside sends nothing, so a
//   press can be taken back by dragging out and kept by dragging back in.
// - A press beside the button never becomes a button click.
// - A click on the text (press and release without a drag, not on the button) may
//   toggle the status line's display mode; any drag rules the toggle out.
// - Where the field lets its window be dragged by it, the first drag ends the
//   press for good: the pointer gets the arrow and nothing is sent.
class ZRActionButtonPressTracker {
public:
    enum class Phase { Press, Drag, Release };
    enum class Outcome { Pending, Nothing, SendAction, ToggleDisplayMode };

    // hasAction: the field has an action; canToggle: it may toggle the display
    // mode; windowDrag: a drag moves the window; buttonFrame: the effective button
    // frame in the field's coordinates.
    ZRActionButtonPressTracker(bool hasAction, bool canToggle, bool windowDrag, const QRectF& buttonFrame);

    // Feeds one event (first the press, last the release); answers whether the
    // pressed look changed with it.
    bool handle(Phase phase, const QPointF& position);

    // Whether the button is shown pressed now.
    bool isShownPressed() const { return m_shown; }
    // Whether the button still follows the pointer.
    bool isTracking() const { return m_tracking; }
    // Set by the drag that turned the press into a window drag: the field drops
    // its hover look; the arrow cursor is shown when the pointer was inside.
    bool endedByWindowDrag() const { return m_endedByWindowDrag; }
    bool wantsArrowCursor() const { return m_wantsArrowCursor; }
    // Pending until the release.
    Outcome outcome() const { return m_outcome; }
    // Whether the release was on the button.
    bool releasedInside() const { return m_outcome == Outcome::SendAction; }

    // The next "Path Link Display Mode": 0 when it is above 0, else one more, so
    // 0 and 1 alternate and a negative value climbs back.
    static int nextPathLinkDisplayMode(int mode);

private:
    QRectF m_buttonFrame;
    bool m_tracking;
    bool m_toggle;
    bool m_windowDrag;
    bool m_inside = false;
    bool m_shown = false;
    bool m_endedByWindowDrag = false;
    bool m_wantsArrowCursor = false;
    Outcome m_outcome = Outcome::Pending;
};
