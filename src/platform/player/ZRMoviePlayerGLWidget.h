#pragma once

#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QPointer>

#include <memory>

class ZRMoviePlayer;
class ZRMoviePlayerRenderer;

// The picture of a core drawn with OpenGL. Its renderer lives with the widget's
// context: when the widget moves to another window Qt makes a new context, and the
// renderer is made again on it (the core goes on with its time and pause).
class ZRMoviePlayerGLWidget : public QOpenGLWidget {
    Q_OBJECT
public:
    explicit ZRMoviePlayerGLWidget(QWidget* parent = nullptr);
    ~ZRMoviePlayerGLWidget() override;

    // Whether OpenGL can draw here (not on the offscreen platform, and a context
    // can be made); answered once.
    static bool isOpenGLAvailable();

    void setPlayer(ZRMoviePlayer* player);
    ZRMoviePlayer* player() const { return m_player; }
    bool hasRenderer() const;
    // Frames drawn since the widget was made (for the bench and the tests).
    quint64 drawnFrameCount() const { return m_drawnFrames; }

signals:
    // The renderer exists (again): the core can show pictures.
    void rendererReady();
    void frameDrawn();

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    void makeRenderer();
    void dropRenderer();

    QPointer<ZRMoviePlayer> m_player;
    QPointer<QOpenGLContext> m_watchedContext; // the context whose end drops the renderer
    std::unique_ptr<ZRMoviePlayerRenderer> m_renderer;
    quint64 m_drawnFrames = 0;
};
