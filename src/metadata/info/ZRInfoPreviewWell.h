#pragma once

class ZRMainController;
class ZRMovieRepresentationPrototype;

// A new poster of the movie: the info panel's preview well shows it when the panel
// edits exactly this movie and the user has not changed the well.
void ZRInfoPreviewImageDidChangeForMovieRepresentation(ZRMainController& controller, ZRMovieRepresentationPrototype& movie);
