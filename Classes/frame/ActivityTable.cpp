/*
 * Turns a menu entry number into the activity behind it. One switch holds the pairing as function
 * pointers, so the same lookup serves createActivityScene(), which calls the pointer it gets, and
 * activityExists(), which only tests it against null. The only shared state written here is
 * Math_sign, which tells the four arithmetic entries apart. prefetchActivityArt() stands outside
 * the table and is meant to run shortly before the scene is created.
 */
#include "frame/ActivityTable.h"

#include "frame/Globals.h"

// Each activity's header goes here as it is built.
#include "building/CastleMakingView.h"
#include "games/ConnectDots.h"
#include "games/PrincessRun.h"
#include "games/Surprise.h"
#include "learning/ABCDSequence.h"
#include "learning/Abc_View.h"
#include "learning/CountObject.h"
#include "learning/DisplatyTable.h"
#include "learning/MachingAbcd.h"
#include "learning/Math_View.h"
#include "learning/NumberToWord.h"
#include "learning/Number_View.h"
#include "music/Instrument.h"
#include "music/Rhyme.h"
#include "pretend/BabyPhone.h"
#include "pretend/DressUp.h"
#include "painting/CakeView.h"
#include "painting/Color_book.h"
#include "painting/Scracht_view.h"
#include "puzzles/BoxPuzzle.h"
#include "puzzles/Find_gift.h"
#include "puzzles/Memory_View.h"
#include "pretend/Message_View.h"
#include "puzzles/Puzzle.h"
#include "pretend/Unicon.h"

namespace {

using SceneFactory = engine::RefPtr<engine::Scene> (*)();

// The one dispatch table, used both to open an entry and to ask whether it exists.
// Add one `case` per activity as it is built, e.g.
//     case 23: case 24: case 25: case 26: return &Math_View::createScene;
SceneFactory factoryFor(int number) {
    // The order of the cases does not matter, but a number may appear only once, as the compiler
    // rejects a duplicate. Numbers outside 1 to 28, such as 0 or 29, reach the default.
    switch (number) {
        case 1: return &BabyPhone::createScene;
        case 2: return &DressUp::createScene;
        case 3: return &Unicon::createScene;
        case 4: return &Color_book::createScene;
        case 5: return &Surprise::createScene;
        case 6: return &Rhyme::createScene;
        case 7: return &Memory_View::createScene;
        case 8: return &Message_View::createScene;
        case 9: return &Puzzle::createScene;
        case 10: return &Scracht_view::createScene;
        case 12: return &Instrument::createScene;
        case 13: return &CastleMakingView::createScene;
        case 11: return &Find_gift::createScene;
        case 14: return &CakeView::createScene;
        case 15: return &PrincessRun::createScene;
        case 16: return &BoxPuzzle::createScene;
        case 17: return &Abc_View::createScene;
        case 18: return &Number_View::createScene;
        case 19: return &CountObject::createScene;
        case 20: return &ConnectDots::createScene;
        case 21: return &MachingAbcd::createScene;
        case 22: return &DisplatyTable::createScene;
        case 23: case 24: case 25: case 26: return &Math_View::createScene;
        case 27: return &NumberToWord::createScene;
        case 28: return &ABCDSequence::createScene;
        default: return nullptr;
    }
}

}  // namespace

engine::RefPtr<engine::Scene> createActivityScene(int number) {
    // entries 23 to 26 all open the arithmetic quiz, each with its own operation
    if (number >= 23 && number <= 26) Math_sign = number - 22;
    // The sign is stored before the factory runs, so it is in place while the quiz builds: entry
    // 25 gives 25 - 22 = 3. Other entries leave Math_sign as it was.
    SceneFactory factory = factoryFor(number);
    return factory ? factory() : nullptr;
}

bool activityExists(int number) { return factoryFor(number) != nullptr; }

void prefetchActivityArt(int number) {
    // Only entry 4 names its pictures; for other numbers this does nothing.
    if (number == 4) engine::TextureCache::instance().preloadInBackground(Color_book::firstFrameArt());
}
