/*
 * Runs five toy instruments, each on its own layer, with one layer scaled up at a time and two
 * buttons to step between them. init() builds all the layers, then show() and hide() grow and
 * shrink them. A touch is converted to the current layer's space, began() sounds what lies under
 * it, slideTo() follows the finger, and clearMarks() resets everything when it lifts. Opacity
 * marks which element the finger has already sounded, running actions make an element or the whole
 * screen wait, and voices_ holds the last sound of each element. The piano's buttons also change
 * the background music.
 */
#include "music/Instrument.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "common/CommonBackdrop.h"
#include "common/PlacedSprite.h"
#include "frame/Globals.h"

using namespace engine;

namespace {

constexpr Vec2 kNextAt{699, 509};
constexpr Vec2 kPreviousAt{67, 510.5f};
constexpr Vec2 kXylophoneAt{385, 517.5f};
constexpr Vec2 kBarsAt[8] = {{385.5f, 247}, {385, 323}, {386, 401.5f}, {385, 479.5f},
                             {385.5f, 555.5f}, {382.5f, 633}, {385, 711}, {383, 788.5f}};
constexpr Vec2 kDrumsAt[8] = {{322, 772}, {492, 421}, {500.5f, 557.5f}, {474.5f, 718.5f},
                              {273.5f, 265.5f}, {328.5f, 424}, {346.5f, 605}, {431, 285}};
constexpr Vec2 kTrumpetKeysAt[8] = {{436, 618}, {434.5f, 572}, {436.5f, 529.5f}, {435, 482.5f},
                                    {436, 437}, {433.5f, 393}, {436, 348.5f}, {435, 302.5f}};
constexpr Vec2 kTrumpetAt{373.5f, 519.5f};
constexpr Vec2 kKeybedAt{321, 514.5f};
constexpr float kWhiteKeyX = 328, kFirstWhiteKeyY = 774.5f;
constexpr Vec2 kBlackKeysAt[5] = {{363.5f, 735.5f}, {364, 663.5f}, {364, 514.5f}, {363.5f, 443}, {363, 369}};
constexpr Vec2 kPanelAt{497, 515};
// The song buttons are 80 across (a child's fingertip), in the two columns of their zigzag: the
// left one as near the keys as it can stand (x 466.5 instead of about 445), the right one
// beside it (548 instead of about 464); their heights are as they were.
constexpr Vec2 kPianoButtonsAt[6] = {{548, 544}, {466.5f, 503}, {548, 455.5f}, {466.5f, 415}, {548, 366.5f}, {466.5f, 592}};
// how often a lit song button looks whether its tune has come to its end
constexpr float kSongEndCheckSec = 0.25f;
constexpr Vec2 kGuitarAt{387, 516};
constexpr Vec2 kGuitarButtonsAt[8] = {{385, 467.5f}, {382, 507}, {385, 548.5f}, {385, 588},
                                      {385, 627}, {384.5f, 665.5f}, {384.5f, 703}, {385, 740}};
constexpr Vec2 kStringsAt[8] = {{324, 320}, {341.5f, 319.5f}, {360, 321.5f}, {377, 321.5f},
                                {393, 319.5f}, {411, 320.5f}, {428, 322}, {445, 321.5f}};
constexpr int kSpeakerButton = 6;
constexpr int kBarBurstZ = 100;
constexpr int kDrumBurstZ = 10;
constexpr int kPianoNoteZ = 100;
constexpr int kTrumpetNoteZ = 3;
/// A slide is followed in steps no longer than this, so a fast finger sounds every bar (78
/// apart) and string (17 apart) it crosses, in order.
constexpr float kSlideStep = 6;

// numbered("Level_key", 3, ".mp3") gives "Level_key3.mp3".
std::string numbered(const char* stem, int k, const char* tail) { return stem + std::to_string(k) + tail; }

// Both ends are possible: the largest 32-bit draw gives exactly 1.
float uniform01() { return float(double(engine::random::next()) / 4294967295.0); }

// The box is in the coordinates of the sprite's parent, so p must be too: layer space for
// instrument parts, this layer's space for the two page buttons.
bool hit(const Sprite* s, Vec2 p) { return s && s->getBoundingBox().containsPoint(p); }
bool idle(const Sprite* s) { return s->getNumberOfRunningActions() == 0; }

// Ends at scale 1, so it suits sprites that rest at that size.
RefPtr<FiniteTimeAction> pulse(float toScale, float down, float up) {
    return Sequence::create({ScaleTo::create(down, toScale), ScaleTo::create(up, 1.0f)});
}
RefPtr<FiniteTimeAction> squash() {
    return Sequence::create({ScaleTo::create(0.1f, 1.0f, 0.85f), ScaleTo::create(0.1f, 1.0f, 1.0f)});
}

}  // namespace

