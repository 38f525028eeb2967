#pragma once

#include <QWidget>

class QKeyEvent;

// A preferences window: Ctrl+period (the Mac's Command-period) and Escape, with or
// without modifiers, close it as its close button would, before the focused
// control sees the key; it is centred on its screen whenever it is opened from
// hidden. Its sections and controls are the application's.
class ZRPreferencesWindow : public QWidget {
    Q_OBJECT
public:
    explicit ZRPreferencesWindow(QWidget* parent = nullptr);

    // Closes the window for its keys and answers true; other keys go on as usual.
    virtual bool performKeyEquivalent(const QKeyEvent* event);
    // Centres the window when it is hidden, then shows it in front, active.
    void makeKeyAndOrderFront();

signals:
    // The window closes (its close button, its keys, close()).
    void windowWillClose();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
