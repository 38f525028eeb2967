#pragma once

#include <QLineEdit>
#include <QStringList>

// A field that edits a list of tokens as text: the text is split into tokens at
// ";" (each trimmed, empty ones dropped) and a list of tokens is shown joined with
// "; ". The info editor's tag values and the new-values sheet use it.
class ZRTokenField : public QLineEdit {
    Q_OBJECT
public:
    explicit ZRTokenField(QWidget* parent = nullptr);

    QStringList tokens() const { return tokensFromString(text()); }
    void setTokens(const QStringList& tokens) { setText(stringFromTokens(tokens)); }

    static inline const QString TokenizingCharacter = QStringLiteral(";");
    static inline const QString JoiningString = QStringLiteral("; ");
    static QStringList tokensFromString(const QString& string);
    static QString stringFromTokens(const QStringList& tokens);
};