RefPtr<Scene> Instrument::createScene() { return makeScreenScene<Instrument>(); }

// Gives 8 files for the xylophone, drums and trumpet, 13 for the piano and 16 for the guitar; an
// unknown kind gives an empty list.
std::vector<std::string> Instrument::soundsOf(int kind) {
    std::vector<std::string> out;
    for (int k = 1; k <= 8; ++k) {
        switch (kind) {
            case kXylophone: out.push_back(numbered("Level_key", k, ".mp3")); break;
            case kDrums: out.push_back(numbered("Drum_key", k, ".mp3")); break;
            case kTrumpet: out.push_back(numbered("Trumpet_", k, ".mp3")); break;
            case kPiano: out.push_back(numbered("Piano_white", k, ".mp3")); break;
            case kGuitar:
                out.push_back(numbered("Guitar_", k, ".mp3"));
                out.push_back(numbered("Guitar_Tar", k, ".mp3"));
                break;
            default: break;
        }
    }
    if (kind == kPiano) {
        for (int k = 1; k <= 5; ++k) out.push_back(numbered("Piano_black", k, ".mp3"));
    }
    return out;
}

bool Instrument::init() {
    if (!initActivity()) return false;
    backdrop_ = addCommonBackdrop(this);
    addPhoneBoard(this, "pinkscreen.png", 0);
    buildXylophone();
    buildDrums();
    buildTrumpet();
    buildPiano();
    buildGuitar();
    next_ = addSpriteAt(this, "nextbtn.png", kNextAt);
    previous_ = addSpriteAt(this, "prevbtn.png", kPreviousAt);

    show(kXylophone);
    previous_->setOpacity(kDimOpacity);
    // The delay changes nothing on screen. It is there to be a running action on the backdrop,
    // which busy() reads as the lock.
    backdrop_->runAction(DelayTime::create(kLockSec));
    // Has to come before the cancel handler is set, since that handler is stored on
    // touchListener_.
    registerListeners();
    // a host dialog or a lost window mid-press lifts the finger: no key stays lit, no button acts
    touchListener_->onTouchCancelled = [this](Touch* t, Event*) {
        recordTouch(t);
        clearMarks();
    };
    return true;
}

void Instrument::onExit() {
    // the speaker switch may have left the music at 0 or 0.2: whatever way the child leaves
    // (next, the back key, the overlay's menu), the menu gets its own level back
    if (!isMusicOnOff) audio().setBackgroundMusicVolume(kMusicVolumeOn);
    ActivityLayer::onExit();
}

Layer* Instrument::addInstrumentLayer(int kind) {
    auto l = Layer::create();
    // Every instrument starts invisible at scale 0 and waits for show(). Kinds count from 1, so
    // kind k is kept at index k - 1.
    l->setScale(0);
    addChild(l.get(), 0);
    layers_[std::size_t(kind - 1)] = l.get();
    return l.get();
}

void Instrument::buildXylophone() {
    Layer* l = addInstrumentLayer(kXylophone);
    addSpriteAt(l, "xylophone.png", kXylophoneAt);
    for (int k = 1; k <= 8; ++k) bars_[std::size_t(k - 1)] = addSpriteAt(l, numbered("xylophonebtn", k, ".png"), kBarsAt[k - 1]);
}

void Instrument::buildDrums() {
    Layer* l = addInstrumentLayer(kDrums);
    for (int k = 1; k <= 8; ++k) {
        // the eighth drum is a second tom
        drums_[std::size_t(k - 1)] = addSpriteAt(l, numbered("Inst_Drom", k == 8 ? 4 : k, ".png"), kDrumsAt[k - 1], 5);
    }
}

