#pragma once

#include <algorithm>
#include <cmath>

namespace karvel::soundgen {

// Trapezoidal state-variable filter: stays stable while its cutoff sweeps sample by sample,
// which the splashes and explosions rely on.
class StateVariableFilter {
public:
    struct Output {
        float low;
        float band;
        float high;
    };

    Output Process(float in, float cutoffHz, float q, float sampleRate) {
        const float nyquistSafe = std::clamp(cutoffHz, 20.0f, sampleRate * 0.45f);
        const float g = std::tan(3.14159265f * nyquistSafe / sampleRate);
        const float k = 1.0f / std::max(q, 0.1f);
        const float a1 = 1.0f / (1.0f + g * (g + k));
        const float a2 = g * a1;
        const float a3 = g * a2;
        const float v3 = in - ic2_;
        const float v1 = a1 * ic1_ + a2 * v3;
        const float v2 = ic2_ + a2 * ic1_ + a3 * v3;
        ic1_ = 2.0f * v1 - ic1_;
        ic2_ = 2.0f * v2 - ic2_;
        return {v2, v1, in - k * v1 - v2};
    }

private:
    float ic1_ = 0.0f;
    float ic2_ = 0.0f;
};

}  // namespace karvel::soundgen
