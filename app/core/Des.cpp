/*
 * Runs the DES block cipher on single 8-byte blocks, with its permutations turned into lookup
 * tables. des_set_key() expands a key into sixteen round subkeys and a second copy in reverse
 * round order; des_encrypt() and des_decrypt() each pass one of them to des_crypt(), so both
 * directions share the same rounds. The lookup tables are built on first use and only read
 * afterwards. A context must be keyed before use, and chaining and padding are left to the caller.
 */
#include "app/core/Des.h"

// Tables of FIPS 46-3. Bits are numbered from 1 at the most significant end,
// as the standard numbers them.
namespace {

const uint8_t kIP[64] = {
    58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
    62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
    57, 49, 41, 33, 25, 17, 9, 1, 59, 51, 43, 35, 27, 19, 11, 3,
    61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7,
};
// The inverse of kIP: kIP moves bit 58 to position 1, and this table moves bit 1 back to position
// 58.
const uint8_t kFP[64] = {
    40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31,
    38, 6, 46, 14, 54, 22, 62, 30, 37, 5, 45, 13, 53, 21, 61, 29,
    36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
    34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9, 49, 17, 57, 25,
};
const uint8_t kP[32] = {
    16, 7, 20, 21, 29, 12, 28, 17, 1, 15, 23, 26, 5, 18, 31, 10,
    2, 8, 24, 14, 32, 27, 3, 9, 19, 13, 30, 6, 22, 11, 4, 25,
};
// Bits 8, 16 and so on up to 64 are absent, so the lowest bit of each key byte has no influence on
// the subkeys.
const uint8_t kPC1[56] = {
    57, 49, 41, 33, 25, 17, 9, 1, 58, 50, 42, 34, 26, 18,
    10, 2, 59, 51, 43, 35, 27, 19, 11, 3, 60, 52, 44, 36,
    63, 55, 47, 39, 31, 23, 15, 7, 62, 54, 46, 38, 30, 22,
    14, 6, 61, 53, 45, 37, 29, 21, 13, 5, 28, 20, 12, 4,
};
const uint8_t kPC2[48] = {
    14, 17, 11, 24, 1, 5, 3, 28, 15, 6, 21, 10,
    23, 19, 12, 4, 26, 8, 16, 7, 27, 20, 13, 2,
    41, 52, 31, 37, 47, 55, 30, 40, 51, 45, 33, 48,
    44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32,
};
// The shifts add up to 28, so after sixteen rounds both key halves are back where they started.
const uint8_t kShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};
const uint8_t kS[8][64] = {
    {14, 4, 13, 1, 2, 15, 11, 8, 3, 10, 6, 12, 5, 9, 0, 7,
     0, 15, 7, 4, 14, 2, 13, 1, 10, 6, 12, 11, 9, 5, 3, 8,
     4, 1, 14, 8, 13, 6, 2, 11, 15, 12, 9, 7, 3, 10, 5, 0,
     15, 12, 8, 2, 4, 9, 1, 7, 5, 11, 3, 14, 10, 0, 6, 13},
    {15, 1, 8, 14, 6, 11, 3, 4, 9, 7, 2, 13, 12, 0, 5, 10,
     3, 13, 4, 7, 15, 2, 8, 14, 12, 0, 1, 10, 6, 9, 11, 5,
     0, 14, 7, 11, 10, 4, 13, 1, 5, 8, 12, 6, 9, 3, 2, 15,
     13, 8, 10, 1, 3, 15, 4, 2, 11, 6, 7, 12, 0, 5, 14, 9},
    {10, 0, 9, 14, 6, 3, 15, 5, 1, 13, 12, 7, 11, 4, 2, 8,
     13, 7, 0, 9, 3, 4, 6, 10, 2, 8, 5, 14, 12, 11, 15, 1,
     13, 6, 4, 9, 8, 15, 3, 0, 11, 1, 2, 12, 5, 10, 14, 7,
     1, 10, 13, 0, 6, 9, 8, 7, 4, 15, 14, 3, 11, 5, 2, 12},
    {7, 13, 14, 3, 0, 6, 9, 10, 1, 2, 8, 5, 11, 12, 4, 15,
     13, 8, 11, 5, 6, 15, 0, 3, 4, 7, 2, 12, 1, 10, 14, 9,
     10, 6, 9, 0, 12, 11, 7, 13, 15, 1, 3, 14, 5, 2, 8, 4,
     3, 15, 0, 6, 10, 1, 13, 8, 9, 4, 5, 11, 12, 7, 2, 14},
    {2, 12, 4, 1, 7, 10, 11, 6, 8, 5, 3, 15, 13, 0, 14, 9,
     14, 11, 2, 12, 4, 7, 13, 1, 5, 0, 15, 10, 3, 9, 8, 6,
     4, 2, 1, 11, 10, 13, 7, 8, 15, 9, 12, 5, 6, 3, 0, 14,
     11, 8, 12, 7, 1, 14, 2, 13, 6, 15, 0, 9, 10, 4, 5, 3},
    {12, 1, 10, 15, 9, 2, 6, 8, 0, 13, 3, 4, 14, 7, 5, 11,
     10, 15, 4, 2, 7, 12, 9, 5, 6, 1, 13, 14, 0, 11, 3, 8,
     9, 14, 15, 5, 2, 8, 12, 3, 7, 0, 4, 10, 1, 13, 11, 6,
     4, 3, 2, 12, 9, 5, 15, 10, 11, 14, 1, 7, 6, 0, 8, 13},
    {4, 11, 2, 14, 15, 0, 8, 13, 3, 12, 9, 7, 5, 10, 6, 1,
     13, 0, 11, 7, 4, 9, 1, 10, 14, 3, 5, 12, 2, 15, 8, 6,
     1, 4, 11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5, 9, 2,
     6, 11, 13, 8, 1, 4, 10, 7, 9, 5, 0, 15, 14, 2, 3, 12},
    {13, 2, 8, 4, 6, 15, 11, 1, 10, 9, 3, 14, 5, 0, 12, 7,
     1, 15, 13, 8, 10, 3, 7, 4, 12, 5, 6, 11, 0, 14, 9, 2,
     7, 11, 4, 1, 9, 12, 14, 2, 0, 6, 10, 13, 15, 3, 5, 8,
     2, 1, 14, 7, 4, 10, 8, 13, 15, 12, 9, 0, 3, 5, 6, 11},
};