void Instrument::buildTrumpet() {
    Layer* l = addInstrumentLayer(kTrumpet);
    for (int k = 1; k <= 8; ++k) {
        // The keys at z 4 lie behind the trumpet's body at 5, and the flying notes at 3 lie behind
        // both.
        trumpetKeys_[std::size_t(k - 1)] = addSpriteAt(l, numbered("trumpetbtn", k, ".png"), kTrumpetKeysAt[k - 1], 4);
    }
    addSpriteAt(l, "trumpet.png", kTrumpetAt, 5);
}

void Instrument::buildPiano() {
    Layer* l = addInstrumentLayer(kPiano);
    addSpriteAt(l, "piano2.png", kKeybedAt);
    // If a key is 66 high, the next one stands 65 lower: 774.5, then 709.5.
    float y = kFirstWhiteKeyY;
    for (int k = 1; k <= 8; ++k) {
        Sprite* key = addSpriteAt(l, numbered("pianokey", k, "off.png"), {kWhiteKeyX, y});
        pianoKeys_[std::size_t(k - 1)] = key;
        // keys stack downwards, overlapping by one unit
        y = y - key->getContentSize().height + 1;
    }
    // Keys 9 to 13 are the black ones. They share one picture and are added after the white keys,
    // so they are drawn over them.
    for (int k = 9; k <= 13; ++k) pianoKeys_[std::size_t(k - 1)] = addSpriteAt(l, "pianokey9off.png", kBlackKeysAt[k - 9]);
    addSpriteAt(l, "piano1.png", kPanelAt);
    for (int k = 1; k <= 6; ++k) {
        Sprite* b = addSpriteAt(l, numbered("pianobtn", k, "off.png"), kPianoButtonsAt[k - 1]);
        // The tag holds the button's on or off state; pressPianoButton() reads it back.
        b->setTag(kOff);
        pianoButtons_[std::size_t(k - 1)] = b;
    }
    setPianoButton(kSpeakerButton, true);
}

void Instrument::buildGuitar() {
    Layer* l = addInstrumentLayer(kGuitar);
    addSpriteAt(l, "gitar.png", kGuitarAt);
    for (int k = 1; k <= 8; ++k) guitar_[std::size_t(k - 1)] = addSpriteAt(l, numbered("guitarbutton", k, ".png"), kGuitarButtonsAt[k - 1]);
    // Strings follow the eight buttons, so string 1 is element 9, at index 8.
    for (int k = 1; k <= 8; ++k) guitar_[std::size_t(k + 7)] = addSpriteAt(l, numbered("guitarwire", k, ".png"), kStringsAt[k - 1]);
}

void Instrument::show(int kind) {
    Layer* l = layer(kind);
    // Stops a shrink from hide() that may still be running, which would otherwise compete with the
    // growth below.
    l->stopAllActions();
    l->runAction(Spawn::create({ScaleTo::create(0.3f, 1.0f), JumpBy::create(0.3f, {0, 0}, 30, 2)}));
    // this instrument's notes, one a step while the layer grows (up to 16 steps, within the
    // 0.3 s lock): its first tap never waits for a decode, and no step decodes more than one
    auto files = std::make_shared<std::vector<std::string>>(soundsOf(kind));
    // The repeat count excludes the first run, so 8 files need 7 repeats. The count would wrap
    // round for an empty list, but each of the five instruments has at least eight files.
    schedule(
        [files](float) {
            if (files->empty()) return;
            audio().preloadEffect(files->back());
            files->pop_back();
        },
        0, unsigned(files->size() - 1), 0, "preload");
    // Slots are reused by the next instrument, so old voice numbers are dropped; otherwise its
    // first strike would try to fade out a sound of the last one.
    voices_.fill(0);
}

void Instrument::hide(int kind) {
    Layer* l = layer(kind);
    l->stopAllActions();
    // The layer stays attached at scale 0, so its parts and their states are still there when it
    // is shown again.
    l->runAction(EaseIn(ScaleTo::create(0.3f, 0.0f), 0.2f));
}

bool Instrument::busy() const { return backdrop_ && backdrop_->getNumberOfRunningActions() > 0; }

Vec2 Instrument::inLayer(Vec2 world) const { return layer(instrument_)->convertToNodeSpace(world); }

