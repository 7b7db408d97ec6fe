// The menu when a chosen activity's files are not there yet (the web page fetches them when the
// entry is chosen): it waits showing the loading beads, opens the activity when they arrive, and
// stays usable when they cannot come.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GameFixture.h"

using namespace engine;

namespace {

// files that arrive when the test says so
class ScriptedDelivery final : public AssetDelivery {
public:
    struct Group {
        State state = State::Loading;
        float progress = 0;
    };
    std::map<std::string, Group> groups;
    std::vector<std::string> requested;

    void request(const std::string& group) override {
        requested.push_back(group);
        groups.try_emplace(group);
    }
    [[nodiscard]] State state(const std::string& group) const override {
        auto it = groups.find(group);
        return it == groups.end() ? State::Loading : it->second.state;
    }
    [[nodiscard]] float progress(const std::string& group) const override {
        auto it = groups.find(group);
        return it == groups.end() ? 0 : it->second.progress;
    }
};

}  // namespace

class ActivityFilesWaitTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        auto owned = std::make_unique<ScriptedDelivery>();
        delivery = owned.get();
        AssetDelivery::install(std::move(owned));
    }
    void TearDown() override {
        AssetDelivery::install(nullptr);
        GameFixture::TearDown();
    }

    Levelscreen* chooseEntry(int number) {
        isRunAction = true;
        level_selection = number;
        runScene(Levelscreen::createScene().get());
        tap(entryPointOnScreen(number));
        return screen<Levelscreen>();
    }

    ScriptedDelivery* delivery = nullptr;
};

TEST_F(ActivityFilesWaitTest, FilesStillComingShowTheBeadsThenTheActivityOpensWhenTheyArrive) {
    auto* menu = chooseEntry(4);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(delivery->requested, std::vector<std::string>{"Color_book"});
    // within the press the files may still come in time: no beads yet
    advance(0.3);
    EXPECT_EQ(menu->loadingBeads(), nullptr);
    advance(0.15);
    ASSERT_NE(menu->loadingBeads(), nullptr);
    EXPECT_EQ(menu->loadingBeads()->litPearls(), 0);
    EXPECT_EQ(hostCallCount("showFullAd"), 0);

    delivery->groups["Color_book"].progress = 0.5f;
    advance(1.0);
    ASSERT_EQ(screen<Levelscreen>(), menu);
    EXPECT_EQ(menu->loadingBeads()->litPearls(), LoadingBeads::kPearls / 2);
    EXPECT_FALSE(menu->isReady()) << "a second entry could be chosen while the first one loads";

    // in: the beads go, and the pictures decode as long as a press would let them
    delivery->groups["Color_book"].state = AssetDelivery::State::Ready;
    stepFrames(2);
    EXPECT_EQ(menu->loadingBeads(), nullptr);
    advance(0.3);
    EXPECT_EQ(screen<Levelscreen>(), menu);
    advance(0.15);
    stepFrames(2);
    EXPECT_EQ(screen<Levelscreen>(), nullptr);
    EXPECT_EQ(hostCallCount("showFullAd"), 1);
}

TEST_F(ActivityFilesWaitTest, FilesThatComeDuringThePressOpenTheActivityWithoutBeads) {
    auto* menu = chooseEntry(4);
    ASSERT_NE(menu, nullptr);
    advance(0.2);
    delivery->groups["Color_book"].state = AssetDelivery::State::Ready;
    for (int i = 0; i < 60 && screen<Levelscreen>() == menu; ++i) {
        EXPECT_EQ(menu->loadingBeads(), nullptr);
        stepFrames(1);
    }
    stepFrames(2);
    EXPECT_EQ(screen<Levelscreen>(), nullptr);
    EXPECT_EQ(hostCallCount("showFullAd"), 1);
}

TEST_F(ActivityFilesWaitTest, FilesThatCannotComeLeaveTheMenuReadyForAnotherChoice) {
    struct Case {
        const char* what;
        double failAfterSec;  // from the press; under 0.4 s the failure is known before the wait
    };
    for (const Case& c : {Case{"known at once", 0.1}, Case{"after a wait", 2.0}}) {
        SCOPED_TRACE(c.what);
        delivery->groups.clear();
        const std::size_t logBefore = logLines().size();
        const int adsBefore = hostCallCount("showFullAd");
        auto* menu = chooseEntry(9);
        ASSERT_NE(menu, nullptr);
        advance(c.failAfterSec);
        delivery->groups["Puzzle"].state = AssetDelivery::State::Failed;
        advance(0.5);
        EXPECT_EQ(screen<Levelscreen>(), menu);
        EXPECT_EQ(menu->loadingBeads(), nullptr);
        EXPECT_TRUE(menu->isReady());
        EXPECT_EQ(hostCallCount("showFullAd"), adsBefore);
        int lines = 0;
        const auto log = logLines();
        for (std::size_t i = logBefore; i < log.size(); ++i) lines += log[i].find("Puzzle could not be loaded") != std::string::npos;
        EXPECT_EQ(lines, 1);

        // another entry, whose files are there, opens as usual
        delivery->groups["Surprise"].state = AssetDelivery::State::Ready;
        tap(entryPointOnScreen(5));
        advance(0.45);
        stepFrames(2);
        EXPECT_EQ(screen<Levelscreen>(), nullptr);
    }
}

TEST_F(ActivityFilesWaitTest, TheBackKeyWhileWaitingGoesHomeAndTheLateFilesOpenNothing) {
    chooseEntry(12);
    advance(1.0);
    pressBack();
    stepFrames(2);
    ASSERT_NE(screen<Mainscreen>(), nullptr);
    delivery->groups["Instrument"].state = AssetDelivery::State::Ready;
    advance(1.0);
    EXPECT_NE(screen<Mainscreen>(), nullptr);
    EXPECT_EQ(hostCallCount("showFullAd"), 0);
}
