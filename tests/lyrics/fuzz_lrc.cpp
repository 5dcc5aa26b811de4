// Feeds arbitrary bytes to the LRC reader and to the reader of the
// service's lyrics reply, and checks what every list of lines promises.
#include "app/lyrics/CLrcPrase.h"
#include "app/lyrics/LRCTransition.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    CLrcPrase(bytes).getLRC();

    QList<LRCSentenceNode> lines = LRCTransition::parse(QString::fromUtf8(bytes));
    for (int i = 0; i < lines.size(); ++i) {
        const LRCSentenceNode &line = lines.at(i);
        if (line.durationMs != line.endMs - line.startMs || line.durationMs < 0)
            __builtin_trap();
        if (i > 0 && lines.at(i - 1).endMs != line.startMs)
            __builtin_trap();
    }
    LRCTransition::CheckOffset(lines, -2000);
    for (const LRCSentenceNode &line : lines) {
        if (line.startMs < 0 || line.endMs < 0)
            __builtin_trap();
    }
    return 0;
}
