#pragma once

#include "platform/values/ZRValue.h"

#include <QString>

// The get-URL command: a URL handed to the application from outside, by the
// desktop (the entry declares the schemes "movra", "tessaly" and "youtube"), on the
// command line or from a later start of the program. Links of the product's own
// schemes stand for web addresses: "movra://host/a.mp4" is "http://host/a.mp4",
// "movras://host/a" is "https://host/a".
class ZRURLHandlerCommand {
public:
    explicit ZRURLHandlerCommand(QString directParameter)
        : m_directParameter(std::move(directParameter))
    {
    }

    QString directParameter() const { return m_directParameter; }

    // The text with a leading "movra" (5 letters) or "tessaly" or "youtube" (7),
    // in any case, replaced by "http"; any other text unchanged.
    static QString webURLStringForURLString(const QString& text);

    // Opens the URL on the next pass of the event loop (nothing when the text forms
    // no URL); answers nil.
    ZRValue performDefaultImplementation();

private:
    QString m_directParameter;
};
