// Feeds arbitrary bytes to the Base64 decoder, the percent-decoder and the
// deciphering paths of the text cipher.
#include "app/core/DesBase64.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    DecodeBase64_NEW(bytes.c_str());
    URLDecodeA(bytes);
    const unsigned char key[8] = {0x00, 0x2f, 0x08, 0x58, 0x2e, 0x00, 0xff, 0x56};
    DoDesDecode_New(data, size, key);
    const QString text = QString::fromUtf8(bytes.data(), int(bytes.size()));
    DesBase64::CipherText2PlainText(text);
    DesBase64::UrlCipherText2UrlPlainText(text);
    return 0;
}
