#include "kit/backgrounds/ZRGrayView.h"

#include "app/ZRMainController.h"
#include "kit/drawing/ZRFlatUserInterfaceDrawing.h"

#include <QPaintEvent>
#include <QPainter>

namespace {
QColor white(float level)
{
    return QColor::fromRgbF(level, level, level, 1.0f);
}
} // namespace

ZRGrayView::ZRGrayView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool ZRGrayView::isDark() const
{
    // The player windows come with playback; they are known by their class name
    // (a Q_OBJECT), so that the kit needs nothing of that subsystem.
    return window()->inherits("ZRPlayerWindow");
}

void ZRGrayView::paintEvent(QPaintEvent* event)
{
    QColor color;
    if (height() < 2) {
        color = white(2.0f / 3.0f);
    } else if (isDark()) {
        color = white(0.1f);
    } else if (ZRDrawFlatUserInterface()) {
        const ZRMainController* controller = ZRMainController::defaultController();
        const bool inMainWindow = controller && controller->mainWindow() && window() == controller->mainWindow();
        color = white(inMainWindow ? 0.68f : 0.8f);
    } else {
        color = white(0.5f);
    }
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(event->rect(), color);
}
