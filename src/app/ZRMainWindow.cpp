#include "app/ZRMainWindow.h"

ZRMainWindow::ZRMainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("mainWindow"));
}

ZRMainWindow::~ZRMainWindow() = default;
