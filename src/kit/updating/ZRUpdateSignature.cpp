/*
 * Checks an Ed25519 signature over a whole byte array with one OpenSSL call; wrong lengths, a key
 * that OpenSSL does not take and failed allocations all give false, just like a mismatch.
 */
#include "kit/updating/ZRUpdateSignature.h"

#include <openssl/evp.h>

#include <memory>

bool ZRUpdateSignature::verify(const QByteArray& data, const QByteArray& signature, const QByteArray& publicKey)
{
    constexpr int kKeyLength = 32;
    constexpr int kSignatureLength = 64;
    if (publicKey.size() != kKeyLength || signature.size() != kSignatureLength)
        return false;
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
            reinterpret_cast<const unsigned char*>(publicKey.constData()), size_t(publicKey.size())),
        &EVP_PKEY_free);
    if (!key)
        return false;
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // The digest argument stays null because Ed25519 hashes internally and OpenSSL takes no
    // separate digest for it.
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // A mismatch gives 0 and other errors may give a negative number, so only 1 counts as
    // verified.
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
               size_t(signature.size()), reinterpret_cast<const unsigned char*>(data.constData()),
               size_t(data.size()))
        == 1;
}
