#pragma once

#include <QAtomicInt>
#include <QString>
#include <QStringView>
#include <QTypeInfo>

#include <utility>

// The key of a record's entry in eight bytes, where a QString takes twenty-four:
// the address of its text and its length in one word. A record of a library holds
// tens of entries, so the key's size is much of the memory a read writes.
//
// Keys whose text lies still for the life of the program (the kept keys of
// ZRInternedKeys, literals, raw data) are held by the address of that text, without
// a count, as a QString copied from them would be. Other keys hold the buffer of the
// string they came from and count it as QString does, so that a key made of a string
// and the strings made of the key share one text. Keys of 65,535 characters or
// more, which only odd files name, are held in a counted string of their own.
class ZRDictionaryKey {
public:
    ZRDictionaryKey() = default; // null
    ZRDictionaryKey(const QString& text);
    ZRDictionaryKey(const ZRDictionaryKey& other) : m_bits(other.m_bits)
    {
        if (!isUncounted())
            retain();
    }
    ZRDictionaryKey(ZRDictionaryKey&& other) noexcept : m_bits(std::exchange(other.m_bits, 0)) {}
    ZRDictionaryKey& operator=(const ZRDictionaryKey& other)
    {
        ZRDictionaryKey copy(other);
        std::swap(m_bits, copy.m_bits);
        return *this;
    }
    ZRDictionaryKey& operator=(ZRDictionaryKey&& other) noexcept
    {
        ZRDictionaryKey moved(std::move(other));
        std::swap(m_bits, moved.m_bits);
        return *this;
    }
    ~ZRDictionaryKey()
    {
        if (!isUncounted())
            release();
    }

    bool isNull() const { return m_bits == 0; }
    qsizetype size() const { return view().size(); }

    // Inline for the kept keys and literals that most records hold; the others out
    // of line, so that every search of a record stays small.
    Q_ALWAYS_INLINE QStringView view() const
    {
        if (m_bits & kUncounted) [[likely]]
            return QStringView(reinterpret_cast<const char16_t*>(m_bits & kTextMask), qsizetype(m_bits >> kLengthShift));
        return countedView();
    }
    // The key as a string, sharing its text (no copy).
    QString toString() const;
    operator QString() const { return toString(); }
    operator QStringView() const { return view(); }

    friend bool operator==(const ZRDictionaryKey& a, const ZRDictionaryKey& b)
    {
        return a.m_bits == b.m_bits || (a.isNull() == b.isNull() && a.view() == b.view());
    }
    friend bool operator==(const ZRDictionaryKey& a, const QString& b) { return a.isNull() == b.isNull() && a.view() == QStringView(b); }
    friend bool operator==(const ZRDictionaryKey& a, QLatin1StringView b) { return a.view() == b; }

private:
    using Buffer = QTypedArrayData<char16_t>;
    struct Box;

    // The low bits tell the kinds apart: text held by its address alone (bit 0 set;
    // characters are 2-byte aligned), a counted QString buffer (no bit set), or a
    // string of its own (bit 1 set); buffers and strings are 8-byte aligned. The
    // length of the first two lies in the top 16 bits, above the 48 of an address.
    static constexpr quintptr kUncounted = 1;
    static constexpr quintptr kBoxed = 2;
    static constexpr int kLengthShift = 48;
    static constexpr qsizetype kMaximumLength = 0xFFFF;
    static constexpr quintptr kTextMask = ((quintptr(1) << kLengthShift) - 1) & ~kUncounted;
    static constexpr quintptr kBufferMask = ((quintptr(1) << kLengthShift) - 1) & ~quintptr(7);

    bool isUncounted() const { return (m_bits & kUncounted) || m_bits == 0; }
    Buffer* buffer() const { return reinterpret_cast<Buffer*>(m_bits & kBufferMask); }
    QStringView countedView() const;
    void retain() const;
    void release();

    quintptr m_bits = 0;
};

Q_DECLARE_TYPEINFO(ZRDictionaryKey, Q_RELOCATABLE_TYPE);
