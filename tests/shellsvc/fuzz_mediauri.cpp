// Feeds arbitrary text to the media controls as a URI to open, as a
// desktop's OpenUri call would, and checks that only a clean absolute path
// of a local file comes out.
#include "platform/dock/PlatformMediaControls.h"
#include "tests/fuzz/FuzzApplication.h"

#include <QDir>
#include <QUrl>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ensureFuzzApplication();
    static PlatformMediaControls controls;
    const QString uri = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    QStringList opened;
    const QMetaObject::Connection seen = QObject::connect(
        &controls, &PlatformMediaControls::openFileRequested, [&opened](const QString &path) { opened << path; });
    const bool accepted = controls.requestOpen(uri);
    QObject::disconnect(seen);
    if (accepted != (opened.size() == 1))
        __builtin_trap();
    if (accepted) {
        const QString &path = opened.first();
        if (!QDir::isAbsolutePath(path) || QDir::cleanPath(path) != path)
            __builtin_trap();
        if (QUrl(uri).scheme() != QLatin1String("file"))
            __builtin_trap();
    }
    return 0;
}
