#pragma once

// The text cipher: Base64 of DES-ECB over the zero-padded Base64 of a text's
// UTF-8 bytes, with the DES key derived through MD5 from the installation's
// key text. Deterministic, so stored cipher texts compare directly.

#include <QString>

#include <string>
#include <vector>

class DesBase64
{
public:
    DesBase64() {}

    static QString PlainText2CipherText(const QString &text);
    // Empty when the cipher text cannot be deciphered. A wrong key or a
    // damaged cipher text is not detected and gives arbitrary text.
    static QString CipherText2PlainText(const QString &cipher);
    // Percent-decodes; a value carrying "MURL:" is deciphered after the mark.
    static QString UrlCipherText2UrlPlainText(const QString &text);
};

extern const QString MURL_MARK;
// The installation's key text, read once from its configuration.
const QString &MURL_ENCODEKEY();

// Wide text (UCS-4) layer.
std::wstring DesBase64EncodeASCString(const std::wstring &plain, const std::wstring &key);
std::wstring DesBase64DecodeASCString(const std::wstring &cipher, const std::wstring &key);
std::wstring MD5ASCString(const std::wstring &text, int n);
std::wstring Base64Encode(const unsigned char *data, size_t length, int lineLength);
void Base64Decode(const std::wstring &text, std::vector<unsigned char> *bytes);

// Byte layer. Byte strings own their bytes; a std::string always carries a
// terminating zero beyond its size.
std::string EncodeBase64_NEW(const unsigned char *data, size_t length, int lineLength);
std::string DecodeBase64_NEW(const char *text);
std::string DoDesEncode_New(const char *text, const unsigned char key[8]);
std::string DoDesDecode_New(const unsigned char *data, size_t length, const unsigned char key[8]);
std::string URLDecodeA(const std::string &text);
std::string URLEncodeA(const std::string &text);

// Conversions between wide text and UTF-8 byte text.
std::string w2u(const std::wstring &text);
std::string w2a(const std::wstring &text);
std::string T2a(const std::wstring &text);
std::wstring u2w(const char *text);
std::wstring a2w(const char *text);
std::wstring a2T(const char *text);
std::wstring w2T(const std::wstring &text);
std::wstring T2w(const std::wstring &text);
void VectorAddBYTE(std::vector<unsigned char> &bytes, const unsigned char *data, size_t n);
