// The instruments play in tune: every pitched note file's fundamental lies within 3 cents of its
// note in C major at A4 = 440 Hz (equal temperament). The files are decoded as the game decodes
// them, and the fundamental is found as the peak of a windowed spectrum near the expected note.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

double noteHz(const std::string& note) {
    static const char* names[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    const std::string name = note.substr(0, note.size() - 1);
    const int octave = note.back() - '0';
    int index = 0;
    while (index < 12 && name != names[index]) ++index;
    const int midi = 12 * (octave + 1) + index;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

/// Magnitude of the Hann-windowed spectrum of x at frequency f.
double magnitudeAt(const std::vector<float>& x, double f) {
    const double w = 2 * kPi * f / kRate;
    const double n = double(x.size());
    double re = 0, im = 0;
    // a rotating phasor: exact enough over a few tens of thousands of samples in doubles
    double c = std::cos(w), s = std::sin(w), pr = 1, pi = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2 * kPi * double(i) / (n - 1));
        re += hann * x[i] * pr;
        im += hann * x[i] * pi;
        const double t = pr * c - pi * s;
        pi = pr * s + pi * c;
        pr = t;
    }
    return std::hypot(re, im);
}

/// The strongest frequency within 50 cents of `expected`, in cents from it.
double centsOffPeak(const std::vector<float>& x, double expected) {
    auto at = [&](double cents) { return magnitudeAt(x, expected * std::pow(2.0, cents / 1200.0)); };
    double best = -50, bestMag = -1;
    for (double c = -50; c <= 50; c += 2) {
        const double m = at(c);
        if (m > bestMag) bestMag = m, best = c;
    }
    // golden-section search around the coarse peak
    double lo = best - 2, hi = best + 2;
    const double g = (std::sqrt(5.0) - 1) / 2;
    double a = hi - g * (hi - lo), b = lo + g * (hi - lo), fa = at(a), fb = at(b);
    while (hi - lo > 0.02) {
        if (fa > fb) {
            hi = b, b = a, fb = fa, a = hi - g * (hi - lo), fa = at(a);
        } else {
            lo = a, a = b, fa = fb, b = lo + g * (hi - lo), fb = at(b);
        }
    }
    return (lo + hi) / 2;
}

struct PitchedFile {
    std::string file;
    std::string note;
};

std::vector<PitchedFile> pitchedFiles() {
    std::vector<PitchedFile> out;
    const char* whites[] = {"C", "D", "E", "F", "G", "A", "B"};
    auto scaleFrom = [&](int octave, int k) {
        return k == 8 ? "C" + std::to_string(octave + 1) : std::string(whites[k - 1]) + std::to_string(octave);
    };
    for (int k = 1; k <= 8; ++k) {
        out.push_back({"Level_key" + std::to_string(k) + ".mp3", scaleFrom(5, k)});
        out.push_back({"Piano_white" + std::to_string(k) + ".mp3", scaleFrom(4, k)});
        out.push_back({"Trumpet_" + std::to_string(k) + ".mp3", scaleFrom(4, k)});
    }
    const char* blacks[] = {"C#4", "D#4", "F#4", "G#4", "A#4"};
    for (int k = 1; k <= 5; ++k) out.push_back({"Piano_black" + std::to_string(k) + ".mp3", blacks[k - 1]});
    const char* strings[] = {"C3", "E3", "G3", "C4", "E4", "G4", "C5", "E5"};
    for (int k = 1; k <= 8; ++k) out.push_back({"Guitar_Tar" + std::to_string(k) + ".mp3", strings[k - 1]});
    // a strummed chord's root is its lowest string (the others' overtones would land on its
    // upper notes, so only the root is measured)
    const char* roots[] = {"C3", "D3", "E3", "F3", "G3", "A3", "G3", "C4"};
    for (int k = 1; k <= 8; ++k) out.push_back({"Guitar_" + std::to_string(k) + ".mp3", roots[k - 1]});
    out.push_back({"Drum_key4.mp3", "G3"});
    out.push_back({"Drum_key5.mp3", "C2"});
    out.push_back({"Drum_key8.mp3", "C3"});
    return out;
}

TEST(NotePitchTest, EveryInstrumentNoteIsWithinThreeCentsOfItsNote) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::log::setEchoToStderr(false);
    Mix_Init(MIX_INIT_MP3);
    ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    ASSERT_EQ(freq, kRate);
    ASSERT_EQ(channels, 1);
    for (const auto& [file, note] : pitchedFiles()) {
        const std::string path = engine::FileUtils::instance().fullPathFor(file);
        Mix_Chunk* chunk = path.empty() ? nullptr : Mix_LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
        if (!chunk) {
            ADD_FAILURE() << file << ": missing or undecodable";
            continue;
        }
        const auto* samples = reinterpret_cast<const std::int16_t*>(chunk->abuf);
        const std::size_t count = chunk->alen / 2;
        // past the attack, at most half a second (long enough for a low note's peak to be sharp)
        const std::size_t from = std::size_t(0.03 * kRate);
        const std::size_t length = std::min<std::size_t>(std::size_t(0.5 * kRate), count > from ? count - from : 0);
        std::vector<float> x(length);
        for (std::size_t i = 0; i < length; ++i) x[i] = float(samples[from + i]) / 32768.0f;
        Mix_FreeChunk(chunk);
        ASSERT_GT(length, std::size_t(0.25 * kRate)) << file << ": too short to measure";
        const double off = centsOffPeak(x, noteHz(note));
        EXPECT_LE(std::abs(off), 3.0) << file << " should be " << note << " (" << noteHz(note) << " Hz) but is "
                                      << off << " cents off";
    }
    Mix_CloseAudio();
    Mix_Quit();
}

}  // namespace
