// The signature module: OpenSSL's Ed25519 check behind one C entry point.
// PackageVerifier loads it when it first checks a package, so the program
// does not load and relocate libcrypto at every start.

#include <openssl/evp.h>

#include <cstddef>
#include <memory>

extern "C" __attribute__((visibility("default"))) int harmovo_verify_ed25519(const unsigned char *key, size_t keySize,
                                                                              const unsigned char *signature,
                                                                              size_t signatureSize,
                                                                              const unsigned char *data, size_t size)
{
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key, keySize), &EVP_PKEY_free);
    if (!pkey)
        return 0;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, pkey.get()) != 1)
        return 0;
    return EVP_DigestVerify(context.get(), signature, signatureSize, data, size) == 1;
}
