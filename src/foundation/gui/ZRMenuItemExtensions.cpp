#include "foundation/gui/ZRMenuItemExtensions.h"

#include "foundation/gui/ZRFontExtensions.h"

#include <QAbstractButton>
#include <QAction>
#include <QMetaObject>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {
const char* const kPlainTitleProperty = "ZRPlainTitle";
const char* const kTitleSuffixProperty = "ZRTitleSuffix";
const char* const kTargetControlProperty = "ZRTargetControl";
} // namespace

QString plainTitle(const QAction* item)
{
    if (!item)
        return QString();
    const QVariant stored = item->property(kPlainTitleProperty);
    return stored.isValid() ? stored.toString() : item->text();
}

QString titleSuffix(const QAction* item)
{
    return item ? item->property(kTitleSuffixProperty).toString() : QString();
}

void setTitle(QAction* item, const QString& title, const QString& suffix, qreal size)
{
    if (!item)
        return;
    const QString base = title.isNull() ? plainTitle(item) : title;
    if (suffix.isNull()) {
        if (title.isNull())
            return;
        item->setProperty(kPlainTitleProperty, QVariant());
        item->setProperty(kTitleSuffixProperty, QVariant());
        item->setText(title);
        return;
    }
    item->setProperty(kPlainTitleProperty, base);
    item->setProperty(kTitleSuffixProperty, suffix);
    QFont font = item->font();
    font.setPixelSize(std::max(1, int(std::lround(size))));
    item->setFont(font);
    item->setText(base + suffix);
}

void setTitleSuffix(QAction* item, const QString& suffix, qreal size)
{
    setTitle(item, QString(), suffix, size);
}

void setTargetControl(QAction* item, QAbstractButton* control)
{
    if (!item)
        return;
    const bool connected = item->property(kTargetControlProperty).isValid();
    item->setProperty(kTargetControlProperty, QVariant::fromValue(QPointer<QAbstractButton>(control)));
    if (!connected) {
        QObject::connect(item, &QAction::triggered, item, [item] {
            QAbstractButton* target = targetControl(item);
            if (!target)
                return;
            // Controls with click requests of their own (the context buttons) get
            // the request; other buttons are clicked.
            if (target->metaObject()->indexOfMethod("performClick(QObject*)") >= 0)
                QMetaObject::invokeMethod(target, "performClick", Q_ARG(QObject*, item));
            else
                target->click();
        });
    }
}

QAbstractButton* targetControl(const QAction* item)
{
    return item ? item->property(kTargetControlProperty).value<QPointer<QAbstractButton>>().data() : nullptr;
}

void setRepresentedObject(QAction* item, const ZRValue& object)
{
    if (item)
        item->setData(object.isNil() ? QVariant() : QVariant::fromValue(object));
}

ZRValue representedObject(const QAction* item)
{
    if (!item)
        return {};
    const QVariant data = item->data();
    if (data.canConvert<ZRValue>() && data.metaType() == QMetaType::fromType<ZRValue>())
        return data.value<ZRValue>();
    if (data.typeId() == QMetaType::QString)
        return ZRValue(data.toString());
    return {};
}

int tagOfItem(const QObject* item) { return item ? item->property("tag").toInt() : 0; }
