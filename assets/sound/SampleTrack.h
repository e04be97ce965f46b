#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace karvel::soundgen {

constexpr int kSampleRate = 22050;

// A pitched voice: partials over a base frequency that glides exponentially from
// freqFrom to freqTo over the note's length.
struct Tone {
    double start = 0.0;
    double length = 0.2;
    double freqFrom = 440.0;
    double freqTo = 440.0;
    std::vector<std::pair<double, double>> partials;  // ratio, amplitude; none means a pure sine
    double attack = 0.005;
    double decay = 0.0;           // exponential time constant in seconds; 0 holds the level
    double partialDamping = 0.0;  // higher partials die this much faster (bells, metal)
    double release = 0.02;
    double vibratoHz = 0.0;
    double vibratoDepth = 0.0;  // fraction of the frequency
    double amplitude = 1.0;
};

// Filtered noise whose cutoff sweeps exponentially from cutoffFrom to cutoffTo.
struct NoiseBurst {
    double start = 0.0;
    double length = 0.3;
    double attack = 0.003;
    double decay = 0.1;
    double cutoffFrom = 3000.0;
    double cutoffTo = 3000.0;
    double q = 0.7;
    bool bandPass = false;
    double amplitude = 1.0;
    std::uint64_t seed = 1;
};

// A mono cue under construction, in floating point until it is written out.
class SampleTrack {
public:
    explicit SampleTrack(double seconds);

    int Length() const { return static_cast<int>(samples_.size()); }
    double Seconds() const { return static_cast<double>(samples_.size()) / kSampleRate; }

    void AddTone(const Tone& tone);
    void AddNoise(const NoiseBurst& noise);
    // Sparse clicks and pops, as burning debris makes after a blast.
    void AddCrackle(double start, double length, double density, double amplitude, std::uint64_t seed);

    // Scales to the given peak, fades the last fadeSeconds to zero and appends silence, so
    // that a player that cuts the end of a sound never cuts anything audible. A drive above 0
    // first rounds off the loudest transients, so blasts sound as loud as the tonal cues.
    void Finish(float peak, double fadeSeconds, double silenceSeconds, float drive = 0.0f);

    std::vector<std::int16_t> ToPcm16() const;

private:
    void AddAt(long long index, float value);

    std::vector<float> samples_;
};

}  // namespace karvel::soundgen
