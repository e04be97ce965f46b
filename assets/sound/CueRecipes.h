#pragma once

#include <array>

#include "SampleTrack.h"

namespace karvel::soundgen {

struct CueRecipe {
    const char* fileName;
    SampleTrack (*build)();
};

// The sixteen cues in cue-number order, each under its package file name.
const std::array<CueRecipe, 16>& StandardCues();

}  // namespace karvel::soundgen
