#include "browser/ZRMoviePreviewSliderWindow.h"

#include <QPointer>
#include <QWidget>

namespace {
QPointer<QWidget>& anchorView()
{
    static QPointer<QWidget> view;
    return view;
}
} // namespace

void ZRMoviePreviewSliderWindow::setScrolledAnchorView(QWidget* view) { anchorView() = view; }

QWidget* ZRMoviePreviewSliderWindow::scrolledAnchorView() { return anchorView(); }

void ZRMoviePreviewSliderWindow::close()
{
    // Still to come with the hover previews: closing the shown slider window.
}
