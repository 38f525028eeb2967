/*
 * Turns a conversion request into a property-list record and back, so that it can be passed on in
 * a file. Writing goes through dictionary() and reading through fromDictionary(), so those two
 * have to agree on the keys and on what an absent value means. make() also uses fromDictionary()
 * to take values over from an order.
 */
#include "foundation/movies/ZRConversionRequest.h"

#include "foundation/movies/ZRConversionOrder.h"
#include "platform/values/ZRPropertyList.h"

const QString ZRConversionRequest::uniqueIDKey = QStringLiteral("ID");
const QString ZRConversionRequest::moviePathKey = QStringLiteral("Path");
const QString ZRConversionRequest::snippetsPathKey = QStringLiteral("Snippets Path");
const QString ZRConversionRequest::componentKey = QStringLiteral("Component");
const QString ZRConversionRequest::settingsKey = QStringLiteral("Settings");
const QString ZRConversionRequest::exportPathKey = QStringLiteral("Export Path");
const QString ZRConversionRequest::updateIntervalKey = QStringLiteral("Update Interval");
const QString ZRConversionRequest::editingStepsKey = QStringLiteral("Editing Steps");
const QString ZRConversionRequest::basePathKey = QStringLiteral("Base Path");

ZRConversionRequest ZRConversionRequest::make(const ZRDictionary& order, const QString& uniqueID,
    const QString& moviePath, const QString& snippetsPath, const ZRDictionary& component, const ZRDictionary& settings)
{
    // Only these three entries are taken from the order, under the same type checks as a file's
    // contents. The component is assigned directly afterwards, so a nil one stays nil and still
    // means a flattened save.
    ZRConversionRequest request = fromDictionary(ZRDictionary {
        { exportPathKey, order.objectForKey(ZRConversionOrder::exportPathKey) },
        { updateIntervalKey, order.objectForKey(ZRConversionOrder::updateIntervalKey) },
        { editingStepsKey, order.objectForKey(ZRConversionOrder::editingStepsKey) },
    });
    request.uniqueID = uniqueID;
    request.moviePath = moviePath;
    request.snippetsPath = snippetsPath;
    request.component = component;
    request.settings = settings;
    return request;
}

ZRConversionRequest ZRConversionRequest::fromDictionary(const ZRDictionary& record)
{
    ZRConversionRequest request;
    request.uniqueID = record.stringForKey(uniqueIDKey);
    request.moviePath = record.stringForKey(moviePathKey);
    request.snippetsPath = record.stringForKey(snippetsPathKey);
    const ZRValue component = record.objectForKey(componentKey);
    // Nil and a wrong type are kept apart: a component that is, say, text becomes an empty record,
    // because leaving it nil would turn a bad export into a flattened save.
    if (!component.isNil())
        request.component = component.isDictionary() ? component.toDictionary() : ZRDictionary::create();
    request.settings = record.dictionaryForKey(settingsKey);
    request.exportPath = record.stringForKey(exportPathKey);
    const ZRValue interval = record.objectForKey(updateIntervalKey);
    bool numeric = interval.isNumber();
    if (interval.isString())
        interval.toString().toDouble(&numeric);
    if (numeric)
        request.updateInterval = interval.floatValue();
    request.editingSteps = record.arrayForKey(editingStepsKey);
    request.basePath = record.stringForKey(basePathKey);
    return request;
}

ZRDictionary ZRConversionRequest::dictionary() const
{
    ZRDictionary record = ZRDictionary::create();
    const auto setString = [&](const QString& value, const QString& key) {
        if (!value.isEmpty())
            record.setObject(value, key);
    };
    setString(uniqueID, uniqueIDKey);
    setString(moviePath, moviePathKey);
    setString(snippetsPath, snippetsPathKey);
    record.setObject(component, componentKey);
    record.setObject(settings, settingsKey);
    setString(exportPath, exportPathKey);
    // Tests for presence, not value, so an interval of 0 is still written.
    if (updateInterval)
        record.setDouble(*updateInterval, updateIntervalKey);
    if (!editingSteps.isEmpty())
        record.setObject(editingSteps, editingStepsKey);
    setString(basePath, basePathKey);
    return record;
}

std::optional<ZRConversionRequest> ZRConversionRequest::readFile(const QString& path)
{
    const ZRValue root = ZRPropertyList::readFile(path);
    // Only the root's type is tested; a dictionary without "ID" or "Path" still gives a request.
    if (!root.isDictionary())
        return std::nullopt;
    return fromDictionary(root.toDictionary());
}

bool ZRConversionRequest::writeFile(const QString& path) const
{
    return ZRPropertyList::writeFile(dictionary(), path, ZRPropertyList::Format::XML);
}

QString ZRConversionRequest::outputFileName(const QString& uniqueID, const QString& extension)
{
    // Both arguments are substituted in one pass, so a "%2" inside the ID stays as it is. ID 42
    // with extension mov gives "Movra Conversion 42.mov".
    return QStringLiteral("Movra Conversion %1.%2").arg(uniqueID, extension);
}
