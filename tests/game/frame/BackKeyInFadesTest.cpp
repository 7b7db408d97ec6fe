// The back key pressed while the game fades from one screen to the next is never lost: the screen
// being entered acts on it as soon as it runs, at the fade's first step, halfway or at its last.
#include <functional>

#include "BoardTestSupport.h"
#include "building/CastleMakingView.h"
#include "learning/ABCDSequence.h"
#include "learning/CountObject.h"
#include "learning/MachingAbcd.h"
#include "learning/Math_View.h"
#include "learning/NumberToWord.h"
#include "painting/CakeView.h"
#include "pretend/DressUp.h"
#include "puzzles/BoxPuzzle.h"
#include "puzzles/Puzzle.h"

using namespace engine;

namespace {

// where the back key leads from the screen that hears it
enum class Leads { ToTheMenu, Home, ToTheExitDialog };

struct Fade {
    const char* name;
    std::function<void()> begin;  // opens a screen and starts (or schedules) its fade
    float durationSec;
    const char* kind;             // the transition's type
    Leads back;
};

}  // namespace

class BackKeyInFadesTest : public BoardTest {
protected:
    template <class T>
    T* activity(int entry) {
        T* s = openActivity<T>(entry);
        EXPECT_NE(s, nullptr);
        return s;
    }
};

TEST_F(BackKeyInFadesTest, ABackKeyDuringAnyFadeIsActedOnByTheScreenComingIn) {
    const Fade fades[] = {
        {"the main screen into the menu", [this] {
             runScene(Mainscreen::createScene().get());
             screen<Mainscreen>()->redirect();
         }, 0.2f, "TransitionFadeTR", Leads::Home},
        {"the menu home", [this] {
             isRunAction = true;
             runScene(Levelscreen::createScene().get());
             screen<Levelscreen>()->back();
         }, 0.5f, "TransitionFade", Leads::ToTheExitDialog},
        {"the transit screen into the menu", [this] { runScene(Loading_Screen::createScene().get()); },
         0.5f, "TransitionFade", Leads::Home},
        {"the quiz's next question", [this] { activity<Math_View>(23)->GoNext(); }, 1.0f, "TransitionFadeTR",
         Leads::ToTheMenu},
        {"counting's next question", [this] { activity<CountObject>(19)->GoNext(); }, 1.0f, "TransitionFadeTR",
         Leads::ToTheMenu},
        {"letter match's next set", [this] { activity<MachingAbcd>(21)->GoNext(); }, 1.0f, "TransitionFadeTR",
         Leads::ToTheMenu},
        {"number words' next set", [this] { activity<NumberToWord>(27)->GoNext(); }, 1.0f, "TransitionFadeTR",
         Leads::ToTheMenu},
        {"missing letter's next set", [this] { activity<ABCDSequence>(28)->GoNext(); }, 1.0f, "TransitionFadeTR",
         Leads::ToTheMenu},
        {"the dress-up's restart", [this] {
             auto* dress = activity<DressUp>(2);
             for (int step = 0; step < 3; ++step) {
                 tap(dress->container()->convertToWorldSpace({DressUp::kThumbX[0], DressUp::kThumbY}));
                 advance(1.1);
             }
             tap(worldCentre(dress->restartButton()));
         }, 0.3f, "TransitionFade", Leads::ToTheMenu},
        {"the cake's next cake", [this] { activity<CakeView>(14)->GoNext(); }, 1.0f, "TransitionFadeTR",
         Leads::ToTheMenu},
        {"the castle's next castle", [this] { activity<CastleMakingView>(13)->GoNext(); }, 1.0f,
         "TransitionFadeTR", Leads::ToTheMenu},
        {"the castle crumbling", [this] { activity<CastleMakingView>(13)->DeletePress(); }, 0.2f, "TransitionFade",
         Leads::ToTheMenu},
        {"the jigsaw's next page", [this] { tap(worldCentre(activity<Puzzle>(9)->buttons().next())); }, 0.5f,
         "TransitionFadeTR", Leads::ToTheMenu},
        {"the sliding tiles' next picture", [this] { activity<BoxPuzzle>(16)->GoNext(); }, 1.0f,
         "TransitionFadeTR", Leads::ToTheMenu},
    };
    auto& director = Director::instance();
    for (const Fade& f : fades) {
        // the step that starts a fade is its first; `steps` more follow, the last one ends it
        const int steps = int(std::lround(f.durationSec * 60)) - 1;
        for (const int pressAt : {0, steps / 2, steps - 1}) {
            SCOPED_TRACE(std::string(f.name) + ", pressed " + std::to_string(pressAt) + " steps into the fade");
            director.reset();
            resetGlobals();
            recordedHost().clear();
            f.begin();
            for (int i = 0; i < 300 && !director.isInTransition(); ++i) stepFrames(1);
            ASSERT_TRUE(director.isInTransition()) << "the fade began";
            ASSERT_STREQ(runningScene()->typeName(), f.kind);
            EXPECT_FLOAT_EQ(static_cast<Transition*>(runningScene())->duration(), f.durationSec);
            stepFrames(pressAt);
            ASSERT_TRUE(director.isInTransition());
            audio().clear();
            director.handleKeyReleased(KeyCode::Back);
            int left = 0;
            while (director.isInTransition() && left < steps) {
                stepFrames(1);
                ++left;
            }
            EXPECT_EQ(left, steps - pressAt) << "the fade runs its whole time";
            // the step after the fade, the screen that came in has acted on the press
            stepFrames(1);
            EXPECT_TRUE(effectPlayed("Tap_Sound.mp3"));
            switch (f.back) {
                case Leads::ToTheMenu: EXPECT_NE(screen<Loading_Screen>(), nullptr); break;
                case Leads::Home: EXPECT_NE(screen<Mainscreen>(), nullptr); break;
                case Leads::ToTheExitDialog:
                    EXPECT_EQ(hostCallCount("showExitDialog"), 1);
                    EXPECT_NE(screen<Mainscreen>(), nullptr);
                    break;
            }
            // and the one press was one back: nothing more is waiting
            advance(2.0);
            EXPECT_EQ(hostCallCount("showExitDialog"), f.back == Leads::ToTheExitDialog ? 1 : 0);
            if (f.back == Leads::ToTheMenu) {
                EXPECT_NE(screen<Levelscreen>(), nullptr);
            } else {
                EXPECT_NE(screen<Mainscreen>(), nullptr);
            }
        }
    }
}
