#pragma once

#include <QImage>
#include <QRect>

#include <memory>

class QMenu;
class QObject;
class QThreadPool;
class ZRMovie;
class ZRMovieRepresentationPrototype;

// Selection editing's part of the application controller: still images shown in
// the player in place of a movie (a small poster at once, the full picture made in
// the background), the movie selection and its edits (each recorded by the movie
// representation as an editing step), revert to the unedited movie, custom poster
// images and screenshots.
class ZRMainControllerEditing {
public:
    // --- Still images ---
    // Shows the current still image in the player view: its small poster at once,
    // then the full-size picture, made on a worker that takes one picture at a time
    // (a newer still image drops the older one's waiting work and late result).
    void showMovieReplacingImage();
    // While the small poster shows and the full picture is on its way.
    bool isPreloadingMovieReplacingImage() const { return m_isPreloadingMovieReplacingImage; }

    // --- The selection (the sender's represented movie, else the current one) ---
    // The start is the present time; the end stays unless it lies before the start
    // (then the movie's end).
    void setSelectionStart(QObject* sender);
    // The end is the present time; the start stays unless it lies after the end
    // (then the movie's start).
    void setSelectionEnd(QObject* sender);
    void selectAll(QObject* sender);
    void clearSelection(QObject* sender);

    // --- Edits of the current movie (none for still images) ---
    void trimToTimeRange(QObject* sender);
    // The Delete command of the selection (delete is a keyword of the language).
    void deleteSelection(QObject* sender);
    void cut(QObject* sender);
    void copy(QObject* sender);
    // Beeps when nothing could be pasted (an empty clipboard, say).
    void paste(QObject* sender);
    // Back to the unedited movie: the steps and snippets go and the player shows the
    // movie opened again, paused.
    void undoEditing(QObject* sender);

    // --- Posters and screenshots ---
    // Tag 0 or less: the current movie's poster is made again; 2: from an area the
    // user drags; other tags: from the present frame.
    void setCustomPosterImage(QObject* sender);
    // The picture of that part of the screen (the whole screen for an empty
    // rectangle), grabbed in process with the hovering controls out of the way; a
    // null image where the platform gives no screen pictures.
    QImage screenshotWithScreenRect(const QRect& screenRect);

    // The time slider's menu of selection commands for the current movie (the
    // caller owns it); null while a still image shows or the movie has no time line.
    QMenu* timeSliderMenu();

    // The movie a command works on: the sender's represented movie, else the
    // current one.
    std::shared_ptr<ZRMovieRepresentationPrototype> movieRepresentationForSender(QObject* sender) const;

protected:
    ZRMainControllerEditing();
    ~ZRMainControllerEditing();

private:
    // The opened movie that selection commands change, or null for stills.
    std::shared_ptr<ZRMovie> selectableMovieForSender(QObject* sender) const;
    // Selects from start to end (time values of the movie's scale).
    void selectTimes(ZRMovie& movie, qint64 start, qint64 end);
    // The current movie when it can be edited (a movie, not a still image).
    std::shared_ptr<ZRMovieRepresentationPrototype> editableCurrentMovieRepresentation() const;
    void editingDidChangeMovie();
    void applyFullStillImage(const QImage& smallImage, const QImage& picture);
    void setPlaybackControlsOrderedOut(bool orderedOut);

    bool m_isPreloadingMovieReplacingImage = false;
    std::unique_ptr<QThreadPool> m_stillImageQueue;
    int m_controlsOrderedOutDepth = 0;
    bool m_controlsWereVisible = false;
};
