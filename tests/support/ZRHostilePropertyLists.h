#pragma once

// Property lists made to hurt a reader: small files that would expand to gigabytes
// if their shared objects or entities were expanded, and the building blocks of
// hand-made binary files.

#include <QByteArray>
#include <QList>
#include <QtEndian>

namespace ZRHostilePropertyLists {

// A binary property list of the objects (encoded by the caller, references of
// refSize bytes), with 8-byte offsets.
inline QByteArray binaryFile(const QList<QByteArray>& objects, int top = 0, int refSize = 1)
{
    QByteArray data("bplist00");
    QList<quint64> offsets;
    for (const QByteArray& object : objects) {
        offsets << quint64(data.size());
        data += object;
    }
    const quint64 tableOffset = quint64(data.size());
    for (quint64 offset : offsets) {
        char bytes[8];
        qToBigEndian(offset, bytes);
        data.append(bytes, 8);
    }
    QByteArray trailer(32, '\0');
    trailer[6] = 8;
    trailer[7] = char(refSize);
    qToBigEndian(quint64(objects.size()), trailer.data() + 8);
    qToBigEndian(quint64(top), trailer.data() + 16);
    qToBigEndian(tableOffset, trailer.data() + 24);
    return data + trailer;
}

// The marker of a container or data of count elements or bytes.
inline QByteArray marker(quint8 kind, quint32 count)
{
    if (count < 15)
        return QByteArray(1, char(kind | count));
    QByteArray bytes(1, char(kind | 0x0F));
    bytes += char(0x12);
    bytes += QByteArray(4, '\0');
    qToBigEndian(count, bytes.data() + 2);
    return bytes;
}

// An array of count one-byte references to the same object.
inline QByteArray arrayOfReferences(quint32 count, char object)
{
    return marker(0xA0, count) + QByteArray(qsizetype(count), object);
}

// About 1 MB: an array of 1,000,000 references to one data object of 64 KB, which
// would expand to 64 GB.
inline QByteArray binaryManyReferencesToLargeData()
{
    return binaryFile({marker(0x40, 65536) + QByteArray(65536, 'x'), arrayOfReferences(1000000, 0)}, 1);
}

// About 1 MB: an array of 1,000,000 references to one array of 1,000 integers.
inline QByteArray binaryManyReferencesToLargeArray()
{
    return binaryFile({QByteArray("\x10\x07", 2), arrayOfReferences(1000, 0), arrayOfReferences(1000000, 1)}, 2);
}

// About 160 KB of XML: an internal entity of 100,000 characters used 20,000 times,
// which would expand to 2 GB.
inline QByteArray xmlEntityExpansion()
{
    return "<?xml version=\"1.0\"?>\n<!DOCTYPE plist [\n<!ENTITY a \"" + QByteArray(100000, 'a')
        + "\">\n]>\n<plist><string>" + QByteArray("&a;").repeated(20000) + "</string></plist>\n";
}

} // namespace ZRHostilePropertyLists
