#pragma once

#include <QMainWindow>

// The main window's class. Kit classes recognise the main window by it: the
// adaptive views take their dark look and the scope bar counts as the main
// window's bar only inside a window of this class.
//
// Still to come with the main window: its outline, browser and playback controls.
class ZRMainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit ZRMainWindow(QWidget* parent = nullptr);
    ~ZRMainWindow() override;
};
