#pragma once

#include <QString>

// One of the user's start-up or termination scripts: an executable file run without
// arguments and without a shell, and waited for. Its trimmed standard output is its
// result.
//
// A path runs only when, with "~" expanded and links resolved, it is a regular
// executable file that the user owns and that neither its owner's group nor others
// may write, in a folder that neither group nor others may write: a script is run
// with the user's rights at every start, so no other account may change it.
class ZRUserScript {
public:
    // The path with a leading "~" expanded to the home folder.
    static QString expandedPath(const QString& path);
    // The file the path leads to after every link; empty when it leads nowhere.
    static QString resolvedPath(const QString& path);
    // Whether the resolved file may run (see above).
    static bool isSafeToRun(const QString& resolvedPath);

    struct Result {
        bool ran = false;       // the program started
        bool hasResult = false; // it exited with 0 and wrote something
        QString result;         // its standard output, trimmed
    };
    static Result run(const QString& resolvedPath);
};
