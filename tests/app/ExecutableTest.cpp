// The `tiara` executable itself, with the game in it, run as its own process.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ChildProcess.h"
#include "engine/Texture.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

using testsupport::ProcessResult;

// Gives each test its own folder under the system's temporary one and starts the program as a
// child process, so a test judges it by exit status, output streams and the files it leaves in
// root_.
class TiaraExecutable : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id and test name together keep tests running side by side out of each other's
        // folders; remove_all clears what an earlier process with the same id may have left.
        root_ = fs::temp_directory_path() / ("tiara_exe_" + std::to_string(::getpid()) + "_" + info->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    ProcessResult run(std::vector<std::string> args) {
        args.insert(args.begin(), TIARA_EXE);
        return testsupport::runProcess(args, root_);
    }
    // Writes the same play.txt every time, so a later call replaces the script that an earlier
    // returned path points to.
    fs::path script(const std::string& text) {
        auto p = root_ / "play.txt";
        std::ofstream(p) << text;
        return p;
    }
    // The fixed seed lets two runs of one script play out alike, which the two-run tests below
    // rely on.
    std::vector<std::string> headless(const fs::path& s) {
        return {"--headless", "--seed", "5", "--script", s.string(), "--out", (root_ / "out").string(),
                "--data-dir", (root_ / "data").string()};
    }
    fs::path root_;
};

TEST_F(TiaraExecutable, HelpAndBadInput) {
    auto help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--record FILE"), std::string::npos) << help.out;

    auto bad = run({"--headless", "--seed", "many"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--seed"), std::string::npos) << bad.err;

    auto badLine = run(headless(script("wait 1\n\ndrag 1 2 3 4\n")));
    EXPECT_EQ(badLine.status, 2);
    EXPECT_NE(badLine.err.find("play.txt:3: 'drag' takes 5 arguments"), std::string::npos) << badLine.err;
}

TEST_F(TiaraExecutable, HeadlessGameRunShotsAndDumps) {
    auto r = run(headless(script("wait 1\n"
                                 "shot main\n"
                                 "dump main\n"
                                 "key back     # the main screen asks the host for its exit dialog\n"
                                 "wait 0.1\n"
                                 "dump asked\n")));
    // Stops the test here on failure, since the checks below read files this run should have
    // written.
    ASSERT_EQ(r.status, 0) << r.err;
    auto image = engine::Image::load((root_ / "out" / "main.png").string());
    EXPECT_EQ(image.width, 768);
    EXPECT_EQ(image.height, 1024);

    const std::string main = readAll(root_ / "out" / "main.json");
    EXPECT_NE(main.find("\"scene\": \"Mainscreen\""), std::string::npos) << main.substr(0, 300);
    EXPECT_NE(main.find("\"level_selection\": 0"), std::string::npos);
    EXPECT_NE(main.find("\"AdScaleRatio\": 1"), std::string::npos);
    EXPECT_NE(main.find("\"file\": \"music_game.mp3\""), std::string::npos);
    // The script's wait of 1 has to come to 60 frames, a sixtieth of a second each.
    EXPECT_NE(main.find("\"frames\": 60"), std::string::npos);

    const std::string asked = readAll(root_ / "out" / "asked.json");
    EXPECT_NE(asked.find("\"method\": \"showExitDialog\""), std::string::npos) << asked.substr(0, 2000);
    // the settings went to the data folder given, not the user's own
    EXPECT_TRUE(fs::exists(root_ / "data" / "settings.json"));
}

// Two runs: the first dumps the menu to learn where the button is, the second repeats the same
// steps and taps there. The repeat must reach the same layout for the box to still hold.
TEST_F(TiaraExecutable, AScriptTapsAnEntryAtTheCentreOfItsDumpedBox) {
    const std::string toMenu = "wait 1.5\ntap 302 343   # play\nwait 1.5\n";
    ASSERT_EQ(run(headless(script(toMenu + "dump menu\n"))).status, 0);
    const auto menu = nlohmann::json::parse(readAll(root_ / "out" / "menu.json"));
    // Depth-first search that returns the first match, or null. The result points into the parsed
    // tree, so menu must outlive it.
    std::function<const nlohmann::json*(const nlohmann::json&)> find = [&](const nlohmann::json& n) -> const nlohmann::json* {
        if (n["type"] == "Button" && n["tag"] == 106) return &n;
        for (const auto& c : n["children"])
            if (auto* f = find(c)) return f;
        return nullptr;
    };
    const nlohmann::json* entry = find(menu["tree"]);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ((*entry)["image"], "level6.png");
    ASSERT_EQ((*entry)["inView"], true);
    const auto& b = (*entry)["box"];
    // The box is x, y, width, height, so its centre lies half the size further on: [100, 200, 80,
    // 60] gives 140, 230.
    const double x = b[0].get<double>() + b[2].get<double>() / 2, y = b[1].get<double>() + b[3].get<double>() / 2;

    std::ostringstream tap;
    tap << "tap " << x << " " << y << "\nwait 0.1\ndump chosen\n";
    ASSERT_EQ(run(headless(script(toMenu + tap.str()))).status, 0);
    const auto chosen = nlohmann::json::parse(readAll(root_ / "out" / "chosen.json"));
    EXPECT_EQ(chosen["globals"]["level_selection"], 6);
}

}  // namespace

TEST_F(TiaraExecutable, AShotInAWindowOfAnotherSizeIsTheDesignSizeWithTheHeadlessPixels) {
    // the window (offscreen, not 768 x 1024) is drawn at its own pixel size; a shot is still
    // rendered at the design size, pixel for pixel as a headless run renders it
    const fs::path s = script("wait 0.5\nshot main\ntap 302 343\nwait 0.3\nshot next\n");
    ASSERT_EQ(run(headless(s)).status, 0);
    // Both runs write to out, so the headless pictures are moved aside before the windowed run
    // replaces them.
    fs::rename(root_ / "out", root_ / "headless");
    // Same seed and script, but a fresh data folder, so settings the headless run left in data
    // cannot carry over and change the picture.
    auto windowed = run({"--seed", "5", "--mute", "--script", s.string(), "--out", (root_ / "out").string(),
                         "--data-dir", (root_ / "data2").string()});
    ASSERT_EQ(windowed.status, 0) << windowed.err;
    for (const char* name : {"main.png", "next.png"}) {
        const auto a = engine::Image::load((root_ / "headless" / name).string());
        const auto b = engine::Image::load((root_ / "out" / name).string());
        EXPECT_EQ(b.width, 768) << name;
        EXPECT_EQ(b.height, 1024) << name;
        EXPECT_TRUE(a.rgba == b.rgba) << name << ": the window's shot differs from the headless one";
    }
}
