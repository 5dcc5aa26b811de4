/*
 * Checks Ed25519 signatures over memory or a whole file, using a function loaded at run time. The
 * constructor decodes the public key, and both public checks end in verifyBytes(), which tests key
 * and signature length before the module is loaded. A bad key, an unreadable file or a missing
 * module gives false just as a wrong signature does.
 */
#include "platform/update/PackageVerifier.h"

#include <QFile>

#include <dlfcn.h>

#include <cstdio>
#include <mutex>
#include <string>

namespace {

const char kModuleName[] = "libharmovo-signature.so";

using VerifyFunction = int (*)(const unsigned char *, size_t, const unsigned char *, size_t, const unsigned char *,
                               size_t);

// The signature module (OpenSSL) lies in the folder of this library; it is
// loaded at the first check. Without it every check fails.
VerifyFunction verifyFunction()
{
    static std::once_flag once;
    static VerifyFunction function = nullptr;
    // Runs once per process, even with concurrent first checks; a failed load is not retried.
    std::call_once(once, [] {
        std::string path = kModuleName;
        Dl_info info;
        // dladdr() names the file holding this function: "/opt/app/libx.so" leads to
        // "/opt/app/libharmovo-signature.so". Without a folder, dlopen() searches for the bare
        // name.
        if (dladdr(reinterpret_cast<void *>(&verifyFunction), &info) != 0 && info.dli_fname) {
            const std::string self = info.dli_fname;
            const size_t slash = self.rfind('/');
            if (slash != std::string::npos)
                path = self.substr(0, slash + 1) + kModuleName;
        }
        void *module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            std::fprintf(stderr, "harmovo: no signature checks: %s\n", dlerror());
            return;
        }
        function = reinterpret_cast<VerifyFunction>(dlsym(module, "harmovo_verify_ed25519"));
    });
    return function;
}

} // namespace

PackageVerifier::PackageVerifier(const QString &publicKeyBase64)
{
    const QByteArray text = publicKeyBase64.trimmed().toLatin1();
    // Stray characters abort the decoding instead of being skipped; m_key stays empty unless
    // exactly kKeyBytes come out.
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
    // An empty file cannot be mapped, but an empty message can still be signed.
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
    const VerifyFunction verify = verifyFunction();
    // Only a result of exactly 1 counts as good; other nonzero codes are failures too.
    return verify
        && verify(reinterpret_cast<const unsigned char *>(m_key.constData()), static_cast<size_t>(m_key.size()),
                  reinterpret_cast<const unsigned char *>(signature.constData()),
                  static_cast<size_t>(signature.size()), data, size)
        == 1;
}
