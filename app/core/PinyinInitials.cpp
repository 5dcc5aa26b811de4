#include "app/core/PinyinInitials.h"

#include <iterator>

namespace Harmovo {

namespace {

// Level 1 of GB2312 is ordered by reading: each letter starts a range.
struct Range { int first; char letter; };
const Range kLevel1[] = {
    {0xB0A1, 'A'}, {0xB0C5, 'B'}, {0xB2C1, 'C'}, {0xB4EE, 'D'}, {0xB6EA, 'E'},
    {0xB7A2, 'F'}, {0xB8C1, 'G'}, {0xB9FE, 'H'}, {0xBBF7, 'J'}, {0xBFA6, 'K'},
    {0xC0AC, 'L'}, {0xC2E8, 'M'}, {0xC4C3, 'N'}, {0xC5B6, 'O'}, {0xC5BE, 'P'},
    {0xC6DA, 'Q'}, {0xC8BB, 'R'}, {0xC8F6, 'S'}, {0xCBFA, 'T'}, {0xCDDA, 'W'},
    {0xCEF4, 'X'}, {0xD1B9, 'Y'}, {0xD4D1, 'Z'},
};
const int kLevel1Last = 0xD7F9;

} // namespace

// Level 2 is ordered by radical; its initials come from a generated table.
char gb2312Level2Initial(int row, int column);

char gb2312Initial(int code)
{
    if (code < kLevel1[0].first)
        return 0;
    if (code <= kLevel1Last) {
        char letter = 0;
        for (const Range &r : kLevel1) {
            if (code < r.first)
                break;
            letter = r.letter;
        }
        return letter;
    }
    const int row = code >> 8;
    const int column = code & 0xFF;
    if (row < 0xD8 || row > 0xF7 || column < 0xA1 || column > 0xFE)
        return 0;
    return gb2312Level2Initial(row - 0xD8, column - 0xA1);
}

} // namespace Harmovo
