/*
 * Generates an Ed25519 key pair in memory, hands out the public half as base64 text and signs byte
 * arrays with the private half. Two instances are therefore two unrelated signers: a signature
 * from one fails against the public key of the other.
 */
#pragma once

#include <QByteArray>
#include <QString>

#include <openssl/evp.h>

#include <memory>

// An Ed25519 key pair made for the run.
class SigningKey
{
public:
    SigningKey() : m_key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), &EVP_PKEY_free) {}

    QString publicKeyBase64() const
    {
        unsigned char raw[32];
        size_t size = sizeof raw;
        EVP_PKEY_get_raw_public_key(m_key.get(), raw, &size);
        return QString::fromLatin1(QByteArray(reinterpret_cast<char *>(raw), int(size)).toBase64());
    }

    QByteArray sign(const QByteArray &message) const
    {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
        unsigned char signature[64];
        size_t size = sizeof signature;
        // Ed25519 does its own hashing, so the digest argument stays null and the whole message
        // goes through one EVP_DigestSign call.
        EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, m_key.get());
        EVP_DigestSign(context.get(), signature, &size, reinterpret_cast<const unsigned char *>(message.constData()),
                       size_t(message.size()));
        return QByteArray(reinterpret_cast<char *>(signature), int(size));
    }

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> m_key;
};
