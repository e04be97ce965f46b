#pragma once

#include <QImage>

namespace karvel::soundgen {

// The picture the sound dialog shows for this package (stretched there to its preview box).
QImage DrawSoundPreview();

}  // namespace karvel::soundgen
