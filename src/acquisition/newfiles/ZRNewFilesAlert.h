#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The alert that offers new files of the library folders. It has no cancel: every
// answer adds, blacklists or stops the check, so Escape and the window's close
// button do nothing.
class ZRNewFilesAlert {
public:
    // Answers the index of the button clicked (the default button first).
    static int run(const QString& message, const QString& informativeText, const QStringList& buttons,
        QWidget* parent = nullptr);
};