void Instrument::play(int slot, const std::string& file) {
    // A reference, so the new voice number below is stored back into the slot. Zero means that
    // nothing was played in it yet.
    std::uint32_t& voice = voices_[std::size_t(slot)];
    // one voice per element: a re-strike cuts its own ring short, softly
    if (voice != 0) audio().stopEffectWithFade(voice, kRestrikeFadeMs);
    voice = audio().playEffect(file);
}

void Instrument::addBurst(Node* parent, const std::string& file, Vec2 at, int z, int total) {
    // bursts live on this layer and on the instruments' own layers
    int live = 0;
    auto count = [&live](const Node* n) {
        for (const auto& c : n->getChildren()) live += dynamic_cast<const ParticleSystem*>(c.get()) != nullptr;
    };
    // Direct children of this layer and of the five instrument layers are counted, so the limit
    // holds for all bursts together. At the limit the burst is skipped, but the caller still plays
    // its sound.
    count(this);
    for (const Layer* l : layers_) count(l);
    if (live >= kMaxBursts) return;
    auto p = ParticleSystem::create(file);
    // A total of 0 keeps the particle count given by the effect's file.
    if (total > 0) p->setTotalParticles(total);
    p->setPosition(at);
    // a finished burst leaves, so a long slide does not pile nodes up
    p->setAutoRemoveOnFinish(true);
    parent->addChild(p.get(), z);
}

bool Instrument::onTouchBegan(Touch* touch, Event*) {
    // the lock refuses the whole touch, its end included
    if (busy()) return false;
    recordTouch(touch);
    began(inLayer(touch->getLocation()));
    return true;
}

void Instrument::began(Vec2 p) {
    switch (instrument_) {
        case kXylophone:
            // No break here: a point inside the boxes of two bars strikes both.
            for (int k = 1; k <= 8; ++k) {
                if (hit(bar(k), p)) strikeBar(k, false);
            }
            break;
        case kDrums:
            for (int k = 1; k <= 8; ++k) {
                Sprite* d = drum(k);
                // A drum still in its 0.08 s pulse is passed over, and the search goes on to the
                // next drum under the finger.
                if (!hit(d, p) || !idle(d)) continue;
                d->runAction(pulse(0.8f, 0.05f, 0.03f));
                play(k - 1, numbered("Drum_key", k, ".mp3"));
                addBurst(layer(kDrums), "complet.plist", d->getPosition(), kDrumBurstZ);
                break;
            }
            break;
        case kTrumpet:
            for (int k = 1; k <= 8; ++k) {
                if (hit(trumpetKey(k), p) && idle(trumpetKey(k))) pressTrumpetKey(k);
            }
            break;
        case kPiano:
            // The break leaves this loop alone; the keys are tested afterwards in any case.
            for (int k = 1; k <= 6; ++k) {
                if (hit(pianoButton(k), p) && idle(pianoButton(k))) {
                    pressPianoButton(k);
                    break;
                }
            }
            // black keys lie over the white ones: they answer first
            for (int k = 13; k >= 1; --k) {
                if (hit(pianoKey(k), p)) {
                    soundPianoKey(k, true);
                    break;
                }
            }
            break;
        case kGuitar:
            for (int k = 1; k <= 16; ++k) {
                if (hit(guitarElement(k), p) && idle(guitarElement(k))) {
                    strikeGuitar(k);
                    // The mark is set here and not in strikeGuitar(), because a slide marks
                    // strings with a different value.
                    guitarElement(k)->setOpacity(kGuitarMark);
                    break;
                }
            }
            break;
        default: break;
    }
}

void Instrument::strikeBar(int k, bool /*fromSlide*/) {
    Sprite* b = bar(k);
    // The burst is a child of the whole screen, not of the xylophone's layer, so the bar's
    // position is converted to world space first.
    addBurst(this, "complet.plist", layer(kXylophone)->convertToWorldSpace(b->getPosition()), kBarBurstZ,
             kBarTwinkleParticles);
    play(k - 1, numbered("Level_key", k, ".mp3"));
    // While the mark stands, slideTo() does not strike this bar again; moving to another bar or
    // lifting the finger removes it.
    b->setOpacity(kBarMark);
}

void Instrument::pressTrumpetKey(int k) {
    Sprite* key = trumpetKey(k);
    releaseNote(true);
    key->runAction(squash());
    play(k - 1, numbered("Trumpet_", k, ".mp3"));
    key->setOpacity(kTrumpetMark);
}

