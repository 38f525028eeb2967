#pragma once

#include <QWidget>

// A view that redraws whenever its window becomes or stops being the active
// (main) window, so that a subclass can draw differently in front and behind.
// Only its own window's changes reach it: a view that leaves a window stops
// following that window.
class ZRMainWindowReflectingView : public QWidget {
    Q_OBJECT
public:
    explicit ZRMainWindowReflectingView(QWidget* parent = nullptr);

protected:
    // Both mark the whole view for redrawing.
    virtual void windowDidBecomeMain();
    virtual void windowDidResignMain();

    bool event(QEvent* event) override;
};
