/*
 * Places small views in a container at a window's top right corner and takes them out again. The
 * container is found again through the view's parent and its object name, so no list of views is
 * kept. A CornerKeeper, owned by the container, moves it whenever the window is resized.
 */
#include "kit/about/ZRTitlebarViews.h"

#include <QEvent>
#include <QWidget>

namespace {
const char* const kAccessoryName = "ZRTitlebarAccessory";

// Keeps the accessory at the window's top right corner.
class CornerKeeper : public QObject {
public:
    CornerKeeper(QWidget* accessory, QWidget* window)
        : QObject(accessory)
        , m_accessory(accessory)
    {
        window->installEventFilter(this);
        place(window);
    }
    void place(QWidget* window) { m_accessory->move(window->width() - m_accessory->width(), 0); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The window already has its new width when this event arrives; returning false lets the
        // window handle it too.
        if (event->type() == QEvent::Resize)
            place(static_cast<QWidget*>(watched));
        return false;
    }

private:
    QWidget* m_accessory;
};

QWidget* accessoryOf(QWidget* view)
{
    QWidget* parent = view ? view->parentWidget() : nullptr;
    return parent && parent->objectName() == QLatin1String(kAccessoryName) ? parent : nullptr;
}
} // namespace

void addTitlebarView(QWidget* window, QWidget* view, const QSize& size, const QSize& padding)
{
    if (!window || !view)
        return;
    QWidget* previous = accessoryOf(view);
    // Taken out before the old container is deleted, which would otherwise delete the view as its
    // child.
    view->setParent(nullptr);
    delete previous;
    // The overload without a size passes QSize(), whose width is -1, and so ends up here.
    if (size.width() < 0.1)
        view->adjustSize();
    else
        view->resize(size);
    auto* accessory = new QWidget(window);
    accessory->setObjectName(QLatin1String(kAccessoryName));
    accessory->resize(view->size() + padding);
    view->setParent(accessory);
    // The padding lies above and to the right: a 40 x 16 view with padding 8 x 4 sits at (0, 4) in
    // a 48 x 20 container.
    view->move(0, padding.height());
    new CornerKeeper(accessory, window);
    accessory->show();
    // Changing a widget's parent hides it, so it must be shown again.
    view->show();
    accessory->raise();
}

void addTitlebarView(QWidget* window, QWidget* view, const QSize& padding)
{
    addTitlebarView(window, view, QSize(), padding);
}

void removeAndDereferenceTitlebarView(QPointer<QWidget>* view)
{
    if (!view)
        return;
    // Deleting the container deletes the view with it; a view without a container is just
    // detached.
    if (QWidget* accessory = accessoryOf(*view))
        accessory->deleteLater();
    else if (*view)
        (*view)->setParent(nullptr);
    *view = nullptr;
}

QWidget* titlebarAccessoryViewControllerForView(QWidget* window, QWidget* view)
{
    QWidget* accessory = accessoryOf(view);
    return accessory && accessory->parentWidget() == window ? accessory : nullptr;
}
