#pragma once

class QWidget;

// The small slider window under a hovered movie tile that scrubs its preview.
//
// Still to come with the hover previews: the window itself, its slider and the
// scrubbing. What stands is the view whose scrolling it follows and closing it.
class ZRMoviePreviewSliderWindow {
public:
    // The view (the group grid) whose scrolling moves the window along.
    static void setScrolledAnchorView(QWidget* view);
    static QWidget* scrolledAnchorView();
    // Closes the window when it is shown.
    static void close();
};
