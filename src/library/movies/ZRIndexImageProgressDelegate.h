#pragma once

// Told of the progress of building an index image: before the movie is opened
// (index 0) and before each frame (1 ... count). Answering false cancels the build.
class ZRIndexImageProgressDelegate {
public:
    virtual ~ZRIndexImageProgressDelegate() = default;
    virtual bool continueWithIndex(int index, int count) = 0;
};
