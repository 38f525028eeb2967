#pragma once

// A D-Bus object of the tests whose method asks the controller for a library
// refresh, as the crawler's and the application service's calls do; the tests
// call it through a second bus connection while a menu shows.

#include <QObject>

class ZRMainController;

class ZRRefreshAsker : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.orbitfold.MovraTest.Refresh")
public:
    explicit ZRRefreshAsker(ZRMainController* controller);

public slots:
    Q_SCRIPTABLE void refresh();

public:
    int calls = 0;

private:
    ZRMainController* m_controller;
};