void Instrument::strikeGuitar(int k) {
    Sprite* e = guitarElement(k);
    addBurst(layer(kGuitar), "Piano_Tap.plist", e->getPosition(), 0);
    if (k <= 8) {
        e->runAction(squash());
        play(k - 1, numbered("Guitar_", k, ".mp3"));
    } else {
        // The shimmer ends at 255, which also wipes the mark the caller sets, so the string can be
        // struck again after 0.2 s.
        e->runAction(Sequence::create({FadeTo::create(0.1f, 110), FadeTo::create(0.1f, 255)}));
        // Element 12 plays "Guitar_Tar4.mp3" but keeps its own voice slot, 11.
        play(k - 1, numbered("Guitar_Tar", k - 8, ".mp3"));
    }
}

void Instrument::soundPianoKey(int k, bool withSparkle) {
    Sprite* key = pianoKey(k);
    releaseNote(false);
    // Taps sparkle, slides do not.
    if (withSparkle) addBurst(layer(kPiano), "Piano_Tap.plist", key->getPosition(), 0);
    // Key 10 is the second black key and plays "Piano_black2.mp3".
    play(k - 1, k <= 8 ? numbered("Piano_white", k, ".mp3") : numbered("Piano_black", k - 8, ".mp3"));
    key->setTexture(k <= 8 ? numbered("pianokey", k, "on.png") : std::string("pianokey9on.png"));
    key->setOpacity(kPianoMark);
}

// Keeps tag and picture in step and touches nothing else: the music and currentSong_ are left to
// the caller.
void Instrument::setPianoButton(int k, bool on) {
    Sprite* b = pianoButton(k);
    b->setTag(on ? kOn : kOff);
    b->setTexture(numbered("pianobtn", k, on ? "on.png" : "off.png"));
}

void Instrument::pressPianoButton(int k) {
    Sprite* b = pianoButton(k);
    b->runAction(pulse(0.8f, 0.2f, 0.2f));
    // Read before anything changes, because a song that is turned off needs the speaker's state to
    // choose the volume of the game music.
    const bool speakerOn = pianoButton(kSpeakerButton)->getTag() == kOn;
    if (b->getTag() == kOn) {
        setPianoButton(k, false);
        if (k == kSpeakerButton) {
            // The speaker switch sets the volume to 0 and does not stop the music, so a tune runs
            // on silently.
            if (!isMusicOnOff) audio().setBackgroundMusicVolume(0.0f);
            return;
        }
        // With no current song, the scheduled check ends itself at its next run and leaves the
        // buttons alone.
        currentSong_ = 0;
        audio().stopBackgroundMusic();
        IsBgChange = false;
        audio().playBackgroundMusic("music_game.mp3", true);
        // the game music comes back at its level, unless the speaker switch is off
        if (!isMusicOnOff) audio().setBackgroundMusicVolume(speakerOn ? kMusicVolumeOn : 0.0f);
        return;
    }
    if (k == kSpeakerButton) {
        setPianoButton(k, true);
        if (!isMusicOnOff) audio().setBackgroundMusicVolume(0.2f);
        return;
    }
    // only one song is lit; before the first there is none to turn off
    if (currentSong_ != 0) setPianoButton(currentSong_, false);
    currentSong_ = k;
    setPianoButton(k, true);
    // True once a tune has replaced the game music; the branch above clears it when the game music
    // is started again.
    IsBgChange = true;
    audio().playBackgroundMusic(numbered("KeyMusic", k, ".mp3"), false);
    // the tune plays once: its button goes dark again when it ends
    schedule([this](float) { darkenEndedSong(); }, kSongEndCheckSec, "songEnd");
}

// Runs every 0.25 s after a song starts, so a button can stay lit for up to that long after its
// tune ends. If the song was turned off in the meantime, only the check is removed.
void Instrument::darkenEndedSong() {
    if (currentSong_ == 0) {
        unschedule("songEnd");
        return;
    }
    if (audio().isBackgroundMusicPlaying()) return;
    setPianoButton(currentSong_, false);
    currentSong_ = 0;
    unschedule("songEnd");
}

// Resets the buttons alone, without touching the music, so it belongs where the game music is
// already back.
void Instrument::resetPianoButtons() {
    for (int k = 1; k <= 5; ++k) setPianoButton(k, false);
    setPianoButton(kSpeakerButton, true);
    currentSong_ = 0;
}

