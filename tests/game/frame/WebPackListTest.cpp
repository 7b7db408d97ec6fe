// The web page fetches each activity's files when its entry is chosen, in packs made from two
// lists: host/web/frame-assets.txt (the main screen's and the menu's files, there before the
// title) and host/web/activity-assets.txt (the files one activity asks for, under its name, and
// those two activities share, under both names: "BoxPuzzle-Scracht_view"; every other file goes
// into one shared pack, fetched with the first activity). Here each
// activity plays for a while headless, with every file it asks for recorded: a file it asks for
// that the list puts in another activity's pack would be missing in the browser whenever this
// activity is opened first.
//
// TIARA_WRITE_ACTIVITY_ASSETS=1 game_tests --gtest_filter='WebPackList*Write*' writes the list
// again from the same play. A numbered family of files ("Castle_Use_#.png") stays together, in
// the pack of the one or two activities that asked for any of them, else in the shared pack;
// so a file no play asked for goes with its family.
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GameFixture.h"

using namespace engine;

namespace {

constexpr double kPlaySecondsPerEntry = 100;
const std::string kHostWebDir = TIARA_WEB_HOST_DIR;

std::vector<std::string> listedLines(const std::string& path) {
    std::vector<std::string> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.front() != '#') out.push_back(line);
    }
    return out;
}

std::set<std::string> frameFiles() {
    auto lines = listedLines(kHostWebDir + "/frame-assets.txt");
    return {lines.begin(), lines.end()};
}

// Files at most this many activities share have a pack of their own; the rest are in the
// shared pack every activity fetches.
constexpr std::size_t kMostSharingAPack = 2;

// "BoxPuzzle-Scracht_view" -> {"BoxPuzzle", "Scracht_view"}
std::set<std::string> activitiesOfPack(const std::string& pack) {
    std::set<std::string> out;
    std::istringstream in(pack);
    std::string name;
    while (std::getline(in, name, '-')) out.insert(name);
    return out;
}

std::string packFor(const std::set<std::string>& activities) {
    std::string out;
    for (const auto& a : activities) out += (out.empty() ? "" : "-") + a;
    return out;
}

// path -> the pack that holds it
std::map<std::string, std::string> activityFiles() {
    std::map<std::string, std::string> out;
    for (const auto& line : listedLines(kHostWebDir + "/activity-assets.txt")) {
        std::istringstream ls(line);
        std::string group, path;
        if (ls >> group >> path) out[path] = group;
    }
    return out;
}

// the activities, each with its menu entries (the quiz has four)
std::map<std::string, std::vector<int>> activities() {
    std::map<std::string, std::vector<int>> out;
    for (int n = 1; n <= Levelscreen::kEntryCount; ++n) {
        if (activityExists(n)) out[activityAssetGroup(n)].push_back(n);
    }
    return out;
}

std::vector<std::string> activityNames() {
    std::vector<std::string> out;
    for (const auto& [name, entries] : activities()) out.push_back(name);
    return out;
}

// "images/Castle_Use_12.png" -> "images/Castle_Use_#.png": the numbered families of files
std::string familyOf(const std::string& path) {
    static const std::regex digits("[0-9]+");
    return std::regex_replace(path, digits, "#");
}

std::vector<std::string> packagedFiles() {
    std::vector<std::string> out;
    const auto& roots = FileUtils::instance().assetRoots();
    if (roots.empty()) return out;
    std::ifstream in(roots.front() + "manifest.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line.front() == '#') continue;
        std::istringstream ls(line);
        std::string size, sha, path;
        if (ls >> size >> sha >> path) out.push_back(path);
    }
    return out;
}

// the folders the page packs (not the licences, the icons or the voices' lists)
bool isPacked(const std::string& path) {
    for (const char* folder : {"images/", "sounds/", "particles/", "fonts/"}) {
        if (path.rfind(folder, 0) == 0) return true;
    }
    return false;
}

}  // namespace

class WebPackListTest : public GameFixture {
protected:
    // Every packaged file the activity asks for while a monkey plays it: taps, drags, the
    // overlay's row, with the activity opened again whenever the play led off it.
    std::set<std::string> filesAskedFor(const std::string& activity) {
        // what an activity played before left in the caches would not be asked for again: the
        // pictures go, and a search path of the activity's own (a folder that does not exist)
        // makes the fonts be looked up again
        TextureCache::instance().removeAllTextures();
        FileUtils::instance().setSearchPaths({writableDir(), writableDir() + "fresh-" + activity + "/"});
        std::set<std::string> asked;
        std::mutex lock;
        FileUtils::instance().setAssetObserver([&](const std::string& path) {
            std::lock_guard guard(lock);
            asked.insert(path);
        });
        const auto entries = activities()[activity];
        std::mt19937 rng(20270104u + unsigned(entries.front()));
        std::uniform_int_distribution<int> percent(0, 99);
        std::uniform_real_distribution<float> x(0, 768), y(0, 1024), pause(0.05f, 0.8f);
        for (int entry : entries) {
            openActivity(entry);
            prefetchActivityArt(entry);
            const double end = now() + kPlaySecondsPerEntry / double(entries.size());
            while (now() < end) {
                if (screen<Levelscreen>() || screen<Loading_Screen>() || screen<Mainscreen>()) {
                    advance(1.0);
                    openActivity(entry);
                }
                const int r = percent(rng);
                if (r < 60) {
                    tap({x(rng), y(rng)});
                } else if (r < 68) {
                    tap({64 + 88.0f * float(percent(rng) % 5), 977});
                } else {
                    drag({x(rng), y(rng)}, {x(rng), y(rng)}, 0.1 + 0.005 * percent(rng));
                }
                advance(pause(rng));
            }
            // the test's audio plays nothing: its files are looked up here
            for (const auto& call : audio().calls()) {
                if (!call.file.empty()) (void)FileUtils::instance().exists(call.file);
            }
            audio().clear();
        }
        // the picture workers may still be looking up what the play asked for last
        advance(0.5);
        FileUtils::instance().setAssetObserver(nullptr);
        return asked;
    }
};

