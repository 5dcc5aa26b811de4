#pragma once

// Checks that an update package is signed with the installation's key: an
// Ed25519 signature (64 raw bytes) over the whole file, with the public key
// given as Base64 of its raw 32 bytes.

#include <QByteArray>
#include <QString>

class PackageVerifier
{
public:
    // An empty or malformed key makes every check fail.
    explicit PackageVerifier(const QString &publicKeyBase64);

    bool hasKey() const { return m_key.size() == kKeyBytes; }

    // True only when the file can be read whole and the signature verifies.
    bool verifyFile(const QString &path, const QByteArray &signature) const;
    bool verify(const QByteArray &message, const QByteArray &signature) const;

    static constexpr int kKeyBytes = 32;
    static constexpr int kSignatureBytes = 64;

private:
    bool verifyBytes(const unsigned char *data, size_t size, const QByteArray &signature) const;

    QByteArray m_key;
};
