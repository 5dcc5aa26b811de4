/*
 * Turns text into cipher text and back by passing it through layers. Encoding makes Base64 of the
 * UTF-8 bytes, fills it with zeros to whole 8-byte blocks, encrypts each block and makes Base64 of
 * the result; decoding runs backwards. The QString methods at the end add the installation's key
 * text, the wide functions join the steps, and the byte functions do the work. Base64 holds no
 * zero byte, so decoding can drop the fill by cutting at the first zero. Bad input gives an empty
 * result, not an error. The calls share one cached key schedule, guarded by a mutex.
 */
#include "app/core/DesBase64.h"

#include "app/core/Des.h"
#include "app/core/HexDigit.h"
#include "app/core/InstallationConfig.h"
#include "app/core/MD5.h"

#include <array>
#include <climits>
#include <cstring>
#include <mutex>

const QString MURL_MARK = QStringLiteral("MURL:");

namespace {

const char EnBase64Tab[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Only characters from 33 to 122 need listing here; isUnsafe() covers the rest by range.
const char csUnsafeString[] = "\"<>%\\^[]`+$,@:;/!#?=&";
const char hexVals[] = "0123456789ABCDEF";

// Value of every byte in the Base64 alphabet; any other byte counts 0.
struct DecodeTable
{
    // Zeroed first, so bytes outside the alphabet, "=" included, read as 0.
    std::array<unsigned char, 256> value{};
    DecodeTable()
    {
        for (int i = 0; i < 64; ++i)
            value[static_cast<unsigned char>(EnBase64Tab[i])] = static_cast<unsigned char>(i);
    }
};

unsigned char DeBase64Tab(unsigned char c)
{
    // Built on the first call; C++ makes that initialisation thread-safe.
    static const DecodeTable table;
    return table.value[c];
}

typedef std::array<unsigned char, 8> DesKey;

// Key byte i is the sum of the character codes of digest digits i, i + 8, i + 16 and i + 24,
// modulo 256. Four "0" digits give 4 * 48 = 192; four "f" digits give 4 * 102 = 408, which becomes
// 152. Changing this makes every stored cipher text unreadable.
DesKey deriveKey(const std::wstring &keyText)
{
    const std::string h = w2u(MD5ASCString(keyText, -1));
    DesKey key{};
    for (int i = 0; i < 8; ++i)
        key[i] = static_cast<unsigned char>((h[i] + h[i + 8] + h[i + 16] + h[i + 24]) % 256);
    return key;
}

// The derived key and its schedule change only with the key text: keep the
// last ones.
des_context cachedSchedule(const std::wstring &keyText)
{
    static std::mutex lock;
    static std::wstring lastText;
    static des_context lastSchedule;
    // Tells an empty key text from an empty cache: without it, an empty keyText would equal the
    // initial lastText and return a schedule that was never set.
    static bool have = false;
    std::lock_guard<std::mutex> guard(lock);
    if (!have || lastText != keyText) {
        const DesKey key = deriveKey(keyText);
        des_set_key(&lastSchedule, key.data());
        lastText = keyText;
        have = true;
    }
    // Returned by value: the copy is made under the lock, so another thread may replace the cached
    // schedule while the caller still works with its own.
    return lastSchedule;
}

std::string desEncode(const des_context &ctx, const char *text)
{
    std::string out = text;
    // Fills up to a whole block: 12 characters get 4 zeros, 16 get none. Empty text stays empty.
    if (out.size() % 8)
        out.append(8 - out.size() % 8, '\0');
    for (size_t i = 0; i < out.size(); i += 8) {
        // Encrypts in place, so des_encrypt must accept the same block as input and output.
        unsigned char *block = reinterpret_cast<unsigned char *>(&out[i]);
        des_encrypt(&ctx, block, block);
    }
    return out;
}

// The length must be a multiple of 8, or the last block would run past both buffers; both callers
// check this first. The zero fill stays in the result.
std::string desDecode(const des_context &ctx, const unsigned char *data, size_t length)
{
    std::string out(length, '\0');
    for (size_t i = 0; i < length; i += 8)
        des_decrypt(&ctx, data + i, reinterpret_cast<unsigned char *>(&out[i]));
    return out;
}

// Text up to its first zero byte.
std::string untilZero(const std::string &bytes)
{
    return std::string(bytes.c_str());
}

bool isUnsafe(unsigned char c)
{
    // The range test comes first, which also keeps a zero byte from matching the terminator in
    // strchr. Bytes from 123 up include every byte of a multi-byte UTF-8 character, so each of
    // them is escaped.
    return c <= 32 || c >= 123 || std::strchr(csUnsafeString, c) != nullptr;
}

std::string decToHex(unsigned char c, int base)
{
    std::string out;
    // Digits come out lowest first and are put in front: 171 in base 16 gives "B", then "AB".
    // Testing at the end makes 0 give "0" instead of nothing. The base must lie between 2 and 16.
    do {
        out.insert(out.begin(), hexVals[c % base]);
        c = static_cast<unsigned char>(c / base);
    } while (c > 0);
    return out;
}

std::string convert(unsigned char c)
{
    std::string hex = decToHex(c, 16);
    // An escape needs two digits: byte 10 gives "A", then "0A", and finally "%0A".
    if (hex.size() < 2)
        hex.insert(hex.begin(), '0');
    return "%" + hex;
}

// The value of two hexadecimal digits, or -1.
int intFromHex(const char *p)
{
    const int high = hexDigit(p[0]);
    // The second character is read only when the first is a digit. "41" gives 4 * 16 + 1 = 65.
    const int low = high < 0 ? -1 : hexDigit(p[1]);
    return low < 0 ? -1 : high * 16 + low;
}

QString wideToQString(const std::wstring &text)
{
    return QString::fromStdWString(text);
}

} // namespace

const QString &MURL_ENCODEKEY()
{
    // Fetched on the first call and kept until the program ends, so callers may hold the
    // reference.
    static const QString key = InstallationConfig::instance().cipherKeyText();
    return key;
}

// ---- byte layer ----------------------------------------------------------

std::string EncodeBase64_NEW(const unsigned char *data, size_t length, int lineLength)
{
    std::string out;
    if (!data)
        return out;
    out.reserve(4 * ((length + 2) / 3));
    int onLine = 0;
    size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        // Three bytes make 24 bits, cut into four 6-bit indexes: "Man" (77, 97, 110) gives 19, 22,
        // 5, 46, which is "TWFu".
        const unsigned v = unsigned(data[i]) << 16 | unsigned(data[i + 1]) << 8 | data[i + 2];
        out += EnBase64Tab[(v >> 18) & 0x3F];
        out += EnBase64Tab[(v >> 12) & 0x3F];
        out += EnBase64Tab[(v >> 6) & 0x3F];
        out += EnBase64Tab[v & 0x3F];
        onLine += 4;
        // Breaks the line when another group of four would not fit: with 76, after 76 characters.
        // Limits below 4, negative ones included, give no breaks. A break can also follow the last
        // group.
        if (lineLength >= 4 && onLine > lineLength - 4) {
            out += "\r\n";
            onLine = 0;
        }
    }
    const size_t rest = length - i;
    // One byte left over fills two characters, the missing low bits being zero: "M" gives "TQ==".
    // Two bytes fill three characters and take one "=".
    if (rest == 1) {
        const unsigned v = unsigned(data[i]) << 16;
        out += EnBase64Tab[(v >> 18) & 0x3F];
        out += EnBase64Tab[(v >> 12) & 0x3F];
        out += "==";
    } else if (rest == 2) {
        const unsigned v = unsigned(data[i]) << 16 | unsigned(data[i + 1]) << 8;
        out += EnBase64Tab[(v >> 18) & 0x3F];
        out += EnBase64Tab[(v >> 12) & 0x3F];
        out += EnBase64Tab[(v >> 6) & 0x3F];
        out += '=';
    }
    return out;
}

