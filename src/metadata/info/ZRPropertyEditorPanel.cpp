#include "metadata/info/ZRPropertyEditorPanel.h"

#include "app/ZRMainController.h"

#include <QApplication>
#include <QKeyEvent>

ZRPropertyEditorPanel::ZRPropertyEditorPanel(QWidget* parent)
    : QDialog(parent)
{
    setWindowModality(Qt::ApplicationModal);
    // The zoom button takes the frame the controller, the panel's delegate, gives.
    ZRMainController::addFrameTracker(this);
}

ZRPropertyEditorPanel::~ZRPropertyEditorPanel()
{
    if (m_filtersKeys)
        qApp->removeEventFilter(this);
}

void ZRPropertyEditorPanel::reject()
{
    if (ZRMainController* controller = ZRMainController::defaultController(); controller && isVisible())
        controller->infoCancel(this);
    else
        QDialog::reject();
}

// The keys are watched on the application, so that they reach the controller
// before any control of the panel (a table, a field editor) or the focus chain
// sees them.
void ZRPropertyEditorPanel::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_filtersKeys) {
        qApp->installEventFilter(this);
        m_filtersKeys = true;
    }
}

void ZRPropertyEditorPanel::hideEvent(QHideEvent* event)
{
    if (m_filtersKeys) {
        qApp->removeEventFilter(this);
        m_filtersKeys = false;
    }
    QDialog::hideEvent(event);
}

bool ZRPropertyEditorPanel::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !object->isWidgetType()
        || static_cast<QWidget*>(object)->window() != this)
        return QDialog::eventFilter(object, event);
    // A key that a control ignores travels on to its parents and comes here again;
    // the controller's answer depends on the panel's state alone, so it declines
    // again without doing anything.
    ZRMainController* controller = ZRMainController::defaultController();
    if (!controller || !controller->handlePopertyEditorKeyDown(static_cast<QKeyEvent*>(event), this))
        return QDialog::eventFilter(object, event);
    event->accept();
    return true;
}
