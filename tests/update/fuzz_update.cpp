// Feeds arbitrary bodies to the update description's grammar and compares
// whatever version it yields with the running one.
#include "app/housekeeping/UpdateDescription.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), int(size));
    UpdateDescription description;
    if (UpdateDescription::parse(body, &description)) {
        isNewerVersion(description.version, QStringLiteral("2.0.1"));
        isNewerVersion(QStringLiteral("2.0.1"), description.version);
    }
    return 0;
}