std::string DecodeBase64_NEW(const char *text)
{
    std::string out;
    if (!text)
        return out;
    char group[4];
    int filled = 0;
    auto flush = [&out](const char *g, int count) {
        // count characters of a group; "=" in the third or fourth place ends it.
        const unsigned char c0 = DeBase64Tab(static_cast<unsigned char>(g[0]));
        const unsigned char c1 = count > 1 ? DeBase64Tab(static_cast<unsigned char>(g[1])) : 0;
        const unsigned char c2 = count > 2 ? DeBase64Tab(static_cast<unsigned char>(g[2])) : 0;
        const unsigned char c3 = count > 3 ? DeBase64Tab(static_cast<unsigned char>(g[3])) : 0;
        const unsigned v = unsigned(c0) << 18 | unsigned(c1) << 12 | unsigned(c2) << 6 | c3;
        // Two characters hold one whole byte and three hold two. "=" lowers the count: "TQ==" and
        // the shortened "TQ=" both give one byte.
        int bytes = count - 1;  // a partial last group gives what its characters hold
        if (count == 4)
            bytes = g[2] == '=' ? 1 : (g[3] == '=' ? 2 : 3);
        else if (count == 3 && g[2] == '=')
            bytes = 1;
        if (bytes >= 1)
            out += static_cast<char>((v >> 16) & 0xFF);
        if (bytes >= 2)
            out += static_cast<char>((v >> 8) & 0xFF);
        if (bytes >= 3)
            out += static_cast<char>(v & 0xFF);
    };
    for (const char *p = text; *p; ++p) {
        // Only line breaks are skipped; any other byte outside the alphabet takes a place in its
        // group.
        if (*p == '\r' || *p == '\n')
            continue;
        group[filled++] = *p;
        if (filled == 4) {
            flush(group, 4);
            filled = 0;
        }
    }
    // A single leftover character holds just 6 bits, less than a byte, and is dropped.
    if (filled > 1)
        flush(group, filled);
    return out;
}

