#include "CueRecipes.h"

#include "NoiseSource.h"

namespace karvel::soundgen {

namespace {

constexpr double kSilenceTail = 0.25;  // the game's player cuts the last ~0.12 s of every sound
constexpr double kFadeOut = 0.02;

constexpr double C5 = 523.25, E5 = 659.26, G5 = 783.99, C6 = 1046.50;
constexpr double E4 = 329.63, F4 = 349.23, Fs4 = 369.99, G4 = 392.00;

const std::vector<std::pair<double, double>> kBrass{{1, 1.0}, {2, 0.65}, {3, 0.45}, {4, 0.3},
                                                    {5, 0.2}, {6, 0.12}, {7, 0.07}};
const std::vector<std::pair<double, double>> kMutedBrass{{1, 1.0}, {2, 0.45}, {3, 0.22}, {4, 0.1}};
const std::vector<std::pair<double, double>> kBell{{1, 1.0}, {2, 0.45}, {2.76, 0.35}, {5.4, 0.18}, {8.93, 0.08}};
const std::vector<std::pair<double, double>> kMetal{{1, 1.0}, {2.76, 0.6}, {5.4, 0.35}, {8.93, 0.2}};
const std::vector<std::pair<double, double>> kMarimba{{1, 1.0}, {4, 0.18}, {10, 0.04}};

SampleTrack Finished(SampleTrack track, float peak, float drive = 0.0f) {
    track.Finish(peak, kFadeOut, kSilenceTail, drive);
    return track;
}

Tone Note(double start, double length, double freq, const std::vector<std::pair<double, double>>& partials,
          double amplitude) {
    Tone t;
    t.start = start;
    t.length = length;
    t.freqFrom = freq;
    t.freqTo = freq;
    t.partials = partials;
    t.amplitude = amplitude;
    return t;
}

// A short rising bubble, the way air escapes under water.
void AddBubbles(SampleTrack& track, std::uint64_t seed, int count, double from, double to, double lowHz, double highHz,
                double amplitude) {
    NoiseSource random(seed);
    for (int i = 0; i < count; ++i) {
        Tone b;
        b.start = random.Uniform(static_cast<float>(from), static_cast<float>(to));
        b.length = random.Uniform(0.035f, 0.07f);
        b.freqFrom = random.Uniform(static_cast<float>(lowHz), static_cast<float>(highHz));
        b.freqTo = b.freqFrom * 1.7;
        b.attack = 0.002;
        b.decay = 0.022;
        b.release = 0.01;
        b.amplitude = amplitude * random.Uniform(0.5f, 1.0f);
        track.AddTone(b);
    }
}

SampleTrack Splash(std::uint64_t seed, double pitch, double brightness) {
    SampleTrack track(0.75);
    Tone plop;
    plop.length = 0.09;
    plop.freqFrom = 420 * pitch;
    plop.freqTo = 140 * pitch;
    plop.attack = 0.002;
    plop.decay = 0.03;
    plop.amplitude = 0.45;
    track.AddTone(plop);

    NoiseBurst body;
    body.length = 0.65;
    body.attack = 0.004;
    body.decay = 0.17;
    body.cutoffFrom = 2600 * brightness;
    body.cutoffTo = 650 * brightness;
    body.q = 0.8;
    body.bandPass = true;
    body.amplitude = 1.8;
    body.seed = seed;
    track.AddNoise(body);

    NoiseBurst spray;
    spray.start = 0.01;
    spray.length = 0.28;
    spray.attack = 0.01;
    spray.decay = 0.07;
    spray.cutoffFrom = 6500 * brightness;
    spray.cutoffTo = 1800 * brightness;
    spray.amplitude = 0.45;
    spray.seed = seed + 1;
    track.AddNoise(spray);

    AddBubbles(track, seed + 2, 7, 0.08, 0.55, 500 * pitch, 1100 * pitch, 0.22);
    return Finished(std::move(track), 0.85f, 1.5f);
}

// The blast shared by hits, sinkings and mines; size stretches it in time and depth.
void AddBlast(SampleTrack& track, double start, std::uint64_t seed, double size, double boomHz, double amplitude) {
    NoiseBurst roar;
    roar.start = start;
    roar.length = 0.55 * size + 0.1;
    roar.attack = 0.002;
    roar.decay = 0.15 * size;
    roar.cutoffFrom = 5200;
    roar.cutoffTo = 260;
    roar.q = 0.9;
    roar.amplitude = amplitude;
    roar.seed = seed;
    track.AddNoise(roar);

    Tone boom;
    boom.start = start;
    boom.length = 0.5 * size + 0.1;
    boom.freqFrom = boomHz;
    boom.freqTo = boomHz * 0.35;
    boom.partials = {{1, 1.0}, {2, 0.3}};
    boom.attack = 0.003;
    boom.decay = 0.13 * size;
    boom.amplitude = 1.1 * amplitude;
    track.AddTone(boom);

    track.AddCrackle(start + 0.04, 0.45 * size, 45, 0.3 * amplitude, seed + 7);
}

SampleTrack Thud() {
    SampleTrack track(0.22);
    Tone knock;
    knock.length = 0.2;
    knock.freqFrom = 190;
    knock.freqTo = 70;
    knock.partials = {{1, 1.0}, {2.3, 0.25}};
    knock.attack = 0.002;
    knock.decay = 0.055;
    track.AddTone(knock);
    NoiseBurst tap;
    tap.length = 0.04;
    tap.attack = 0.001;
    tap.decay = 0.01;
    tap.cutoffFrom = 2600;
    tap.cutoffTo = 700;
    tap.amplitude = 0.5;
    tap.seed = 11;
    track.AddNoise(tap);
    return Finished(std::move(track), 0.7f);
}

SampleTrack ReadyLeft() {
    SampleTrack track(0.82);
    const double notes[] = {C5, E5, G5, C6};
    for (int i = 0; i < 4; ++i) {
        // Every bar rings out to the end instead of being cut while still audible.
        Tone t = Note(0.09 * i, 0.82 - 0.09 * i, notes[i], kMarimba, i == 3 ? 1.0 : 0.8);
        t.decay = i == 3 ? 0.26 : 0.16;
        t.partialDamping = 1.5;
        track.AddTone(t);
    }
    return Finished(std::move(track), 0.7f);
}

SampleTrack ReadyRight() {
    SampleTrack track(0.62);
    Tone first = Note(0.0, 0.17, G4, kMutedBrass, 0.8);
    first.attack = 0.02;
    track.AddTone(first);
    Tone second = Note(0.2, 0.4, C5, kMutedBrass, 1.0);
    second.attack = 0.02;
    second.decay = 0.35;
    second.release = 0.06;
    track.AddTone(second);
    return Finished(std::move(track), 0.7f);
}

SampleTrack SplashLeft() { return Splash(21, 1.0, 1.0); }
SampleTrack SplashRight() { return Splash(31, 0.8, 0.72); }

SampleTrack Mine(std::uint64_t seed, double depth) {
    SampleTrack track(1.45);
    NoiseBurst crack;
    crack.length = 0.05;
    crack.attack = 0.001;
    crack.decay = 0.012;
    crack.cutoffFrom = 9000;
    crack.cutoffTo = 3000;
    crack.amplitude = 0.8;
    crack.seed = seed;
    track.AddNoise(crack);
    AddBlast(track, 0.015, seed + 1, 2.4, 75 * depth, 1.0);
    // The column of water thrown up falls back after the blast.
    NoiseBurst water;
    water.start = 0.3;
    water.length = 1.05;
    water.attack = 0.12;
    water.decay = 0.3;
    water.cutoffFrom = 1700;
    water.cutoffTo = 500;
    water.bandPass = true;
    water.amplitude = 0.9;
    water.seed = seed + 2;
    track.AddNoise(water);
    return Finished(std::move(track), 0.92f, 3.0f);
}

SampleTrack MineLeft() { return Mine(41, 1.0); }
SampleTrack MineRight() { return Mine(51, 0.82); }

SampleTrack MineSet() {
    SampleTrack track(0.6);
    Tone clank = Note(0.0, 0.6, 380, kMetal, 0.8);
    clank.attack = 0.001;
    clank.decay = 0.15;
    clank.partialDamping = 0.6;
    track.AddTone(clank);
    Tone second = Note(0.085, 0.515, 540, kMetal, 0.45);
    second.attack = 0.001;
    second.decay = 0.12;
    second.partialDamping = 0.6;
    track.AddTone(second);
    Tone weight;
    weight.length = 0.15;
    weight.freqFrom = 150;
    weight.freqTo = 60;
    weight.attack = 0.002;
    weight.decay = 0.05;
    weight.amplitude = 0.7;
    track.AddTone(weight);
    return Finished(std::move(track), 0.7f);
}

SampleTrack Hit(std::uint64_t seed, double boomHz, double ringHz) {
    SampleTrack track(0.8);
    AddBlast(track, 0.0, seed, 1.0, boomHz, 1.0);
    // The ring of a struck hull tells a hit from a miss.
    Tone hull = Note(0.005, 0.6, ringHz, kMetal, 0.22);
    hull.attack = 0.001;
    hull.decay = 0.2;
    hull.partialDamping = 0.5;
    track.AddTone(hull);
    return Finished(std::move(track), 0.9f, 2.5f);
}

SampleTrack HitLeft() { return Hit(61, 110, 310); }
SampleTrack HitRight() { return Hit(71, 92, 255); }

SampleTrack Kill(std::uint64_t seed, double pitch) {
    SampleTrack track(1.55);
    AddBlast(track, 0.0, seed, 2.0, 105 * pitch, 1.0);
    // The hull goes down: a groaning, falling tone and a rush of bubbles.
    Tone groan;
    groan.start = 0.42;
    groan.length = 1.1;
    groan.freqFrom = 230 * pitch;
    groan.freqTo = 65 * pitch;
    groan.partials = kMutedBrass;
    groan.attack = 0.12;
    groan.decay = 0.55;
    groan.release = 0.2;
    groan.vibratoHz = 5.0;
    groan.vibratoDepth = 0.025;
    groan.amplitude = 0.5;
    track.AddTone(groan);
    AddBubbles(track, seed + 3, 14, 0.5, 1.35, 260 * pitch, 700 * pitch, 0.16);
    return Finished(std::move(track), 0.9f, 2.5f);
}

SampleTrack KillLeft() { return Kill(81, 1.0); }
SampleTrack KillRight() { return Kill(91, 0.84); }

SampleTrack Win() {
    SampleTrack track(1.56);
    struct Step {
        double start, length, freq;
    };
    const Step steps[] = {{0.0, 0.11, G4}, {0.12, 0.11, C5}, {0.24, 0.11, E5},
                          {0.36, 0.3, G5}, {0.7, 0.12, E5},  {0.84, 0.7, G5}};
    for (const Step& s : steps) {
        Tone t = Note(s.start, s.length, s.freq, kBrass, 0.8);
        t.attack = 0.015;
        t.release = 0.035;
        if (s.length > 0.5) {
            t.decay = 0.7;
            t.vibratoHz = 5.5;
            t.vibratoDepth = 0.006;
            t.release = 0.12;
        }
        track.AddTone(t);
    }
    // The last note becomes a full chord.
    for (double f : {C5, E5}) {
        Tone t = Note(0.84, 0.7, f, kBrass, 0.45);
        t.attack = 0.02;
        t.decay = 0.7;
        t.release = 0.12;
        track.AddTone(t);
    }
    return Finished(std::move(track), 0.8f);
}

SampleTrack Lose() {
    SampleTrack track(1.5);
    const double notes[] = {G4, Fs4, F4};
    for (int i = 0; i < 3; ++i) {
        Tone t = Note(0.28 * i, 0.26, notes[i], kMutedBrass, 0.9);
        t.freqTo = notes[i] * 0.985;  // each step sags a little
        t.attack = 0.03;
        t.release = 0.06;
        track.AddTone(t);
    }
    Tone last = Note(0.84, 0.65, E4, kMutedBrass, 1.0);
    last.freqTo = E4 * 0.96;
    last.attack = 0.03;
    last.decay = 0.6;
    last.release = 0.15;
    last.vibratoHz = 6.0;
    last.vibratoDepth = 0.03;
    track.AddTone(last);
    return Finished(std::move(track), 0.65f);
}

SampleTrack ErrorBuzz() {
    SampleTrack track(0.3);
    const std::vector<std::pair<double, double>> square{{1, 1.0}, {3, 0.33}, {5, 0.2}, {7, 0.14}, {9, 0.11}};
    for (double start : {0.0, 0.16}) {
        Tone t = Note(start, 0.12, 150, square, 1.0);
        t.attack = 0.004;
        t.release = 0.012;
        track.AddTone(t);
    }
    return Finished(std::move(track), 0.5f);
}

SampleTrack InfoChime() {
    SampleTrack track(0.95);
    Tone ding = Note(0.0, 0.95, E5 * 2, kBell, 0.8);
    ding.attack = 0.002;
    ding.decay = 0.25;
    ding.partialDamping = 0.8;
    track.AddTone(ding);
    Tone dong = Note(0.16, 0.79, C6, kBell, 0.8);
    dong.attack = 0.002;
    dong.decay = 0.26;
    dong.partialDamping = 0.8;
    track.AddTone(dong);
    return Finished(std::move(track), 0.65f);
}

}  // namespace

const std::array<CueRecipe, 16>& StandardCues() {
    static const std::array<CueRecipe, 16> cues{{
        {"seted.wav", Thud},
        {"setalll.wav", ReadyLeft},
        {"setallr.wav", ReadyRight},
        {"emptyl.wav", SplashLeft},
        {"emptyr.wav", SplashRight},
        {"minel.wav", MineLeft},
        {"miner.wav", MineRight},
        {"mineset.wav", MineSet},
        {"hitl.wav", HitLeft},
        {"hitr.wav", HitRight},
        {"killl.wav", KillLeft},
        {"killr.wav", KillRight},
        {"win.wav", Win},
        {"lose.wav", Lose},
        {"error.wav", ErrorBuzz},
        {"info.wav", InfoChime},
    }};
    return cues;
}

}  // namespace karvel::soundgen
