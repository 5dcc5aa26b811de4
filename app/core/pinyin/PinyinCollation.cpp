/*
 * Compares UTF-16 text by pinyin rank and finds the readings of a character. The string functions
 * meet in the compare() template, which takes the case rule as its parameter and ends in
 * pinyin_charcmp(). Ranks are moved back into the range of the ideographs, so these keep their
 * place among other units.
 */
#include "app/core/pinyin/PinyinCollation.h"

#include "app/core/pinyin/PinyinTables.h"

#include <cstring>

namespace {

inline int key(ushort c)
{
    if (c >= PINYIN_TABLE_FIRST && c <= PINYIN_TABLE_LAST)
        return pinyincmp[c - PINYIN_TABLE_FIRST] + PINYIN_TABLE_FIRST;
    return c;
}

// The C library's tolower in the "C" locale; applied by hand so that the
// result does not depend on the process locale, which Qt sets from the
// environment, and stays defined for units above 255.
inline ushort foldCase(ushort c)
{
    return c >= 'A' && c <= 'Z' ? ushort(c - 'A' + 'a') : c;
}

inline ushort keepCase(ushort c)
{
    return c;
}

template <ushort (*fold)(ushort)>
int compare(const ushort *s, const ushort *t, int n)
{
    if (!s)
        return -1;
    if (!t)
        return 1;
    int i = 0;
    // A shorter t stops the loop too, as its zero differs from s[i]. With n = 2, "abc" and "abd"
    // skip "ab" and then compare c with d, giving -1.
    while ((n < 0 || i < n) && s[i] && fold(s[i]) == fold(t[i]))
        ++i;
    return pinyin_charcmp(fold(s[i]), fold(t[i]));
}

} // namespace

extern "C" {

int pinyin_charcmp(ushort a, ushort b)
{
    return key(a) - key(b);
}

int pinyin_strncmp(const ushort *s, const ushort *t, int n)
{
    return compare<keepCase>(s, t, n);
}

int pinyin_strcmp(const ushort *s, const ushort *t)
{
    return pinyin_strncmp(s, t, -1);
}

int pinyin_charcasecmp(ushort a, ushort b)
{
    return pinyin_charcmp(foldCase(a), foldCase(b));
}

int pinyin_strncasecmp(const ushort *s, const ushort *t, int n)
{
    return compare<foldCase>(s, t, n);
}

int pinyin_strcasecmp(const ushort *s, const ushort *t)
{
    return pinyin_strncasecmp(s, t, -1);
}

const char *get_pinyin(const char *p)
{
    if (!p)
        return nullptr;
    int low = 0;
    int high = PINYIN_TABLE_SIZE - 1;
    // Binary search works because UTF-8 bytes order like code points, and each character of the
    // table takes three bytes. The result points into the table, so the caller must not free it.
    while (low <= high) {
        const int middle = (low + high) / 2;
        const char *entry = pinyin_utf8 + pinyin_utf8_index[middle];
        const int order = std::strncmp(p, entry, 3);
        if (order == 0)
            return entry + 3;
        if (order < 0)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return nullptr;
}

}
