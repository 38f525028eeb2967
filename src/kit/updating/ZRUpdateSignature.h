#pragma once

#include <QByteArray>

// Ed25519 signatures over downloaded updates (OpenSSL's libcrypto). The public
// key is the raw 32-byte key, the signature the raw 64 bytes.
class ZRUpdateSignature {
public:
    static bool verify(const QByteArray& data, const QByteArray& signature, const QByteArray& publicKey);
};