// Darkens all 13 keys but one. Keys count from 1, so passing 0 spares none.
void Instrument::resetPianoKeys(int except) {
    for (int k = 1; k <= 13; ++k) {
        if (k == except) continue;
        Sprite* key = pianoKey(k);
        key->setTexture(k <= 8 ? numbered("pianokey", k, "off.png") : std::string("pianokey9off.png"));
        key->setOpacity(255);
    }
}

void Instrument::releaseNote(bool trumpet) {
    Layer* l = layer(trumpet ? kTrumpet : kPiano);
    int live = 0;
    // Notes on both layers count towards the limit, so those left flying on a hidden instrument
    // still take up places.
    for (int kind : {kTrumpet, kPiano}) {
        for (const auto& c : layer(kind)->getChildren()) live += c->getTag() == kNoteTag;
    }
    if (live >= kMaxNotes) return;
    // Three shapes in eight colours, for example "2musicnote5.png".
    const int shape = 1 + int(engine::random::next() % 3);
    const int colour = 1 + int(engine::random::next() % 8);
    auto note = Sprite::create(std::to_string(shape) + "musicnote" + std::to_string(colour) + ".png");
    note->setAnchorPoint({0.5f, 0.1f});
    note->setScale(0.7f);
    const float u = uniform01(), u1 = uniform01(), u2 = uniform01();
    const Vec2 from = trumpet ? Vec2{359, 719 + 100 * u} : Vec2{514.5f, 273.5f};
    note->setPosition(from);
    l->addChild(note.get(), trumpet ? kTrumpetNoteZ : kPianoNoteZ, kNoteTag);
    const float angle = 1 + 359 * u1;
    // The time grows with the angle, so every note turns at 150 degrees a second. Large angles are
    // cut short, because the note is removed after 1.21 s.
    note->runAction(RotateTo::create(angle * 0.1f / 15, angle));
    note->runAction(Sequence::create({ScaleTo::create(0.9f, trumpet ? 0.25f : 0.15f), FadeTo::create(0.2f, 0)}));
    // Trumpet notes rise 135 units with a random sideways shift; piano notes fly to the right at
    // the height they started from.
    const Vec2 to = trumpet ? Vec2{369 + 190 * u2, from.y + 135} : Vec2{814.5f + 100 * u2, 273.5f};
    // Between -20 and 20 units, up or down.
    const float drift = 40 * (uniform01() - 0.5f);
    // The fade above ends at 1.1 s and the removal comes at 1.21 s, so the note is already
    // invisible when it goes and frees its place in the count.
    note->runAction(Sequence::create({JumpTo::create(1.0f, to, trumpet ? 140.0f : -30.0f, 1),
                                      Spawn::create({ScaleTo::create(0.21f, 0.08f), MoveBy::create(0.21f, {0, drift})}),
                                      RemoveSelf::create()}));
}

void Instrument::onTouchMoved(Touch* touch, Event*) {
    recordTouch(touch);
    // follow the finger's whole way since the last move, so a fast slide skips nothing
    const Vec2 from = inLayer(touch->getPreviousLocation());
    const Vec2 to = inLayer(touch->getLocation());
    const float length = from.distance(to);
    // A move of 20 units gives 4 steps of 5. A move of no length still gives one step, which
    // avoids a division by zero.
    const int steps = std::max(1, int(std::ceil(length / kSlideStep)));
    // Starts at 1 because the starting point was already handled by the touch's previous event.
    for (int i = 1; i <= steps; ++i) slideTo(from + (to - from) * (float(i) / float(steps)));
}

