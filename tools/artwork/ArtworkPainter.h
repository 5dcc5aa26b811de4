#pragma once

// Paints one picture of the manifest in the flat look: plain shapes in the
// colours of the picture's palette, a glyph where the kind carries one,
// lighter under the mouse and darker while pressed.

#include "tools/artwork/ArtworkManifest.h"

#include <QImage>

namespace Artwork {

// The colour roles every palette defines.
const QStringList &paletteRoles();

QImage paint(const Picture &picture, const Palette &palette);

} // namespace Artwork