// Output bit i (of n) is input bit table[i] (of inBits).
uint64_t permute(uint64_t in, const uint8_t *table, int n, int inBits)
{
    // Entries must lie in 1..inBits: entry 1 of a 64-bit input shifts by 63 and picks the top bit,
    // while entry 64 shifts by 0.
    uint64_t out = 0;
    for (int i = 0; i < n; ++i)
        out = (out << 1) | ((in >> (inBits - table[i])) & 1);
    return out;
}

// The S-boxes merged with the P permutation: SB[i][six input bits] is the
// round function's contribution of S-box i, already permuted. IP and FP are
// applied a byte at a time through tables of their contributions.
struct Tables
{
    uint32_t SB[8][64];
    uint64_t ip[8][256];
    uint64_t fp[8][256];
    Tables()
    {
        for (int box = 0; box < 8; ++box) {
            for (int x = 0; x < 64; ++x) {
                // The outer two bits choose the row and the middle four the column: x = 45
                // (101101) gives row 3 and column 6, entry 54 of the box.
                const int row = ((x & 0x20) >> 4) | (x & 1);
                const int column = (x >> 1) & 0x0F;
                // Box 0 fills the top four bits and box 7 the lowest four, the layout that kP
                // expects.
                const uint64_t placed = uint64_t(kS[box][row * 16 + column]) << (28 - 4 * box);
                SB[box][x] = uint32_t(permute(placed, kP, 32, 32));
            }
        }
        for (int byte = 0; byte < 8; ++byte) {
            for (int v = 0; v < 256; ++v) {
                // A permutation moves each bit independently, so one byte can be permuted with the
                // others zero and the eight results merged later by OR.
                const uint64_t in = uint64_t(v) << (56 - 8 * byte);
                ip[byte][v] = permute(in, kIP, 64, 64);
                fp[byte][v] = permute(in, kFP, 64, 64);
            }
        }
    }
};

const Tables &tables()
{
    // A local static is constructed once, even when several threads make the first call together.
    static const Tables t;
    return t;
}

