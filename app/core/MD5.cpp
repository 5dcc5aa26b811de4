/*
 * Computes MD5 digests of data that may arrive in pieces. update() counts the bits, gathers bytes
 * in a 64-byte buffer and hands each full block to transform(), which mixes it into the four state
 * words. digest() pads and finishes the message on demand, then keeps the result until the next
 * update. One object holds one message and has no lock, so threads must not share it while it
 * changes.
 */
#include "app/core/MD5.h"

#include <cstring>

namespace {

const char kHex[] = "0123456789abcdef";

// n must lie between 1 and 31, as a shift by 32 is undefined; kShift stays between 4 and 23.
inline uint32_t rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }
// Takes each bit from y where x is set and from z elsewhere; G chooses in the same way, with z as
// the selector.
inline uint32_t F(uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (~x & z); }
inline uint32_t G(uint32_t x, uint32_t y, uint32_t z) { return (x & z) | (y & ~z); }
inline uint32_t H(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }
inline uint32_t I(uint32_t x, uint32_t y, uint32_t z) { return y ^ (x | ~z); }

// Per-step shift amounts and additive constants (floor(abs(sin(i + 1)) * 2^32)).
const int kShift[64] = {
    7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
    5, 9, 14, 20, 5, 9, 14, 20, 5, 9, 14, 20, 5, 9, 14, 20,
    4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
    6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21,
};
const uint32_t kT[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

} // namespace

MD5::MD5() { reset(); }

MD5::MD5(const void *data, size_t length)
{
    reset();
    update(data, length);
}

MD5::MD5(const std::string &str)
{
    reset();
    update(str);
}

MD5::MD5(std::ifstream &in)
{
    reset();
    update(in);
}

void MD5::reset()
{
    _finished = false;
    _count[0] = _count[1] = 0;
    _state[0] = 0x67452301;
    _state[1] = 0xefcdab89;
    _state[2] = 0x98badcfe;
    _state[3] = 0x10325476;
    std::memset(_buffer, 0, sizeof _buffer);
    std::memset(_digest, 0, sizeof _digest);
}

void MD5::update(const void *data, size_t length)
{
    const unsigned char *input = static_cast<const unsigned char *>(data);
    // Makes the next digest() compute again instead of returning the kept result.
    _finished = false;

    // The count is in bits: after 70 bytes it is 560, and 70 & 63 = 6 bytes wait in the buffer.
    size_t index = (_count[0] >> 3) & 0x3F;
    // Joined to 64 bits so that the low word carries into the high one.
    const uint64_t bits = (uint64_t(_count[1]) << 32 | _count[0]) + (uint64_t(length) << 3);
    _count[0] = uint32_t(bits);
    _count[1] = uint32_t(bits >> 32);

    const size_t partLength = 64 - index;
    size_t i = 0;
    // With 6 bytes waiting, 130 new ones split up: 58 complete the buffer, 64 are transformed
    // straight from the input, and 8 are left for the buffer.
    if (length >= partLength) {
        std::memcpy(&_buffer[index], input, partLength);
        transform(_buffer);
        for (i = partLength; i + 63 < length; i += 64)
            transform(&input[i]);
        // The buffer has been used up, so the rest starts at its front.
        index = 0;
    }
    // The test also keeps an empty input with a null pointer away from memcpy.
    if (length > i)
        std::memcpy(&_buffer[index], &input[i], length - i);
}

void MD5::update(const std::string &str)
{
    update(str.data(), str.size());
}

void MD5::update(std::ifstream &in)
{
    // A stream that failed to open adds nothing, so the digest covers only what came before.
    if (!in)
        return;
    char block[1024];
    while (in) {
        in.read(block, sizeof block);
        // The last, short read sets the stream's failure state but still delivers bytes, so they
        // are counted before the loop tests the stream again.
        const std::streamsize got = in.gcount();
        if (got > 0)
            update(block, size_t(got));
    }
    in.close();
}

const unsigned char *MD5::digest()
{
    if (!_finished) {
        final();
        // Set after final(), whose own update() calls clear the flag.
        _finished = true;
    }
    return _digest;
}

std::string MD5::toString()
{
    return bytesToHexString(digest(), 16);
}

void MD5::final()
{
    // Finalising works on a copy so that later updates continue the message.
    uint32_t state[4];
    uint32_t count[2];
    unsigned char buffer[64];
    std::memcpy(state, _state, sizeof state);
    std::memcpy(count, _count, sizeof count);
    std::memcpy(buffer, _buffer, sizeof buffer);

    unsigned char bits[8];
    // The length is saved before padding, because the updates below count the padding as well.
    encode(_count, bits, 8);
    static const unsigned char padding[64] = {0x80};
    const size_t index = (_count[0] >> 3) & 0x3F;
    // Pads to 56 bytes in a block, leaving 8 for the length: 3 waiting bytes take 53, and 60 take
    // 60, running into a second block. At least one byte is always added, and at most 64.
    const size_t padLength = index < 56 ? 56 - index : 120 - index;
    update(padding, padLength);
    update(bits, 8);
    encode(_state, _digest, 16);

    std::memcpy(_state, state, sizeof state);
    std::memcpy(_count, count, sizeof count);
    std::memcpy(_buffer, buffer, sizeof buffer);
}

void MD5::transform(const unsigned char block[64])
{
    uint32_t x[16];
    decode(block, x, 64);
    uint32_t a = _state[0], b = _state[1], c = _state[2], d = _state[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        // Each group of 16 steps reads every word of the block once, in its own order: steps 16,
        // 17 and 18 read words 1, 6 and 11.
        if (i < 16) {
            f = F(b, c, d);
            g = i;
        } else if (i < 32) {
            f = G(b, c, d);
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = H(b, c, d);
            g = (3 * i + 5) % 16;
        } else {
            f = I(b, c, d);
            g = (7 * i) % 16;
        }
        const uint32_t next = b + rotl(a + f + kT[i] + x[g], kShift[i]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    // The mixed values are added to the old state, which chains each block to those before it.
    _state[0] += a;
    _state[1] += b;
    _state[2] += c;
    _state[3] += d;
}

void MD5::encode(const uint32_t *input, unsigned char *output, size_t length)
{
    // Writes the lowest byte first on any machine: 0x67452301 becomes 01 23 45 67. The length
    // counts bytes and must be a multiple of 4.
    for (size_t i = 0, j = 0; j < length; ++i, j += 4) {
        output[j] = input[i] & 0xFF;
        output[j + 1] = (input[i] >> 8) & 0xFF;
        output[j + 2] = (input[i] >> 16) & 0xFF;
        output[j + 3] = (input[i] >> 24) & 0xFF;
    }
}

void MD5::decode(const unsigned char *input, uint32_t *output, size_t length)
{
    // Each byte is widened before shifting; as a signed int, one of 0x80 or more would overflow at
    // 24 bits.
    for (size_t i = 0, j = 0; j < length; ++i, j += 4)
        output[i] = uint32_t(input[j]) | uint32_t(input[j + 1]) << 8
                  | uint32_t(input[j + 2]) << 16 | uint32_t(input[j + 3]) << 24;
}

std::string MD5::bytesToHexString(const unsigned char *input, size_t length)
{
    std::string out;
    out.reserve(length * 2);
    for (size_t i = 0; i < length; ++i) {
        out += kHex[input[i] >> 4];
        out += kHex[input[i] & 0x0F];
    }
    return out;
}
