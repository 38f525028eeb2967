/*
 * Packs a string into one tagged word and unpacks it as a view or a string. The constructor tries
 * a bare text address, then the string's shared buffer, and falls back to a heap box when length
 * or address does not fit. Readers test the tag bits to recover the form, while retain and release
 * work on the count in the buffer or box.
 */
#include "platform/values/ZRDictionaryKey.h"

static_assert(sizeof(void*) == 8 && sizeof(ZRDictionaryKey) == 8, "a key is one word");

struct ZRDictionaryKey::Box {
    QAtomicInt references{1};
    QString text;
};

namespace {

// Gives empty keys a nonzero word, which keeps them distinct from null keys.
const char16_t kEmptyText[1] = {u'\0'};

} // namespace

ZRDictionaryKey::ZRDictionaryKey(const QString& text)
{
    if (text.isNull())
        return;
    const qsizetype length = text.size();
    const auto fitsInAddress = [](const void* address) { return (quintptr(address) >> kLengthShift) == 0; };
    if (length < kMaximumLength) {
        // QArrayDataPointer answers its buffer to non-const callers only.
        auto& data = const_cast<QString::DataPointer&>(text.data_ptr());
        Buffer* buffer = data.d_ptr();
        if (length == 0) {
            m_bits = quintptr(kEmptyText) | kUncounted;
            return;
        }
        if (!buffer && fitsInAddress(data.data())) {
            // For example, three characters at 0x1000 give 0x0003000000001001.
            m_bits = quintptr(data.data()) | kUncounted | quintptr(length) << kLengthShift;
            return;
        }
        // A counted key is its buffer alone, so its text must begin the buffer;
        // strings that start further in (a part of a longer one) are copied first.
        if (buffer && data.freeSpaceAtBegin() == 0 && fitsInAddress(buffer)) {
            // This count keeps the buffer alive and makes a QString sharing it detach before
            // writing.
            buffer->ref();
            m_bits = quintptr(buffer) | quintptr(length) << kLengthShift;
            return;
        }
        if (buffer) {
            const QString copy(text.constData(), length);
            auto& copied = const_cast<QString::DataPointer&>(copy.data_ptr());
            // Checked before recursing, so the nested constructor takes the counted branch and
            // cannot recurse again.
            if (copied.freeSpaceAtBegin() == 0 && fitsInAddress(copied.d_ptr())) {
                *this = ZRDictionaryKey(copy);
                return;
            }
        }
    }
    auto* box = new Box{{1}, text};
    m_bits = quintptr(box) | kBoxed;
}

QStringView ZRDictionaryKey::countedView() const
{
    if (m_bits & kBoxed)
        return reinterpret_cast<const Box*>(m_bits & kBufferMask)->text;
    if (!m_bits)
        return {};
    return QStringView(Buffer::dataStart(buffer(), alignof(Buffer::AlignmentDummy)), qsizetype(m_bits >> kLengthShift));
}

QString ZRDictionaryKey::toString() const
{
    if (m_bits & kUncounted)
        return QString::fromRawData(reinterpret_cast<const QChar*>(m_bits & kTextMask), qsizetype(m_bits >> kLengthShift));
    if (m_bits & kBoxed)
        return reinterpret_cast<const Box*>(m_bits & kBufferMask)->text;
    if (!m_bits)
        return {};
    Buffer* data = buffer();
    // The QString built below adopts this reference and drops it when destroyed.
    data->ref();
    return QString(QString::DataPointer(
        data, Buffer::dataStart(data, alignof(Buffer::AlignmentDummy)), qsizetype(m_bits >> kLengthShift)));
}

// Callers must rule out null and uncounted words first; here those would be treated as buffers.
void ZRDictionaryKey::retain() const
{
    if (m_bits & kBoxed)
        reinterpret_cast<Box*>(m_bits & kBufferMask)->references.ref();
    else
        buffer()->ref();
}

void ZRDictionaryKey::release()
{
    if (m_bits & kBoxed) {
        auto* box = reinterpret_cast<Box*>(m_bits & kBufferMask);
        if (!box->references.deref())
            delete box;
    } else if (Buffer* data = buffer(); !data->deref()) {
        Buffer::deallocate(data);
    }
    m_bits = 0;
}
