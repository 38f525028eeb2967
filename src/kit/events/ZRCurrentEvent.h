#pragma once

#include <Qt>

class QEvent;

// The user's input event that the application is handling now, as far as editing
// operations ask about it: a table edit that came from a mouse release, from a drag
// across a control or from the Tab key behaves differently (a rating dragged across
// the stars refreshes once, on the release; Tab goes on to the next cell).
//
// Views that turn an input event into an edit state it with a Scope for as long as
// they hand the edit on; everything else sees the kind None.
struct ZRCurrentEvent {
    enum class Kind { None, LeftMouseDown, LeftMouseDragged, LeftMouseUp, KeyDown };

    Kind kind = Kind::None;
    int clickCount = 0;
    int key = 0; // a Qt::Key for KeyDown

    static ZRCurrentEvent leftMouseDown(int clickCount = 1) { return { Kind::LeftMouseDown, clickCount, 0 }; }
    static ZRCurrentEvent leftMouseDragged() { return { Kind::LeftMouseDragged, 1, 0 }; }
    static ZRCurrentEvent leftMouseUp(int clickCount = 1) { return { Kind::LeftMouseUp, clickCount, 0 }; }
    static ZRCurrentEvent keyDown(int key) { return { Kind::KeyDown, 0, key }; }
    // The event's description (None for events that are no mouse button or key).
    static ZRCurrentEvent fromEvent(const QEvent* event);

    bool isLeftMouseUp() const { return kind == Kind::LeftMouseUp; }
    bool isTabKeyDown() const { return kind == Kind::KeyDown && key == Qt::Key_Tab; }

    // The event stated now, or None.
    static ZRCurrentEvent current();

    class Scope;
};

// States an event for the scope's life; scopes nest.
class ZRCurrentEvent::Scope {
public:
    explicit Scope(const ZRCurrentEvent& event);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    ZRCurrentEvent m_previous;
};
