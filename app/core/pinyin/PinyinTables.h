#pragma once

// The generated tables behind the pinyin collation (tools/pinyin).

#define PINYIN_TABLE_FIRST 0x4E00
#define PINYIN_TABLE_LAST 0x9FA5
#define PINYIN_TABLE_SIZE (PINYIN_TABLE_LAST - PINYIN_TABLE_FIRST + 1)

extern "C" {

// Rank of each code point in pinyin order, indexed by code point - 0x4E00.
extern const unsigned short pinyincmp[PINYIN_TABLE_SIZE];

// One entry per code point in code-point order: the character's UTF-8 form,
// its toneless readings in alphabetical order separated by blanks, and a
// zero byte.
extern const char pinyin_utf8[];

// Where each entry of pinyin_utf8 starts.
extern const unsigned int pinyin_utf8_index[PINYIN_TABLE_SIZE];

}
