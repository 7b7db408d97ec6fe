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

struct Activity {
    SceneFactory factory = nullptr;
    // the activity's class: also the name of the group of files it needs beyond the menu's
    const char* name = "";
};

// The one dispatch table, used to open an entry, to ask whether it exists and to name its files.
// Add one `case` per activity as it is built, e.g.
//     case 23: case 24: case 25: case 26: return {&Math_View::createScene, "Math_View"};
Activity activityFor(int number) {
    switch (number) {
        case 1: return {&BabyPhone::createScene, "BabyPhone"};
        case 2: return {&DressUp::createScene, "DressUp"};
        case 3: return {&Unicon::createScene, "Unicon"};
        case 4: return {&Color_book::createScene, "Color_book"};
        case 5: return {&Surprise::createScene, "Surprise"};
        case 6: return {&Rhyme::createScene, "Rhyme"};
        case 7: return {&Memory_View::createScene, "Memory_View"};
        case 8: return {&Message_View::createScene, "Message_View"};
        case 9: return {&Puzzle::createScene, "Puzzle"};
        case 10: return {&Scracht_view::createScene, "Scracht_view"};
        case 11: return {&Find_gift::createScene, "Find_gift"};
        case 12: return {&Instrument::createScene, "Instrument"};
        case 13: return {&CastleMakingView::createScene, "CastleMakingView"};
        case 14: return {&CakeView::createScene, "CakeView"};
        case 15: return {&PrincessRun::createScene, "PrincessRun"};
        case 16: return {&BoxPuzzle::createScene, "BoxPuzzle"};
        case 17: return {&Abc_View::createScene, "Abc_View"};
        case 18: return {&Number_View::createScene, "Number_View"};
        case 19: return {&CountObject::createScene, "CountObject"};
        case 20: return {&ConnectDots::createScene, "ConnectDots"};
        case 21: return {&MachingAbcd::createScene, "MachingAbcd"};
        case 22: return {&DisplatyTable::createScene, "DisplatyTable"};
        case 23: case 24: case 25: case 26: return {&Math_View::createScene, "Math_View"};
        case 27: return {&NumberToWord::createScene, "NumberToWord"};
        case 28: return {&ABCDSequence::createScene, "ABCDSequence"};
        default: return {};
    }
}

}  // namespace

engine::RefPtr<engine::Scene> createActivityScene(int number) {
    // entries 23 to 26 all open the arithmetic quiz, each with its own operation
    if (number >= 23 && number <= 26) Math_sign = number - 22;
    SceneFactory factory = activityFor(number).factory;
    return factory ? factory() : nullptr;
}

bool activityExists(int number) { return activityFor(number).factory != nullptr; }

std::string activityAssetGroup(int number) { return activityFor(number).name; }

void prefetchActivityArt(int number) {
    // Only entry 4 names its pictures; for other numbers this does nothing.
    if (number == 4) engine::TextureCache::instance().preloadInBackground(Color_book::firstFrameArt());
}
