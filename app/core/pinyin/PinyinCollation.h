#pragma once

// Collation of 16-bit text (UTF-16 code units, as QString::utf16() gives
// them) in pinyin order: the ideographs U+4E00 to U+9FA5 sort by their
// Mandarin reading, tone and stroke count; every other code unit keeps its
// place. Results are negative, zero or positive like strcmp's.

#include <QtGlobal>

extern "C" {

// key(a) - key(b), where the key of a ranked ideograph is its rank + 0x4E00
// and that of any other code unit the unit itself.
int pinyin_charcmp(ushort a, ushort b);

// Compares zero-terminated strings by key. A null s sorts first, even
// against a null t. n limits the equal prefix that is skipped (-1: none), so
// at most n + 1 units take part.
int pinyin_strncmp(const ushort *s, const ushort *t, int n);
int pinyin_strcmp(const ushort *s, const ushort *t);

// The same, with ASCII letters folded to lower case first.
int pinyin_charcasecmp(ushort a, ushort b);
int pinyin_strncasecmp(const ushort *s, const ushort *t, int n);
int pinyin_strcasecmp(const ushort *s, const ushort *t);

// The toneless readings ("bu dun fou fu") of the character whose UTF-8 form
// starts at p, or null when p is null or names no ranked ideograph.
const char *get_pinyin(const char *p);

}
