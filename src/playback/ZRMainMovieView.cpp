/*
 * Fetches the placeholder text from the shared controller and turns repeated left clicks into
 * presentation toggles. Without a controller the text is empty and clicks have no effect.
 */
#include "playback/ZRMainMovieView.h"

#include "app/ZRMainController.h"

#include <QMouseEvent>

ZRMainMovieView::ZRMainMovieView(QWidget* parent)
    : ZRMovieView(parent)
{
}

QString ZRMainMovieView::placeholderMessage() const
{
    ZRMainController* controller = ZRMainController::defaultController();
    return controller && movie() ? controller->placeholderMessageForMovie(movie()) : QString();
}

void ZRMainMovieView::handleMouseDown(const QPoint& globalPosition, Qt::MouseButton button)
{
    if (button != Qt::LeftButton)
        return;
    // Clicks on movies that play along a time line do nothing; two or more toggle
    // presentation.
    if (const int count = m_clicks.countPress(globalPosition, button); count >= 2) {
        if (ZRMainController* controller = ZRMainController::defaultController()) {
            // The count is handed over first, so it is in place when the toggle runs.
            controller->setPresentationClickCount(count);
            controller->togglePresentation(this);
        }
    }
}

void ZRMainMovieView::mousePressEvent(QMouseEvent* event)
{
    handleMouseDown(event->globalPosition().toPoint(), event->button());
    event->accept();
}

// Qt sends the second press of a double click as this event instead of a press, so without
// forwarding the counter would miss it.
void ZRMainMovieView::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }
