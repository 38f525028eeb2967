#pragma once

// What the delegate of an adaptive control answers: whether the window it serves
// shows the dark ("black") interface now. Asked on every redraw.
class ZRBlackInterfaceDelegate {
public:
    virtual bool hasBlackInterface() = 0;

protected:
    ~ZRBlackInterfaceDelegate() = default;
};
