#pragma once

// The scale of the preview-size slider, from its minimum to its maximum tile width:
// not linear, so that the small widths, where a few points change the number of
// columns, take most of the slider's travel. A range of at most 0.01, or a maximum
// of 0 or less (a grid no wider than twice its spacing), has no scale: the slider
// stands at its minimum and means the minimum.
class ZRPreviewSizeSliderScale {
public:
    static double sliderValueForTileWidth(double tileWidth, double minimum, double maximum);
    static double tileWidthForSliderValue(double value, double minimum, double maximum);
    // The width at which the columns fill the canvas exactly when the given width
    // lies within a tenth of it; else the given width.
    static double snappedTileWidth(double tileWidth, int columns, double canvasWidth, double spacing);

private:
    static bool hasScale(double minimum, double maximum);
};
