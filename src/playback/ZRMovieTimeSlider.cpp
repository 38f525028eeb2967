#include "playback/ZRMovieTimeSlider.h"

ZRMovieTimeSlider::ZRMovieTimeSlider(QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
{
}

ZRMovieTimeSlider::~ZRMovieTimeSlider() = default;
