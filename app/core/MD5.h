#pragma once

// MD5 message digest (RFC 1321) over bytes, a byte string or a file stream.

#include <cstdint>
#include <fstream>
#include <string>

class MD5
{
public:
    MD5();
    MD5(const void *data, size_t length);
    explicit MD5(const std::string &str);
    explicit MD5(std::ifstream &in);

    void update(const void *data, size_t length);
    void update(const std::string &str);
    // Reads the stream to its end in 1024-byte blocks, then closes it.
    void update(std::ifstream &in);

    // Finalises on first use after an update; every call returns the same 16 bytes.
    const unsigned char *digest();
    std::string toString();
    void reset();

private:
    void final();
    void transform(const unsigned char block[64]);
    static void encode(const uint32_t *input, unsigned char *output, size_t length);
    static void decode(const unsigned char *input, uint32_t *output, size_t length);
    static std::string bytesToHexString(const unsigned char *input, size_t length);

    uint32_t _state[4];
    uint32_t _count[2];
    unsigned char _buffer[64];
    unsigned char _digest[16];
    bool _finished;
};
