#pragma once

// The DES block cipher (FIPS 46-3) on single 8-byte blocks.

#include <cstdint>

struct des_context
{
    uint32_t esk[32];  // encryption round keys: two words per round
    uint32_t dsk[32];  // decryption round keys: the encryption pairs reversed
};

// Fills both schedules from an 8-byte key; parity bits are ignored.
void des_set_key(des_context *ctx, const unsigned char key[8]);
void des_encrypt(const des_context *ctx, const unsigned char input[8], unsigned char output[8]);
void des_decrypt(const des_context *ctx, const unsigned char input[8], unsigned char output[8]);

// The encryption key schedule, and one block through the 16 rounds.
void des_main_ks(uint32_t sk[32], const unsigned char key[8]);
void des_crypt(const uint32_t sk[32], const unsigned char input[8], unsigned char output[8]);