class WebPackListPerActivity : public WebPackListTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(WebPackListPerActivity, EveryFileTheActivityAsksForIsInTheFramesTheSharedOrItsOwnPack) {
    const std::string activity = GetParam();
    const auto frame = frameFiles();
    const auto packs = activityFiles();
    ASSERT_FALSE(frame.empty()) << "no host/web/frame-assets.txt";
    std::vector<std::string> elsewhere;
    for (const auto& path : filesAskedFor(activity)) {
        auto it = packs.find(path);
        if (it != packs.end() && !activitiesOfPack(it->second).count(activity))
            elsewhere.push_back(path + " (in the pack " + it->second + ")");
    }
    EXPECT_EQ(elsewhere, std::vector<std::string>{})
        << activity << " asks for files another activity's pack holds: write host/web/activity-assets.txt again "
        << "(TIARA_WRITE_ACTIVITY_ASSETS=1 game_tests --gtest_filter='WebPackList*Write*')";
}

INSTANTIATE_TEST_SUITE_P(EveryActivity, WebPackListPerActivity, ::testing::ValuesIn(activityNames()),
                         [](const auto& info) { return info.param; });

TEST_F(WebPackListTest, ListedFilesArePackagedAndListedOnce) {
    const auto frame = frameFiles();
    const auto packaged = packagedFiles();
    const std::set<std::string> known(packaged.begin(), packaged.end());
    const auto names = activityNames();
    const std::set<std::string> groups(names.begin(), names.end());
    for (const auto& path : frame) EXPECT_TRUE(known.count(path)) << "frame-assets.txt: no such file " << path;
    for (const auto& [path, group] : activityFiles()) {
        EXPECT_TRUE(known.count(path)) << "activity-assets.txt: no such file " << path;
        EXPECT_FALSE(frame.count(path)) << "activity-assets.txt: " << path << " is in the frame's pack already";
        for (const auto& activity : activitiesOfPack(group))
            EXPECT_TRUE(groups.count(activity)) << "activity-assets.txt: no activity " << activity;
    }
}

TEST_F(WebPackListTest, WriteTheList) {
    if (!std::getenv("TIARA_WRITE_ACTIVITY_ASSETS")) GTEST_SKIP() << "writes the list only when asked";
    const auto frame = frameFiles();
    // path -> the activities that asked for it
    std::map<std::string, std::set<std::string>> askedBy;
    for (const auto& activity : activityNames()) {
        // each activity from a fresh start, as its own check above plays it
        TearDown();
        SetUp();
        for (const auto& path : filesAskedFor(activity)) {
            if (!frame.count(path)) askedBy[path].insert(activity);
        }
    }
    std::map<std::string, std::set<std::string>> familyAskedBy;
    for (const auto& [path, who] : askedBy) familyAskedBy[familyOf(path)].insert(who.begin(), who.end());

    std::map<std::string, std::string> packOf;
    for (const auto& path : packagedFiles()) {
        if (frame.count(path) || !isPacked(path)) continue;
        // a numbered family goes together: where one activity asks for some of its files, a child
        // may meet others of them
        auto family = familyAskedBy.find(familyOf(path));
        if (family != familyAskedBy.end() && family->second.size() <= kMostSharingAPack)
            packOf[path] = packFor(family->second);
    }
    std::ofstream out(kHostWebDir + "/activity-assets.txt");
    out << "# The files one activity asks for, under its name, and those two share, under both: the web\n"
           "# page fetches an activity's packs when its entry is chosen. Every file neither here nor in\n"
           "# frame-assets.txt goes into the shared pack, fetched with the first activity. Written by a\n"
           "# headless play of every activity:\n"
           "#   TIARA_WRITE_ACTIVITY_ASSETS=1 game_tests --gtest_filter='WebPackList*Write*'\n";
    std::map<std::string, std::vector<std::string>> byGroup;
    for (const auto& [path, group] : packOf) byGroup[group].push_back(path);
    for (const auto& [group, paths] : byGroup)
        for (const auto& path : paths) out << group << ' ' << path << '\n';
    EXPECT_TRUE(out.good());
}
