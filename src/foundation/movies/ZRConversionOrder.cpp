/*
 * Builds the record that describes a conversion to be done and defines its keys. Keys that the
 * request also uses are references to the request's own strings, so both records stay in step.
 * Binding them needs only an address, so it does not matter which file's statics are constructed
 * first.
 */
#include "foundation/movies/ZRConversionOrder.h"

#include "foundation/movies/ZRConversionRequest.h"

const QString ZRConversionOrder::saveKey = QStringLiteral("Save");
const QString& ZRConversionOrder::editingStepsKey = ZRConversionRequest::editingStepsKey;
const QString& ZRConversionOrder::componentKey = ZRConversionRequest::componentKey;
const QString& ZRConversionOrder::settingsKey = ZRConversionRequest::settingsKey;
const QString& ZRConversionOrder::exportPathKey = ZRConversionRequest::exportPathKey;
const QString ZRConversionOrder::iTunesAutoAddKey = QStringLiteral("iTunes Auto-Add");
const QString& ZRConversionOrder::updateIntervalKey = ZRConversionRequest::updateIntervalKey;
const QString ZRConversionOrder::processIDKey = QStringLiteral("Process ID");

ZRDictionary ZRConversionOrder::make(bool save, const ZRArray& editingSteps, const ZRDictionary& component,
    const ZRDictionary& settings, const QString& exportPath)
{
    ZRDictionary order = ZRDictionary::create();
    order.setBool(save, saveKey);
    // A nil list becomes an empty array, so a new order has its editing steps entry either way.
    order.setObject(editingSteps.isNil() ? ZRArray::create() : editingSteps, editingStepsKey);
    order.setObject(component, componentKey);
    order.setObject(settings, settingsKey);
    if (!exportPath.isEmpty())
        order.setObject(exportPath, exportPathKey);
    return order;
}
