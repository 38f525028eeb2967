#include "platform/values/ZRInternedKeys.h"

#include <QHash>
#include <QMutex>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The kept texts lie in blocks that are never freed: strings that refer to them may
// live until the very end of the program, past the destruction of any table.
class KeyTable {
public:
    QString key(QStringView text)
    {
        QMutexLocker lock(&m_mutex);
        if (const auto it = m_keys.constFind(text); it != m_keys.constEnd())
            return *it;
        if (m_keys.size() >= ZRInternedKeys::MaximumCount)
            return text.toString();
        const QStringView kept = keep(text);
        const QString key = QString::fromRawData(reinterpret_cast<const QChar*>(kept.utf16()), kept.size());
        m_keys.insert(kept, key);
        return key;
    }

private:
    static constexpr qsizetype kBlockLength = 16384;

    QStringView keep(QStringView text)
    {
        if (m_blockUsed + text.size() + 1 > kBlockLength) {
            m_block = new char16_t[kBlockLength];
            m_blockUsed = 0;
        }
        char16_t* at = m_block + m_blockUsed;
        std::copy(text.utf16(), text.utf16() + text.size(), at);
        at[text.size()] = u'\0';
        m_blockUsed += text.size() + 1;
        return QStringView(at, text.size());
    }

    QMutex m_mutex;
    QHash<QStringView, QString> m_keys;
    char16_t* m_block = nullptr;
    qsizetype m_blockUsed = kBlockLength;
};

KeyTable& table()
{
    static KeyTable* const keys = new KeyTable; // never destroyed, see above
    return *keys;
}

} // namespace

QString ZRInternedKeys::key(QStringView text)
{
    if (text.isEmpty())
        return QStringLiteral("");
    if (text.size() > MaximumLength)
        return text.toString();
    return table().key(text);
}
