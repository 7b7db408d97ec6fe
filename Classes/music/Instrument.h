#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "frame/ActivityLayer.h"
#include "engine/Engine.h"

/// Menu entry 12, the musical instruments: xylophone, drums, trumpet, piano and guitar, one at a
/// time inside the phone, changed by next and previous. Every bar, drum, key, button and string
/// sounds when touched; all but the drums also play as the finger slides across them, each
/// element it crosses in order. The piano's five song buttons replace the game music with a
/// tune; its sixth button turns the music down or up.
///
/// The backdrop sprite's running action is the lock: for 0.3 s after opening and after each
/// change of instrument a touch is refused whole. An element's opacity is its pressed mark
/// (bars 225, trumpet keys and guitar elements 205, piano keys 254); every touch end clears them.
class Instrument : public ActivityLayer {
public:
    enum Kind { kXylophone = 1, kDrums = 2, kTrumpet = 3, kPiano = 4, kGuitar = 5 };

    static engine::RefPtr<engine::Scene> createScene();
    bool init() override;
    void onExit() override;

    static constexpr std::uint8_t kBarMark = 225;
    static constexpr std::uint8_t kTrumpetMark = 205;
    static constexpr std::uint8_t kPianoMark = 254;
    static constexpr std::uint8_t kGuitarMark = 205;
    static constexpr std::uint8_t kStruckStringMark = 250;
    static constexpr std::uint8_t kDimOpacity = 150;
    static constexpr float kLockSec = 0.3f;
    /// Most flying notes and bursts alive at once: a fast slide adds one per element it crosses.
    static constexpr int kMaxNotes = 15;
    static constexpr int kMaxBursts = 20;
    /// Particles of a xylophone bar's twinkle.
    static constexpr int kBarTwinkleParticles = 20;
    /// A re-struck element's previous ring fades out this fast instead of clicking off.
    static constexpr int kRestrikeFadeMs = 15;
    /// Tag of a flying music note.
    static constexpr int kNoteTag = 4242;
    /// Tag of the lit state of a piano button.
    static constexpr int kOn = 1, kOff = 0;

    [[nodiscard]] int instrument() const { return instrument_; }
    [[nodiscard]] int currentSong() const { return currentSong_; }
    [[nodiscard]] engine::Layer* layer(int kind) const { return layers_[std::size_t(kind - 1)]; }
    [[nodiscard]] engine::Sprite* backdrop() const { return backdrop_; }
    [[nodiscard]] engine::Sprite* nextButton() const { return next_; }
    [[nodiscard]] engine::Sprite* previousButton() const { return previous_; }
    [[nodiscard]] engine::Sprite* bar(int k) const { return bars_[std::size_t(k - 1)]; }
    [[nodiscard]] engine::Sprite* drum(int k) const { return drums_[std::size_t(k - 1)]; }
    [[nodiscard]] engine::Sprite* trumpetKey(int k) const { return trumpetKeys_[std::size_t(k - 1)]; }
    /// Piano key 1..8 (white, C at the top) or 9..13 (black).
    [[nodiscard]] engine::Sprite* pianoKey(int k) const { return pianoKeys_[std::size_t(k - 1)]; }
    [[nodiscard]] engine::Sprite* pianoButton(int k) const { return pianoButtons_[std::size_t(k - 1)]; }
    /// Guitar element 1..16: chord buttons 1..8, then strings 1..8.
    [[nodiscard]] engine::Sprite* guitarElement(int k) const { return guitar_[std::size_t(k - 1)]; }
    [[nodiscard]] bool busy() const;
    /// The sound files of an instrument (what its layer preloads when it shows).
    static std::vector<std::string> soundsOf(int kind);

protected:
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

private:
    void buildXylophone();
    void buildDrums();
    void buildTrumpet();
    void buildPiano();
    void darkenEndedSong();
    void buildGuitar();
    engine::Layer* addInstrumentLayer(int kind);

    void show(int kind);
    void hide(int kind);
    void began(engine::Vec2 p);
    void slideTo(engine::Vec2 p);
    void goNext();
    void goPrevious();
    void clearMarks();

    void strikeBar(int k, bool fromSlide);
    void pressPianoButton(int k);
    void soundPianoKey(int k, bool withSparkle);
    void strikeGuitar(int k);
    void pressTrumpetKey(int k);
    void resetPianoButtons();
    void setPianoButton(int k, bool on);
    void resetPianoKeys(int except);
    void releaseNote(bool trumpet);
    void addBurst(engine::Node* parent, const std::string& file, engine::Vec2 at, int z, int total = 0);
    /// Plays element `slot`'s sound, first fading out its own previous ring.
    void play(int slot, const std::string& file);
    [[nodiscard]] engine::Vec2 inLayer(engine::Vec2 world) const;

    engine::Sprite* backdrop_ = nullptr;
    engine::Sprite* next_ = nullptr;
    engine::Sprite* previous_ = nullptr;
    std::array<engine::Layer*, 5> layers_{};
    std::array<engine::Sprite*, 8> bars_{};
    std::array<engine::Sprite*, 8> drums_{};
    std::array<engine::Sprite*, 8> trumpetKeys_{};
    std::array<engine::Sprite*, 13> pianoKeys_{};
    std::array<engine::Sprite*, 6> pianoButtons_{};
    std::array<engine::Sprite*, 16> guitar_{};
    /// The last effect of each element of the shown instrument (0: none).
    std::array<std::uint32_t, 16> voices_{};
    int instrument_ = kXylophone;
    int currentSong_ = 0;
};
