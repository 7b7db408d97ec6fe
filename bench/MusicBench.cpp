// Figures for the instruments: a tap's way to the mixer, the preload that runs when an
// instrument shows, the voices a fast strum keeps ringing, and the logic step with the most
// notes and bursts the activity allows. Printed only.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "BenchWorld.h"
#include "engine/Engine.h"
#include "engine/SdlAudio.h"
#include "music/Instrument.h"

using namespace engine;

namespace {

Instrument* startInstruments() {
    auto& d = Director::instance();
    d.reset();
    d.setRenderer(std::make_unique<NullRenderer>());
    d.setDesignResolutionSize(768, 1024, ResolutionPolicy::ExactFit);
    d.runWithScene(Instrument::createScene().get());
    d.step();
    auto* s = d.getRunningScene();
    return (s && !s->getChildren().empty()) ? dynamic_cast<Instrument*>(s->getChildren().front().get()) : nullptr;
}

void stopScene() {
    Director::instance().reset();
    TextureCache::instance().removeAllTextures();
}

void steps(int n) {
    for (int i = 0; i < n; ++i) Director::instance().step();
}

void countNodes(const Node* n, int& notes, int& bursts) {
    if (!n) return;
    notes += n->getTag() == Instrument::kNoteTag;
    bursts += dynamic_cast<const ParticleSystem*>(n) != nullptr;
    for (const auto& c : n->getChildren()) countNodes(c.get(), notes, bursts);
}

Vec2 worldPos(const Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); }

void touch(int phase, Vec2 p) {
    auto& d = Director::instance();
    auto& e = d.getEventDispatcher();
    if (phase == 0) e.dispatchTouchBegan(0, p, d.convertToUI(p));
    if (phase == 1) e.dispatchTouchMoved(0, p, d.convertToUI(p));
    if (phase == 2) e.dispatchTouchEnded(0, p, d.convertToUI(p));
}

void goTo(Instrument* v, int kind) {
    while (v->instrument() < kind) {
        touch(0, worldPos(v->nextButton()));
        touch(2, worldPos(v->nextButton()));
        steps(24);
    }
}

// The instruments past their opening lock, showing `kind` (nullptr: the figure is skipped).
Instrument* openOn(benchmark::State& state, int kind) {
    auto* v = startInstruments();
    if (!v) {
        state.SkipWithError("no instruments");
        return nullptr;
    }
    steps(24);
    goTo(v, kind);
    return v;
}

// From the touch reaching the game to the mixer holding the sound (the drum's sound loaded).
void BM_InstrumentTapToMixerCall(benchmark::State& state) {
    tiara::world();
    auto old = setAudio(std::make_unique<SdlAudio>());
    auto* v = openOn(state, Instrument::kDrums);
    if (!v) return;
    const Vec2 at = worldPos(v->drum(5));
    for (auto _ : state) {
        touch(0, at);
        touch(2, at);
        state.PauseTiming();
        steps(6);  // the drum's pulse ends, so the next tap is taken
        state.ResumeTiming();
    }
    state.SetLabel("mixer chunk " + std::to_string(SdlAudio::kChunkFrames) + " frames = " +
                   std::to_string(SdlAudio::kChunkFrames * 1000.0 / 44100.0).substr(0, 4) +
                   " ms; tap to sound at worst: a step 16.7 + a chunk + the device's 1-2 chunks + this");
    stopScene();
    setAudio(std::move(old));
}
BENCHMARK(BM_InstrumentTapToMixerCall)->Unit(benchmark::kMicrosecond);

// What an instrument's sounds cost to decode on a fresh mixer (8..16 files); divided by their
// number, it is the most a step spends on the preload, or a first play on its decode.
void BM_InstrumentPreload(benchmark::State& state) {
    tiara::world();
    const int kind = int(state.range(0));
    const auto files = Instrument::soundsOf(kind);
    for (auto _ : state) {
        state.PauseTiming();
        auto mixer = std::make_unique<SdlAudio>();
        state.ResumeTiming();
        for (const auto& f : files) mixer->preloadEffect(f);
        state.PauseTiming();
        mixer.reset();
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(files.size()) +
                   " sounds decoded; the game decodes one a step while the layer shows (a frame is 16.7 ms)");
}
BENCHMARK(BM_InstrumentPreload)->DenseRange(1, 5)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// A child strums the guitar back and forth for 3 s, a move every frame: the most effects that
// are still ringing at once (each rings 1.8 s unless its element cut it).
void BM_GuitarStrumVoices(benchmark::State& state) {
    tiara::world();
    auto* v = openOn(state, Instrument::kGuitar);
    if (!v) return;
    auto* rec = recordingAudio();
    std::size_t most = 0;
    for (auto _ : state) {
        rec->clear();
        const float left = worldPos(v->guitarElement(9)).x - 12, right = worldPos(v->guitarElement(16)).x + 12;
        const float y = worldPos(v->guitarElement(12)).y;
        touch(0, {left, y});
        for (int f = 0; f < 180; ++f) {
            const float phase = float(f % 30) / 30.0f;  // across and back twice a second
            const float x = phase < 0.5f ? left + (right - left) * phase * 2 : right - (right - left) * (phase - 0.5f) * 2;
            touch(1, {x, y});
            steps(1);
        }
        touch(2, {left, y});
        // replay the calls: an effect rings from its start for 1.8 s or until it is stopped
        std::map<std::uint32_t, double> ringing;
        for (const auto& c : rec->calls()) {
            for (auto it = ringing.begin(); it != ringing.end();) {
                it = (c.timeSec - it->second > 1.8) ? ringing.erase(it) : std::next(it);
            }
            if (c.call == "playEffect") ringing[c.id] = c.timeSec;
            if (c.call == "stopEffect" || c.call == "stopEffectWithFade") ringing.erase(c.id);
            if (c.call == "stopAllEffects") ringing.clear();
            most = std::max(most, ringing.size());
        }
    }
    state.counters["most_voices"] = double(most);
    state.SetLabel("budget 32: one voice per element, a re-strike fades its own ring");
    stopScene();
}
BENCHMARK(BM_GuitarStrumVoices)->Unit(benchmark::kMillisecond)->Iterations(1);

// The piano's logic step while a slide keeps the notes and bursts at their caps.
void BM_PianoStepWithNotesAndBursts(benchmark::State& state) {
    tiara::world();
    auto* v = openOn(state, Instrument::kPiano);
    if (!v) return;
    const float x = worldPos(v->pianoKey(1)).x - 60;
    int notes = 0, bursts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // press every key in turn: a note and a twinkle each
        for (int k = 1; k <= 8; ++k) {
            const Vec2 p{x, worldPos(v->pianoKey(k)).y};
            touch(0, p);
            touch(2, p);
            touch(0, p + Vec2{0, 5});
            touch(2, p + Vec2{0, 5});
        }
        notes = bursts = 0;
        countNodes(Director::instance().getRunningScene(), notes, bursts);
        state.ResumeTiming();
        Director::instance().step();
    }
    state.counters["notes"] = notes;
    state.counters["bursts"] = bursts;
    state.SetLabel("budget < 0.1 ms with <= 15 notes and <= 20 bursts");
    stopScene();
}
BENCHMARK(BM_PianoStepWithNotesAndBursts)->Unit(benchmark::kMicrosecond);

}  // namespace
