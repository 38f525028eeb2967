#pragma once

#include <QtGlobal>

// The memory that reading one property list may take for the values it makes:
// 64 bytes for every byte of input plus 1 MiB. Every value, entry, container and
// the text of every string or data is charged when it is made; a read whose values
// would pass the limit is refused as a damaged file. A string or data object that
// several references share is made once and its buffer shared, but each reference
// is charged its full size, so that the limit also holds for what later takes the
// values apart one by one (an XML write, a text field, a copy for editing).
class ZRDecodingBudget {
public:
    static constexpr qint64 BytesPerInputByte = 64;
    static constexpr qint64 Allowance = qint64(1) << 20;

    // What the values cost, in bytes: near the sizes of the records as they are
    // held in memory, so that the limit follows what a read really takes.
    static constexpr qint64 ValueCost = 16;
    static constexpr qint64 EntryCost = 40;
    static constexpr qint64 ContainerCost = 64;
    static constexpr qint64 BufferCost = 24; // the header of a string's or data's buffer

    explicit ZRDecodingBudget(qint64 inputSize) : m_limit(inputSize * BytesPerInputByte + Allowance), m_left(m_limit)
    {
    }

    // Charges the bytes; false once the budget is spent.
    bool spend(qint64 bytes)
    {
        m_left -= bytes;
        return m_left >= 0;
    }
    qint64 limit() const { return m_limit; }

private:
    qint64 m_limit;
    qint64 m_left;
};
