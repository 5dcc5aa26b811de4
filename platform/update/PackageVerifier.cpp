#include "platform/update/PackageVerifier.h"

#include <QFile>

#include <openssl/evp.h>

#include <memory>

PackageVerifier::PackageVerifier(const QString &publicKeyBase64)
{
    const QByteArray text = publicKeyBase64.trimmed().toLatin1();
    auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (decoded && decoded.decoded.size() == kKeyBytes)
        m_key = decoded.decoded;
}

bool PackageVerifier::verify(const QByteArray &message, const QByteArray &signature) const
{
    return verifyBytes(reinterpret_cast<const unsigned char *>(message.constData()),
                       static_cast<size_t>(message.size()), signature);
}

bool PackageVerifier::verifyFile(const QString &path, const QByteArray &signature) const
{
    if (!hasKey() || signature.size() != kSignatureBytes)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    if (size == 0)
        return verifyBytes(reinterpret_cast<const unsigned char *>(""), 0, signature);
    // Pure Ed25519 takes the whole message at once: map it instead of reading.
    uchar *data = file.map(0, size);
    if (!data)
        return false;
    const bool good = verifyBytes(data, static_cast<size_t>(size), signature);
    file.unmap(data);
    return good;
}

bool PackageVerifier::verifyBytes(const unsigned char *data, size_t size, const QByteArray &signature) const
{
    if (!hasKey() || signature.size() != kSignatureBytes)
        return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                    reinterpret_cast<const unsigned char *>(m_key.constData()),
                                    static_cast<size_t>(m_key.size())),
        &EVP_PKEY_free);
    if (!key)
        return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char *>(signature.constData()),
                            static_cast<size_t>(signature.size()), data, size)
        == 1;
}
