#pragma once

#include <QApplication>

// The application object: names the application and its settings domain, and runs
// the event loop until the user quits.
//
// Still to come with the application controller: start-up and shutdown in their
// order (scripts, library loading, the main window), event routing to playback,
// the remote-control interface and the info editor.
class ZRApplication : public QApplication {
    Q_OBJECT
public:
    ZRApplication(int& argc, char** argv);
    ~ZRApplication() override;

    // Answers the exit status: 0 after a normal quit, 1 for a bad command line.
    int run();
};
