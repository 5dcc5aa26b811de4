// Feeds arbitrary bytes to both ID3v2 readers: as the start of a file in
// the program's read window, and as a bare frame walk that must stop at the
// exact end of the input.
#include "app/core/media/CMP3Helper.h"
#include "app/core/media/QtUTF16ID3.h"

#include <QByteArray>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray window(QtUTF16ID3::kReadSize, '\0');
    std::memcpy(window.data(), data, std::min<size_t>(size, size_t(window.size())));
    _ID3 tag;
    char *buffer = window.data();
    QtUTF16ID3::read_id3v2(buffer, tag);

    if (size >= 1) {
        std::vector<char> exact(data + 1, data + size);  // heap block of the exact size
        _ID3 walked;
        char *cursor = exact.data();
        QtUTF16ID3::v2_34_read(cursor, walked, INT_MAX, (data[0] & 1) ? 4 : 3, exact.data() + exact.size());
        if (cursor < exact.data() || cursor > exact.data() + exact.size())
            __builtin_trap();
    }

    std::vector<char> tagBytes(data, data + size);
    SMp3Info info;
    CMP3Helper::AnalysisMp3ID3Info(tagBytes.data(), int(tagBytes.size()), &info);
    return 0;
}
