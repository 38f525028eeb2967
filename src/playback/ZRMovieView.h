#pragma once

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QSize>
#include <QSizeF>
#include <QWidget>

#include <memory>

class ZRMovie;
class ZRMoviePlayer;
class ZRMoviePlayerGLWidget;
class ZRMoviePlayerRenderer;
class ZRPlayerWindowPrototype;
class ZRShieldWindow;

// A view that shows a movie (the player, hover previews): the picture of its own
// player core on the dark stage, a placeholder text where there is no picture, or
// a still image in place of the movie. The picture is drawn with OpenGL where the
// platform has it, else by the player's software renderer.
class ZRMovieView : public QWidget {
    Q_OBJECT
public:
    explicit ZRMovieView(QWidget* parent = nullptr);
    ~ZRMovieView() override;

    // The stage grey: "Stage Gray" (0.15 when absent), darkened by darken when it is
    // above 0, with the alpha.
    static QColor backgroundColorWithAlpha(double alpha, double darken = -1.0);
    // Alpha 1, no darkening; made once.
    static QColor backgroundColor();
    // Darkened by 0.07; made once (also the border of preview tiles and scope bars).
    static QColor borderColor();
    static QSize defaultSize() { return QSize(640, 360); }
    static QSize minimumSize() { return QSize(150, 120); }
    // The height of the platform's controller bar, where a view shows one.
    static int controllerBarHeight() { return 16; }

    // The movie shown (and played by the view's own core), or null. Setting one
    // drops the replacing image and loads the movie paused at its current time.
    void setMovie(const std::shared_ptr<ZRMovie>& movie);
    std::shared_ptr<ZRMovie> movie() const { return m_movie; }
    ZRMoviePlayer* player() const { return m_player.get(); }

    void play();
    void pause();
    bool isPlaying() const;

    // The clipboard commands on the movie's selection. copy puts the selection on
    // the clipboard (false when nothing is selected). cut puts it there too and
    // removes it from the movie, which then shows the rest; with nothing selected it
    // changes nothing and answers true. False without an editable movie.
    bool copy();
    bool cut();

    // The image shown in place of the movie (a still image), or a null image. The
    // setter does not redraw by itself.
    QImage movieReplacingImage() const { return m_movieReplacingImage; }
    void setMovieReplacingImage(const QImage& image) { m_movieReplacingImage = image; }

    // Whether the platform's controller bar shows (it adds its height to the
    // content size), and whether the view keeps the movie's aspect ratio by itself
    // (the controller lays the movie out instead).
    void setControllerVisible(bool visible) { m_controllerVisible = visible; }
    bool isControllerVisible() const { return m_controllerVisible; }
    void setPreservesAspectRatio(bool preserves) { m_preservesAspectRatio = preserves; }
    bool preservesAspectRatio() const { return m_preservesAspectRatio; }

    // The size the view's content asks for at the magnification: the movie's
    // rotation-adjusted natural size, else the replacing image's; narrower than the
    // minimum width it is widened keeping the proportion (the default size when it
    // has no height); the controller bar adds its height.
    QSizeF rotationAdjustedNaturalMovieSizeWithMagnification(double magnification) const;
    QSizeF rotatedAdjustedNaturalSize() const { return rotationAdjustedNaturalMovieSizeWithMagnification(1.0); }
    // The scrub slider of a hover preview: inset 8 and 7 from the bounds, 15 high.
    QRect previewSliderFrame() const;

    // The player window the view is in: its window, or that window's parent, when
    // it is a player window.
    ZRPlayerWindowPrototype* playerWindow() const;
    // Shield windows over the player window's screen (covering a change).
    std::unique_ptr<ZRShieldWindow> fadeInShieldWindow();
    void fadeInSelfDestroyingShieldWindow();

    // Whether pictures are drawn with OpenGL (else by the software renderer).
    bool drawsWithOpenGL() const { return m_glWidget != nullptr; }
    // Pictures shown since the view was made (bench and tests).
    quint64 drawnFrameCount() const;
    // The last picture the software renderer drew (a null image with OpenGL).
    QImage lastSoftwareFrame() const { return m_softwareFrame; }

signals:
    void movieLoaded();
    void movieLoadFailed(const QString& reason);
    // The end of the movie was reached while playing.
    void movieDidEnd();
    void frameDrawn();

protected:
    // The stage colour and the placeholder text for the view's movie.
    virtual void drawBackgroundWithBounds(QPainter& painter, const QRectF& bounds);
    // The placeholder text for the movie; the player asks the controller.
    virtual QString placeholderMessage() const;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // Answers the view only for a left mouse-down inside it; other events pass on.
    bool event(QEvent* event) override;

private:
    void ensurePlayer();
    void loadMovieIntoPlayer();
    void renderSoftwareFrame();
    bool showsPicture() const;

    std::shared_ptr<ZRMovie> m_movie;
    std::unique_ptr<ZRMoviePlayer> m_player;
    std::unique_ptr<ZRMoviePlayerRenderer> m_softwareRenderer;
    ZRMoviePlayerGLWidget* m_glWidget = nullptr;
    QImage m_softwareFrame;
    quint64 m_softwareFrames = 0;
    bool m_loadPending = false;
    QImage m_movieReplacingImage;
    bool m_controllerVisible = false;
    bool m_preservesAspectRatio = true;
};
