#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QWidget>

// The player's movie view (the controller's playerView): shows the current movie, or
// an image in its place, on the stage colour.
//
// Still to come with the movie views: the movie itself (the player layer), the
// placeholder texts, the drawing of the replacing image, the controller bar and
// the playing state. What stands is what the windows are laid out and coloured by.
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
    static QSize defaultSize() { return QSize(640, 360); }
    static QSize minimumSize() { return QSize(150, 120); }

    // The image shown in place of the movie (a still image), or a null image.
    QImage movieReplacingImage() const { return m_movieReplacingImage; }
    void setMovieReplacingImage(const QImage& image) { m_movieReplacingImage = image; }

    // Whether the player's own controller bar shows, and whether the view keeps the
    // movie's aspect ratio by itself (the controller lays the movie out instead).
    void setControllerVisible(bool visible) { m_controllerVisible = visible; }
    bool isControllerVisible() const { return m_controllerVisible; }
    void setPreservesAspectRatio(bool preserves) { m_preservesAspectRatio = preserves; }
    bool preservesAspectRatio() const { return m_preservesAspectRatio; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_movieReplacingImage;
    bool m_controllerVisible = true;
    bool m_preservesAspectRatio = true;
};
