/*
 * Builds a frameless window whose own background and central widget are both filled with black, so
 * the default palette's window colour shows in neither.
 */
#include "playback/presentation/ZRPresentationWindow.h"

ZRPresentationWindow::ZRPresentationWindow()
    : ZRPlayerWindowPrototype(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("presentationWindow"));
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    auto* content = new QWidget(this);
    content->setPalette(black);
    content->setAutoFillBackground(true);
    setCentralWidget(content);
    resize(100, 100);
}