std::string DoDesEncode_New(const char *text, const unsigned char key[8])
{
    if (!text || !key)
        return std::string();
    // Builds the schedule from the raw key on each call, without the cache that the wide functions
    // use.
    des_context ctx;
    des_set_key(&ctx, key);
    return desEncode(ctx, text);
}

std::string DoDesDecode_New(const unsigned char *data, size_t length, const unsigned char key[8])
{
    // Cipher text always consists of whole blocks, so any other length is refused before
    // desDecode() runs.
    if (!data || !key || length == 0 || length % 8)
        return std::string();
    des_context ctx;
    des_set_key(&ctx, key);
    return desDecode(ctx, data, length);
}

std::string URLDecodeA(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    // After a stray "%" the next byte is copied without being decoded: "%%41" gives "%41", not
    // "%A". A "%" at the very end vanishes.
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Two hexadecimal digits must follow within the text.
            const int value = i + 2 < text.size() ? intFromHex(text.c_str() + i + 1) : -1;
            if (value >= 0) {
                out += static_cast<char>(value);
                i += 2;
            } else if (i + 1 < text.size()) {
                out += text[i + 1];  // a stray "%" is dropped, the next byte kept
                ++i;
            }
        } else {
            out += c;
        }
    }
    return out;
}

std::string URLEncodeA(const std::string &text)
{
    std::string out;
    // A space becomes "%20", and a literal "+" or "%" is escaped too, so URLDecodeA() does not
    // mistake them for a space or an escape.
    for (unsigned char c : text)
        out += isUnsafe(c) ? convert(c) : std::string(1, static_cast<char>(c));
    return out;
}

// ---- conversions ---------------------------------------------------------

std::string w2u(const std::wstring &text) { return wideToQString(text).toStdString(); }
// This and the functions below go through UTF-8 or copy wide text; none uses the system's code
// page.
std::string w2a(const std::wstring &text) { return w2u(text); }
std::string T2a(const std::wstring &text) { return w2u(text); }
// Reads up to the first zero byte, so bytes that may hold zeros must not pass through here.
std::wstring u2w(const char *text) { return text ? QString::fromUtf8(text).toStdWString() : std::wstring(); }
std::wstring a2w(const char *text) { return u2w(text); }
std::wstring a2T(const char *text) { return u2w(text); }
std::wstring w2T(const std::wstring &text) { return text; }
std::wstring T2w(const std::wstring &text) { return text; }