uint64_t permuteBytes(const uint64_t (&table)[8][256], uint64_t in)
{
    uint64_t out = 0;
    for (int byte = 0; byte < 8; ++byte)
        out |= table[byte][(in >> (56 - 8 * byte)) & 0xFF];
    return out;
}

inline uint32_t rotl32(uint32_t v, int n)
{
    // For n = 0 the right shift would be by 32, which is undefined for a 32-bit value.
    return n == 0 ? v : (v << n) | (v >> (32 - n));
}

uint64_t load64(const unsigned char b[8])
{
    // The first byte becomes the most significant whatever the machine's byte order, which makes
    // its top bit the bit 1 of the tables.
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v = (v << 8) | b[i];
    return v;
}

void store64(uint64_t v, unsigned char b[8])
{
    for (int i = 7; i >= 0; --i) {
        b[i] = v & 0xFF;
        v >>= 8;
    }
}

uint32_t rotl28(uint32_t v, int n)
{
    // v must fit in 28 bits; the mask drops what the left shift pushes above them.
    return ((v << n) | (v >> (28 - n))) & 0x0FFFFFFF;
}

} // namespace

void des_main_ks(uint32_t sk[32], const unsigned char key[8])
{
    const uint64_t cd = permute(load64(key), kPC1, 56, 64);
    uint32_t c = uint32_t(cd >> 28) & 0x0FFFFFFF;
    uint32_t d = uint32_t(cd) & 0x0FFFFFFF;
    for (int round = 0; round < 16; ++round) {
        // The rotations accumulate: each round turns the halves left by the round before, so the
        // rounds must run in order.
        c = rotl28(c, kShifts[round]);
        d = rotl28(d, kShifts[round]);
        const uint64_t k = permute(uint64_t(c) << 28 | d, kPC2, 48, 56);
        // The 48-bit subkey is stored as two 24-bit words, upper half first; des_crypt() joins
        // them in the same order.
        sk[2 * round] = uint32_t(k >> 24) & 0xFFFFFF;
        sk[2 * round + 1] = uint32_t(k) & 0xFFFFFF;
    }
}

void des_crypt(const uint32_t sk[32], const unsigned char input[8], unsigned char output[8])
{
    const Tables &t = tables();
    const uint64_t block = permuteBytes(t.ip, load64(input));
    uint32_t l = uint32_t(block >> 32);
    uint32_t r = uint32_t(block);
    for (int round = 0; round < 16; ++round) {
        const uint64_t k = uint64_t(sk[2 * round]) << 24 | sk[2 * round + 1];
        uint32_t f = 0;
        for (int box = 0; box < 8; ++box) {
            // The expansion gives each S-box the six bits of R starting one
            // before its own four, wrapping around the ends.
            const uint32_t chunk = rotl32(r, (4 * box + 31) % 32) >> 26;
            // Box 0 takes the top six subkey bits (shift 42) and box 7 the lowest six (shift 0).
            // OR is enough to merge the results, since kP gives each box output bits of its own.
            f |= t.SB[box][chunk ^ ((k >> (42 - 6 * box)) & 0x3F)];
        }
        // The new right half needs the old left one, so it is computed before l is overwritten.
        const uint32_t next = l ^ f;
        l = r;
        r = next;
    }
    // The halves go out swapped, r first; this is what lets the same rounds with reversed subkeys
    // undo the block. The input was read completely before this write, so input and output may be
    // the same buffer.
    store64(permuteBytes(t.fp, uint64_t(r) << 32 | l), output);
}

void des_set_key(des_context *ctx, const unsigned char key[8])
{
    des_main_ks(ctx->esk, key);
    // Rounds are reversed but the two words of each subkey keep their order: dsk[0] and dsk[1]
    // come from esk[30] and esk[31].
    for (int i = 0; i < 16; ++i) {
        ctx->dsk[2 * i] = ctx->esk[30 - 2 * i];
        ctx->dsk[2 * i + 1] = ctx->esk[31 - 2 * i];
    }
}

void des_encrypt(const des_context *ctx, const unsigned char input[8], unsigned char output[8])
{
    des_crypt(ctx->esk, input, output);
}

void des_decrypt(const des_context *ctx, const unsigned char input[8], unsigned char output[8])
{
    des_crypt(ctx->dsk, input, output);
}
