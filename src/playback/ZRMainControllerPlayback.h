#pragma once

#include "platform/values/ZRValue.h"

class QWidget;

// Playback's part of the application controller: the movie in the player, the
// next one, and the state the other subsystems read.
//
// Still to come with playback: choosing, opening, playing and continuing movies,
// the player windows and controls, presentation mode and the media keys.
class ZRMainControllerPlayback {
public:
    // The movie representation now in the player, or nil.
    ZRValue currentMovieRepresentation() const { return m_currentMovieRepresentation; }
    ZRValue nextMovieRepresentation() const { return m_nextMovieRepresentation; }
    // The containers from the current movie's parent up to its top-level storage.
    ZRArray currentMovieRepresentationAncestors() const { return m_currentMovieRepresentationAncestors; }
    // Whether the full-screen presentation is showing.
    bool isPresenting() const { return m_isPresenting; }
    // The player view (an outlet of the main window), or null.
    QWidget* playerView() const { return m_playerView; }

protected:
    ZRMainControllerPlayback() = default;
    ~ZRMainControllerPlayback() = default;

    ZRValue m_currentMovieRepresentation;
    ZRValue m_nextMovieRepresentation;
    ZRArray m_currentMovieRepresentationAncestors;
    bool m_isPresenting = false;
    QWidget* m_playerView = nullptr;
};
