#pragma once

#include <QPointer>
#include <QSlider>
#include <QString>

class QPainter;
class ZRMovieView;

// The player's time slider (the controller's timeSlider): the played part, the
// loaded part and the selection of the movie, the elapsed time at its left end and
// the remaining time at its right end. Its values are the movie's own time values
// (not seconds), read from the movie at every question; scrubbing pauses playback
// for the drag and sends the controller's timeSlide.
class ZRMovieTimeSlider : public QSlider {
    Q_OBJECT
public:
    explicit ZRMovieTimeSlider(QWidget* parent = nullptr);
    ~ZRMovieTimeSlider() override;

    void setMovieView(ZRMovieView* view) { m_movieView = view; }
    ZRMovieView* movieView() const { return m_movieView; }

    // The duration's time value; without a movie 0 for a still image, else 0.1.
    double durationValue() const;
    double currentTimeValue() const;
    // Clamped to the movie; moves the movie when it differs from its time.
    void setCurrentTimeValue(double value);
    // How far the movie is loaded (its time value); 0 without one.
    double loadValue() const;
    QRect effectiveBounds() const { return rect().adjusted(5, 0, -5, 0); }

    // The cell's answers: the maximum and the value (the mouse's while tracking).
    double maxValue();
    double doubleValue();
    qint64 integerValue() { return qint64(doubleValue()); }
    bool isTracking() const { return m_isTracking; }

    // The texts at the ends: elapsed and "-" remaining, or the alternative messages
    // of stills (given only when the movie is not active).
    struct EndTexts {
        QString left;
        QString right;
    };
    static EndTexts endTextsForTimes(double durationValue, double timeScale, double currentValue, bool active,
        const QString& minimumMessage, const QString& maximumMessage);
    // The bar counts as active for movies longer than 0.99 s or played past 0.09 s.
    static bool isActiveForTimes(double durationValue, double timeScale, double currentValue);

signals:
    // The slider moved under the mouse (the controller's timeSlide action).
    void timeSlid();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void drawProgressBarInRect(QPainter& painter, const QRectF& rect);
    void trackTo(double x);
    bool coversFullWidth() const;

    QPointer<ZRMovieView> m_movieView;
    bool m_isTracking = false;
    bool m_wasPlaying = false;
    double m_storedValue = 0;
    double m_storedMaximum = 0;
    bool m_isDrawing = false;
};
