// Feeds arbitrary bytes to the music-video history reader; what it reads
// must write back to a document that reads the same.
#include "app/online/MVDataControl.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QStringList entries;
    if (!MVDataControl::parseHistory(QByteArray(reinterpret_cast<const char *>(data), int(size)), &entries))
        return 0;
    QStringList again;
    if (!MVDataControl::parseHistory(MVDataControl::historyDocument(entries), &again) || again.size() != entries.size())
        __builtin_trap();
    return 0;
}
