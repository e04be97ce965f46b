#include "SampleTrack.h"

#include <algorithm>
#include <cmath>

#include "NoiseSource.h"
#include "StateVariableFilter.h"

namespace karvel::soundgen {

namespace {

constexpr double kTwoPi = 6.283185307179586;

double Envelope(double t, double length, double attack, double decay, double release) {
    double level = attack > 0.0 ? std::min(1.0, t / attack) : 1.0;
    if (decay > 0.0) level *= std::exp(-t / decay);
    if (release > 0.0 && t > length - release) level *= std::max(0.0, (length - t) / release);
    return level;
}

}  // namespace

SampleTrack::SampleTrack(double seconds)
    : samples_(static_cast<std::size_t>(std::max(0.0, seconds) * kSampleRate), 0.0f) {}

void SampleTrack::AddAt(long long index, float value) {
    if (index >= 0 && index < static_cast<long long>(samples_.size()))
        samples_[static_cast<std::size_t>(index)] += value;
}

void SampleTrack::AddTone(const Tone& tone) {
    const long long first = std::llround(tone.start * kSampleRate);
    const long long count = std::llround(tone.length * kSampleRate);
    static const std::vector<std::pair<double, double>> kSine{{1.0, 1.0}};
    const auto& partials = tone.partials.empty() ? kSine : tone.partials;
    std::vector<double> phases(partials.size(), 0.0);
    const double glide = tone.freqFrom > 0.0 ? tone.freqTo / tone.freqFrom : 1.0;
    for (long long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double progress = count > 1 ? static_cast<double>(i) / (count - 1) : 0.0;
        double freq = tone.freqFrom * std::pow(glide, progress);
        if (tone.vibratoHz > 0.0)
            freq *= 1.0 + tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoHz * t) * std::min(1.0, t / 0.15);
        double sum = 0.0;
        for (std::size_t p = 0; p < partials.size(); ++p) {
            const auto [ratio, amp] = partials[p];
            const double partialFreq = freq * ratio;
            if (partialFreq >= kSampleRate * 0.45) continue;  // would fold back as an off-key whistle
            phases[p] += kTwoPi * partialFreq / kSampleRate;
            const double decay = tone.decay > 0.0 ? tone.decay / (1.0 + tone.partialDamping * (ratio - 1.0)) : 0.0;
            sum += amp * std::sin(phases[p]) * Envelope(t, tone.length, tone.attack, decay, tone.release);
        }
        AddAt(first + i, static_cast<float>(sum * tone.amplitude));
    }
}

void SampleTrack::AddNoise(const NoiseBurst& noise) {
    NoiseSource source(noise.seed);
    StateVariableFilter filter;
    const long long first = std::llround(noise.start * kSampleRate);
    const long long count = std::llround(noise.length * kSampleRate);
    const double sweep = noise.cutoffTo / noise.cutoffFrom;
    for (long long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double progress = count > 1 ? static_cast<double>(i) / (count - 1) : 0.0;
        const float cutoff = static_cast<float>(noise.cutoffFrom * std::pow(sweep, progress));
        const auto out = filter.Process(source.Next(), cutoff, static_cast<float>(noise.q), kSampleRate);
        const float shaped = noise.bandPass ? out.band : out.low;
        AddAt(first + i, static_cast<float>(shaped * noise.amplitude *
                                            Envelope(t, noise.length, noise.attack, noise.decay, 0.03)));
    }
}

void SampleTrack::AddCrackle(double start, double length, double density, double amplitude, std::uint64_t seed) {
    NoiseSource source(seed);
    const long long first = std::llround(start * kSampleRate);
    const long long count = std::llround(length * kSampleRate);
    const double chance = density / kSampleRate;
    for (long long i = 0; i < count; ++i) {
        if ((source.Next() + 1.0f) * 0.5f >= chance) continue;
        const double fade = 1.0 - static_cast<double>(i) / count;
        const float height = static_cast<float>(amplitude * fade * source.Uniform(0.3f, 1.0f));
        // A pop is a few samples of a decaying, sign-alternating spike.
        for (int k = 0; k < 12; ++k)
            AddAt(first + i + k, height * static_cast<float>(std::exp(-k / 3.0)) * (k % 2 ? -1.0f : 1.0f));
    }
}

void SampleTrack::Finish(float peak, double fadeSeconds, double silenceSeconds, float drive) {
    float loudest = 0.0f;
    for (float s : samples_) loudest = std::max(loudest, std::fabs(s));
    if (loudest > 0.0f && drive > 0.0f) {
        for (float& s : samples_) s = std::tanh(drive * s / loudest);
        loudest = std::tanh(drive);
    }
    if (loudest > 0.0f) {
        const float gain = peak / loudest;
        for (float& s : samples_) s *= gain;
    }
    const long long fade = std::min<long long>(std::llround(fadeSeconds * kSampleRate), Length());
    for (long long i = 0; i < fade; ++i)
        samples_[static_cast<std::size_t>(Length() - fade + i)] *= static_cast<float>(fade - i) / fade;
    samples_.resize(samples_.size() + static_cast<std::size_t>(silenceSeconds * kSampleRate), 0.0f);
}

std::vector<std::int16_t> SampleTrack::ToPcm16() const {
    std::vector<std::int16_t> pcm;
    pcm.reserve(samples_.size());
    for (float s : samples_)
        pcm.push_back(static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f)));
    return pcm;
}

}  // namespace karvel::soundgen
