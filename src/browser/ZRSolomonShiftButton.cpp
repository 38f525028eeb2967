#include "browser/ZRSolomonShiftButton.h"

#include "app/ZRMainController.h"
#include "platform/values/ZRUserDefaults.h"

#include <cmath>

ZRSolomonShiftButton::ZRSolomonShiftButton(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("mainWindowSolomon"));
}

ZRSolomonShiftButton::~ZRSolomonShiftButton() = default;

QString ZRSolomonShiftButton::leftColumnAutoSaveNameForButtonName(const QString& name)
{
    return QStringLiteral("ZRSolomonShiftButton Left Width %1")
        .arg(name.isNull() ? QStringLiteral("PlaylistDivider") : name);
}

QString ZRSolomonShiftButton::leftColumnAutoSaveName() const
{
    if (!m_delegate)
        return {};
    return leftColumnAutoSaveNameForButtonName(m_delegate->solomonShiftButtonAutoSaveName(this));
}

double ZRSolomonShiftButton::leftMinimumWidth() const { return defaultMinimumWidth(); }

double ZRSolomonShiftButton::rightMinimumWidth() const { return defaultMinimumWidth(); }

void ZRSolomonShiftButton::tileWithWidthDifference(double difference)
{
    if (!m_leftView || !m_rightView)
        return;
    const QRect left0 = m_leftView->geometry();
    const QRect right0 = m_rightView->geometry();
    QWidget* window = this->window();
    const int leftWidth = int(std::max(leftMinimumWidth(), double(left0.width()) + difference));
    const int delta = leftWidth - left0.width();
    int rightWidth = right0.width();
    int windowGrowth = 0;
    if (rightMinimumWidth() > 0) {
        rightWidth = right0.width() - delta;
        if (rightWidth < rightMinimumWidth()) {
            windowGrowth = int(rightMinimumWidth()) - rightWidth;
            rightWidth = int(rightMinimumWidth());
        }
    } else {
        windowGrowth = delta;
    }
    if (window && windowGrowth != 0)
        window->resize(window->width() + windowGrowth, window->height());
    m_leftView->setGeometry(left0.x(), left0.y(), leftWidth, left0.height());
    m_rightView->setGeometry(right0.x() + delta, right0.y(), rightWidth, right0.height());
    move(x() + delta, y());
}

void ZRSolomonShiftButton::tileWithLeftWidthUserDefault()
{
    const QString key = leftColumnAutoSaveName();
    double difference = 0.0;
    if (!key.isNull() && m_leftView) {
        const ZRUserDefaults& defaults = ZRUserDefaults::standardUserDefaults();
        const double saved = defaults.objectForKey(key).isNil() ? 185.0 : defaults.doubleForKey(key);
        difference = std::floor(saved - m_leftView->width());
    }
    tileWithWidthDifference(difference);
}
