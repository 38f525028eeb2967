#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class ZRMainController;

// The handle between the library outline (the left view) and the browser or player
// area (the right view) of the main window. The left view's width is kept in the
// user defaults under a key named after the delegate's name for the handle.
//
// Still to come with the browser views: dragging the handle (hiding and showing
// the list), its cursor and grab strip, its image, re-tiling on window resizes and
// the delegate's resize report and minimum widths.
class ZRSolomonShiftButton : public QWidget {
    Q_OBJECT
public:
    explicit ZRSolomonShiftButton(QWidget* parent = nullptr);
    ~ZRSolomonShiftButton() override;

    void setLeftView(QWidget* view) { m_leftView = view; }
    void setRightView(QWidget* view) { m_rightView = view; }
    // The application controller, which names the handle.
    void setDelegate(ZRMainController* delegate) { m_delegate = delegate; }

    // "ZRSolomonShiftButton Left Width %@" with the name, or "PlaylistDivider".
    static QString leftColumnAutoSaveNameForButtonName(const QString& name);
    // The key of this handle; null without a delegate.
    QString leftColumnAutoSaveName() const;

    static double defaultMinimumWidth() { return 200.0; }
    double leftMinimumWidth() const;
    double rightMinimumWidth() const;

    // Widens the left view by the difference (never below its minimum); the right
    // view gives way down to its minimum, and beyond it the window grows.
    void tileWithWidthDifference(double difference);
    // Applies the saved width (185 points when none is saved).
    void tileWithLeftWidthUserDefault();

private:
    QPointer<QWidget> m_leftView;
    QPointer<QWidget> m_rightView;
    ZRMainController* m_delegate = nullptr;
};
