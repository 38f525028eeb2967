#include "platform/gui/ZRTokenField.h"

ZRTokenField::ZRTokenField(QWidget* parent)
    : QLineEdit(parent)
{
}

QStringList ZRTokenField::tokensFromString(const QString& string)
{
    QStringList tokens;
    for (const QString& part : string.split(TokenizingCharacter)) {
        const QString token = part.trimmed();
        if (!token.isEmpty())
            tokens.append(token);
    }
    return tokens;
}

QString ZRTokenField::stringFromTokens(const QStringList& tokens) { return tokens.join(JoiningString); }