// Sounds an element when the finger enters it, not while it rests there. Striking one clears the
// marks of the others, so sliding back to them sounds them again.
void Instrument::slideTo(Vec2 p) {
    switch (instrument_) {
        case kXylophone:
            for (int k = 1; k <= 8; ++k) {
                if (!hit(bar(k), p) || bar(k)->getOpacity() <= kBarMark) continue;
                for (int j = 1; j <= 8; ++j) {
                    if (j != k) bar(j)->setOpacity(255);
                }
                strikeBar(k, true);
            }
            break;
        case kTrumpet:
            for (int k = 1; k <= 8; ++k) {
                Sprite* key = trumpetKey(k);
                // The mark set by pressTrumpetKey() must not be above 225, or a resting finger
                // would repeat the key as soon as its squash ends.
                if (!hit(key, p) || key->getOpacity() <= 225 || !idle(key)) continue;
                for (int j = 1; j <= 8; ++j) {
                    if (j != k) trumpetKey(j)->setOpacity(255);
                }
                pressTrumpetKey(k);
                break;
            }
            break;
        case kPiano:
            for (int k = 13; k >= 1; --k) {
                if (!hit(pianoKey(k), p)) continue;
                // Leaving the loop here matters: on a marked black key the search must not go on
                // to the white key beneath it.
                if (pianoKey(k)->getOpacity() == kPianoMark) break;
                resetPianoKeys(k);
                soundPianoKey(k, false);
                break;
            }
            break;
        case kGuitar:
            for (int k = 1; k <= 16; ++k) {
                Sprite* e = guitarElement(k);
                if (!hit(e, p) || e->getOpacity() != 255 || !idle(e)) continue;
                for (int j = 1; j <= 16; ++j) {
                    if (j != k) guitarElement(j)->setOpacity(255);
                }
                // Strikes before marking, since a marked element would look the same as one that
                // has just been struck.
                strikeGuitar(k);
                // a string sounds again once its shimmer is over: strumming back and forth works
                e->setOpacity(k <= 8 ? kGuitarMark : kStruckStringMark);
                break;
            }
            break;
        default: break;  // the drums answer taps only
    }
}

void Instrument::onTouchEnded(Touch* touch, Event*) {
    const Vec2 p = recordTouch(touch);
    // Read before the page buttons are tried, because goNext() and goPrevious() start the lock
    // themselves.
    const bool idleNow = !busy();
    // Full opacity means enabled: a dimmed button at either end of the row of instruments does
    // nothing.
    if (idleNow && hit(next_, p) && next_->getOpacity() == 255) {
        goNext();
    } else if (idleNow && hit(previous_, p) && previous_->getOpacity() == 255) {
        goPrevious();
    }
    clearMarks();
}

void Instrument::goNext() {
    // Silences the old instrument before the tap sound starts; the other way round, the tap would
    // be cut off too.
    audio().stopAllEffects();
    audio().playEffect("Tap_Sound.mp3");
    next_->runAction(pulse(0.8f, 0.15f, 0.15f));
    backdrop_->runAction(DelayTime::create(kLockSec));
    previous_->setOpacity(255);
    // Must come before instrument_ changes, as it shrinks the layer being left.
    hide(instrument_);
    // The guitar comes next and is the last one, so "next" goes dim. The piano's changes to volume
    // and tune are undone on the way.
    if (instrument_ == kPiano) {
        next_->setOpacity(kDimOpacity);
        if (!isMusicOnOff) audio().setBackgroundMusicVolume(kMusicVolumeOn);
        restoreGameMusic();
    }
    instrument_ = std::min(int(kGuitar), instrument_ + 1);
    show(instrument_);
}

void Instrument::goPrevious() {
    audio().stopAllEffects();
    next_->setOpacity(255);
    audio().playEffect("Tap_Sound.mp3");
    previous_->runAction(pulse(0.8f, 0.15f, 0.15f));
    backdrop_->runAction(DelayTime::create(kLockSec));
    hide(instrument_);
    // Going back from the drums leads to the xylophone, the first instrument.
    if (instrument_ == kDrums) previous_->setOpacity(kDimOpacity);
    instrument_ = std::max(int(kXylophone), instrument_ - 1);
    // Reached from the guitar, after goNext() has restored the game music, so the buttons must
    // show that state. Coming from the trumpet through goNext() leaves them as they were.
    if (instrument_ == kPiano) resetPianoButtons();
    show(instrument_);
}

// Drums carry no marks and need no case here. For the piano, the pressed pictures are changed back
// as well as the opacity.
void Instrument::clearMarks() {
    switch (instrument_) {
        case kXylophone:
            for (Sprite* b : bars_) b->setOpacity(255);
            break;
        case kTrumpet:
            for (Sprite* k : trumpetKeys_) k->setOpacity(255);
            break;
        case kPiano: resetPianoKeys(0); break;
        case kGuitar:
            for (Sprite* e : guitar_) e->setOpacity(255);
            break;
        default: break;
    }
}
