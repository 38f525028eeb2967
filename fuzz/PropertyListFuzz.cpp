// Feeds arbitrary bytes to the property-list reader: it must never crash nor take
// more memory than the run's limits (-rss_limit_mb, -malloc_limit_mb), whatever it
// refuses it says why, and whatever it accepts must be a whole property list that
// can be written again.

#include "platform/values/ZRPropertyList.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    const ZRValue value = ZRPropertyList::read(bytes, nullptr, &error);
    if (value.isNil()) {
        if (error.isEmpty())
            std::abort(); // a refusal always gives its reason
        return 0;
    }
    if (!ZRPropertyList::write(value, ZRPropertyList::Format::Binary))
        std::abort();
    if (!ZRPropertyList::write(value, ZRPropertyList::Format::XML) && !value.isString() && !value.isDictionary()
        && !value.isArray())
        std::abort(); // only text with control characters may be refused as XML
    return 0;
}