// Appends and keeps what is there. The data must not point into the same vector, because growing
// it can move its storage.
void VectorAddBYTE(std::vector<unsigned char> &bytes, const unsigned char *data, size_t n)
{
    if (data)
        bytes.insert(bytes.end(), data, data + n);
}

// ---- wide layer ----------------------------------------------------------

std::wstring MD5ASCString(const std::wstring &text, int n)
{
    const std::string digest = MD5(w2u(text)).toString();
    // Only 1 to 31 shorten the digest; 0, negative numbers and 32 or more give all 32 digits.
    if (n > 0 && n < 32)
        return u2w(digest.substr(0, size_t(n)).c_str());
    return u2w(digest.c_str());
}

std::wstring Base64Encode(const unsigned char *data, size_t length, int lineLength)
{
    if (!data || length == 0)
        return std::wstring();
    // A negative limit means one line: 8 characters per byte is more than Base64 ever needs. For
    // 24 bytes the limit is 192 while the output has 32 characters.
    if (lineLength < 0)
        lineLength = int(qMin<size_t>(length * 8, size_t(INT_MAX)));
    return u2w(EncodeBase64_NEW(data, length, lineLength).c_str());
}

void Base64Decode(const std::wstring &text, std::vector<unsigned char> *bytes)
{
    if (!bytes)
        return;
    // Cleared before decoding, so nothing from an earlier use remains when the text is empty.
    bytes->clear();
    const std::string decoded = DecodeBase64_NEW(w2u(text).c_str());
    VectorAddBYTE(*bytes, reinterpret_cast<const unsigned char *>(decoded.data()), decoded.size());
}

std::wstring DesBase64EncodeASCString(const std::wstring &plain, const std::wstring &key)
{
    // Cut here because decoding also stops at the first zero byte.
    const std::string bytes = untilZero(w2u(plain));
    if (bytes.empty() || key.empty())
        return std::wstring();
    const std::string inner = EncodeBase64_NEW(reinterpret_cast<const unsigned char *>(bytes.data()),
                                               bytes.size(), -1);
    // "Man" becomes "TWFu", is filled to 8 bytes, and its encrypted block gives 12 characters in
    // the outer Base64.
    const std::string encrypted = desEncode(cachedSchedule(key), inner.c_str());
    return Base64Encode(reinterpret_cast<const unsigned char *>(encrypted.data()), encrypted.size(), -1);
}

std::wstring DesBase64DecodeASCString(const std::wstring &cipher, const std::wstring &key)
{
    std::vector<unsigned char> encrypted;
    Base64Decode(cipher, &encrypted);
    // Tested before deciphering, as desDecode() relies on whole blocks.
    if (encrypted.empty() || encrypted.size() % 8 || key.empty())
        return std::wstring();
    const std::string inner = untilZero(desDecode(cachedSchedule(key), encrypted.data(), encrypted.size()));
    const std::string plain = untilZero(DecodeBase64_NEW(inner.c_str()));
    if (plain.empty())
        return std::wstring();
    return u2w(plain.c_str());
}

// ---- the class the program calls ----------------------------------------

QString DesBase64::PlainText2CipherText(const QString &text)
{
    return wideToQString(DesBase64EncodeASCString(text.toStdWString(), MURL_ENCODEKEY().toStdWString()));
}

QString DesBase64::CipherText2PlainText(const QString &cipher)
{
    return wideToQString(DesBase64DecodeASCString(cipher.toStdWString(), MURL_ENCODEKEY().toStdWString()));
}

QString DesBase64::UrlCipherText2UrlPlainText(const QString &text)
{
    // Decoding comes before the search, so an escaped mark is found too. It also turns "+" into a
    // space, so a "+" of the cipher text must arrive as "%2B".
    const QString decoded = QString::fromStdString(URLDecodeA(text.toStdString()));
    const int mark = decoded.indexOf(MURL_MARK);
    if (mark < 0)
        return decoded;
    // Whatever stands before the mark is dropped.
    return CipherText2PlainText(decoded.mid(mark + MURL_MARK.size()));
}
