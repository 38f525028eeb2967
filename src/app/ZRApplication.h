#pragma once

#include <QApplication>
#include <QList>
#include <QUrl>

#include <functional>

class QWindow;
class ZRApplicationService;
class ZRTerminationSignals;
class ZRUserSession;

// The application object: the event loop of Movra, its one instance per session,
// its start-up and its one shutdown (docs/start-up-and-shutdown.md).
//
// notify() routes the window system's events before the normal dispatch, as the
// application's sendEvent: did: mouse activity to the playback controls (and a
// mouse-down or a move dismisses the remote-control interface), key presses to the
// remote-control interface while it shows, modifier changes to the controller's
// flagsChanged. Only events addressed to a top-level window are routed (Qt hands
// each window-system event to its window first, then to the widget under it).
class ZRApplication : public QApplication {
    Q_OBJECT
public:
    ZRApplication(int& argc, char** argv);
    ~ZRApplication() override;

    // The one application object, or null (the tests run a plain QApplication).
    static ZRApplication* sharedApplication();

    // Starts up, runs the event loop and shuts down; answers the exit status: 0
    // after a normal end (also after SIGTERM, SIGINT or SIGHUP and after a hand-over
    // to the running instance), 1 for a bad command line or a failed hand-over.
    int run();

    // Ends the application: the controller's shutdown runs once, whoever asks (the
    // Quit command, the end of the session, a termination signal, a missing main
    // window), and the event loop then ends. Without an application object of this
    // class (the tests), the controller's shutdown runs and nothing ends.
    static void terminate(QObject* sender);
    bool isTerminating() const { return m_terminating; }
    // Tests: called with the sender in place of the shutdown and the end (an empty
    // function restores them), so that a test program can ask for termination and
    // go on.
    using ZRTerminationObserver = std::function<void(QObject* sender)>;
    static void setTerminationObserver(ZRTerminationObserver observer);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    bool routeWindowEvent(QWindow* window, QEvent* event);
    void runShutdownOnce(QObject* sender);
    void windowsDidUpdate();

    ZRApplicationService* m_service = nullptr;
    ZRTerminationSignals* m_terminationSignals = nullptr;
    ZRUserSession* m_userSession = nullptr;
    bool m_terminating = false;
    bool m_didShutDown = false;
    bool m_updateScheduled = false;
};
