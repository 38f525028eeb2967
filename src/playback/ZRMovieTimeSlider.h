#pragma once

#include <QSlider>

// The player's time slider (the controller's timeSlider): the position in the movie
// and its selection.
//
// Still to come with the time slider: its drawing, the selection handles, scrubbing
// and the texts at its ends.
class ZRMovieTimeSlider : public QSlider {
    Q_OBJECT
public:
    explicit ZRMovieTimeSlider(QWidget* parent = nullptr);
    ~ZRMovieTimeSlider() override;
};
