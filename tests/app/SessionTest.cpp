// Whole `tiara` runs in this process: headless, scripted, on the demo screen.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "DemoScene.h"
#include "FakeFileSystem.h"
#include "Host.h"
#include "Session.h"
#include "engine/Engine.h"
#include "engine/Texture.h"

namespace fs = std::filesystem;

namespace {

// Runs whole sessions of the program through tiara::runTiara, which takes command-line style
// arguments and a factory for the application, and judges them from outside: by exit status,
// captured stderr, and the files left on disk. The fixture gives a test its own folder with the
// out and data folders below it, so several runs in one test share what earlier ones left. Where
// something has to happen inside a run, the factory makes a wrapper that launches the demo and
// then schedules the extra work. Two tests also put another file system under the engine before
// the run starts.
std::unique_ptr<engine::Application> demo() { return std::make_unique<tiara::DemoApplication>(); }

// A file that cannot be opened reads as an empty string, so a missing output shows up in the
// callers' checks on the text rather than here.
std::string readAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's name keep test processes that run side by side out of each
        // other's folders.
        root_ = fs::temp_directory_path() / ("tiara_app_" + std::to_string(::getpid()) + "_" + info->name());
        // A process id can come round again, so whatever an earlier run left under the same name
        // goes first.
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path write(const std::string& name, const std::string& text) {
        auto p = root_ / name;
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // file is complete before its path is handed out. An existing file of that name is
        // replaced.
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    /// Runs a headless session of the demo with a script; returns the exit status.
    int runScript(const fs::path& script, std::vector<std::string> extra = {}) {
        // Out and data are the same folders on each call within a test, so two runs need different
        // shot or dump names if both results are to be compared.
        std::vector<std::string> args = {"--headless", "--script", script.string(), "--out", (root_ / "out").string(),
                                         "--data-dir", (root_ / "data").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return tiara::runTiara(args, demo);
    }
    fs::path root_;
};

// Covers an unknown option, a bad script line, a missing assets folder and a missing script. All
// four have to end with status 2, which differs from the 1 of a run that fails while writing.
TEST_F(SessionTest, BadOptionsAndBadScriptLinesExitWith2AndSayWhere) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(tiara::runTiara({"--frobnicate"}, demo), 2);
    // gtest allows one stderr capture at a time, so each has to be collected before the next one
    // starts.
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("not expected: --frobnicate"), std::string::npos) << err;

    auto script = write("bad.txt", "# fine\nwait 0.1\ntap 10\nquit\n");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(runScript(script), 2);
    err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("bad.txt:3: 'tap' takes 2 arguments"), std::string::npos) << err;

    ::testing::internal::CaptureStderr();
    EXPECT_EQ(tiara::runTiara({"--headless", "--assets", (root_ / "nowhere").string()}, demo), 2);
    err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("no assets folder"), std::string::npos) << err;

    ::testing::internal::CaptureStderr();
    EXPECT_EQ(runScript(root_ / "missing.txt"), 2);
    err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot read the script"), std::string::npos) << err;
    // a bad run writes nothing
    EXPECT_FALSE(fs::exists(root_ / "out"));
}

TEST_F(SessionTest, HeadlessScriptWritesAFullFrameShotAndADump) {
    auto script = write("play.txt",
                        "wait 0.5\n"
                        "tap 200 300   # drops a sparkle and claps\n"
                        "wait 0.2\n"
                        "shot first\n"
                        "dump first\n");
    // The script has no quit line: reaching its end has to finish the run with status 0.
    ASSERT_EQ(runScript(script, {"--seed", "3"}), 0);

    auto image = engine::Image::load((root_ / "out" / "first.png").string());
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(image.width, 768);
    EXPECT_EQ(image.height, 1024);
    // the demo screen is drawn, not a blank frame
    std::set<std::uint32_t> colours;
    // One pixel in 16 each way gives 48 x 64 = 3072 samples, enough to tell a drawn screen from a
    // blank one without reading each pixel.
    for (int y = 0; y < image.height; y += 16)
        for (int x = 0; x < image.width; x += 16) {
            auto c = image.pixel(x, y);
            // Packs the channels into one number so that the set can count distinct colours: (1,
            // 2, 3) becomes 0x010203. Alpha is left out.
            colours.insert(std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b);
        }
    EXPECT_GT(colours.size(), 8u);

    // The dump is searched as plain text, so these checks depend on the writer's exact spacing,
    // with one space after each colon.
    const std::string json = readAll(root_ / "out" / "first.json");
    for (const char* key : {"\"time\": ", "\"scene\": ", "\"globals\": ", "\"settings\": ", "\"audio\": ",
                            "\"host\": ", "\"log\": ", "\"tree\": "})
        EXPECT_NE(json.find(key), std::string::npos) << key;
    EXPECT_NE(json.find("\"scene\": \"tiara::DemoLayer\""), std::string::npos);
    // 30 steps, the tap's one, then 12 more
    EXPECT_NE(json.find("\"frames\": 43"), std::string::npos) << json.substr(0, 200);
    EXPECT_NE(json.find("\"call\": \"playEffect\""), std::string::npos);
    EXPECT_NE(json.find("\"file\": \"effect_clap.mp3\""), std::string::npos);
    EXPECT_NE(json.find("\"type\": \"Scene\""), std::string::npos);
    EXPECT_NE(json.find("\"type\": \"ParticleSystem\""), std::string::npos);
    EXPECT_NE(json.find("\"text\": \"Tiara\""), std::string::npos);
    // the settings file lives in the data folder given
    EXPECT_TRUE(fs::exists(root_ / "data"));
}

TEST_F(SessionTest, RecordedSessionReplaysToTheSameTree) {
    // Mixes whole gestures (tap, timed drag) with a separate down, move and up that has a wait in
    // the middle and lifts at fractional coordinates, so the recording has to carry both positions
    // and timing.
    auto script = write("live.txt",
                        "wait 0.3\n"
                        "tap 300 400\n"
                        "drag 100 100 600 800 0.5\n"
                        "wait 0.4\n"
                        "down 50 60\n"
                        "move 70 80\n"
                        "wait 0.1\n"
                        "up 70.5 80.25\n"
                        "wait 0.2\n"
                        "dump live\n");
    const auto record = root_ / "rec.txt";
    ASSERT_EQ(runScript(script, {"--seed", "11", "--record", record.string()}), 0);
    std::string recorded = readAll(record);
    ASSERT_FALSE(recorded.empty());
    EXPECT_NE(recorded.find("--seed 11"), std::string::npos) << recorded;

    // replay it with a dump where the first run made its own
    const std::string tail = "quit\n";
    // Without this check a recording shorter than the tail would make the unsigned subtraction
    // below wrap round, and substr would throw.
    ASSERT_GE(recorded.size(), tail.size());
    ASSERT_EQ(recorded.substr(recorded.size() - tail.size()), tail);
    // The dump takes the place of the closing quit, so it is made at the point where the recording
    // ended. Its own name keeps live.json from being overwritten.
    auto replay = write("replay.txt", recorded.substr(0, recorded.size() - tail.size()) + "dump replay\n");
    // The seed is passed again by hand and has to match the first run's.
    ASSERT_EQ(runScript(replay, {"--seed", "11"}), 0);

    const std::string live = readAll(root_ / "out" / "live.json");
    const std::string again = readAll(root_ / "out" / "replay.json");
    // Returns everything from the key to the end of the text, not just the key's value, so
    // comparing two sections also compares whatever follows them.
    auto section = [](const std::string& json, const char* key) {
        auto at = json.find(key);
        return at == std::string::npos ? std::string() : json.substr(at);
    };
    // Cuts from the key up to the next comma, so `"frames": 43, ...` gives `"frames": 43`.
    auto frames = [](const std::string& json) {
        auto at = json.find("\"frames\": ");
        return at == std::string::npos ? std::string() : json.substr(at, json.find(',', at) - at);
    };
    // A missing key gives an empty string, and two empty strings would compare equal below.
    ASSERT_FALSE(section(live, "\"tree\": ").empty());
    EXPECT_EQ(frames(live), frames(again));
    EXPECT_EQ(section(live, "\"tree\": "), section(again, "\"tree\": "));
    // the replay's sparkles (tagged 2) are where the live run left them
    EXPECT_NE(section(live, "\"tree\": ").find("\"tag\": 2"), std::string::npos);
}

TEST_F(SessionTest, AWriteThatFailsEndsTheRunWithAFailure) {
    // the disk fills up after the run has started: the out folder and the recording's path were fine
    struct Case {
        const char* name;
        const char* script;
        bool record;
        const char* says;  // nullptr: the run succeeds
    };
    const Case cases[] = {
        {"a shot", "wait 0.1\nshot full\nwait 0.1\n", false, "cannot write the shot "},
        {"a dump", "wait 0.1\ndump full\nwait 0.1\n", false, "cannot write the dump "},
        {"the recording", "wait 0.1\n", true, "cannot write the recording "},
        // the game's own saves fail as well, but the run has nothing of its own to write
        {"nothing of the run's", "wait 0.1\n", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Goes to disk before the full one is put in place, and replaces the script of the case
        // before.
        auto script = write("play.txt", c.script);
        std::vector<std::string> extra = {"--seed", "1"};
        if (c.record) extra.insert(extra.end(), {"--record", (root_ / "rec.txt").string()});
        ::testing::internal::CaptureStderr();
        int status;
        {
            // Lives just for this block, so the full disk is gone again before the output is
            // examined and the next case writes its script.
            ScopedFakeFileSystem disk;
            disk->spaceLeft = 0;
            status = runScript(script, extra);
        }
        const std::string err = ::testing::internal::GetCapturedStderr();
        // A failed write of the run's own output gives 1. The last case has to end with 0 and
        // without any "cannot write" message.
        EXPECT_EQ(status, c.says ? 1 : 0) << err;
        if (c.says) EXPECT_NE(err.find(c.says), std::string::npos) << err;
        else EXPECT_EQ(err.find("cannot write"), std::string::npos) << err;
    }
}

// The demo, and on its second step a share of a large picture, as the game's share button asks.
class SharingDemo final : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        // The demo has to be up before anything is scheduled; if it fails to launch, so does the
        // wrapper, and no share happens.
        if (!demo_.applicationDidFinishLaunching()) return false;
        engine::Director::instance().getScheduler().scheduleOnce(
            [](float) {
                // ShowShareDailog is given no path, so the picture is written to its place in the
                // writable folder before the call.
                const std::string path = engine::FileUtils::instance().writablePath() + "Image_Save.png";
                engine::Image::filled(768, 1024, {200, 100, 150, 255}).savePng(path);
                host::current().ShowShareDailog();
            },
            nullptr, 1.0f / 60, "share");
        return true;
    }
    // Neither this nor the foreground call is passed on to the wrapped demo.
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

private:
    tiara::DemoApplication demo_;
};

TEST_F(SessionTest, AShotAfterAShareShowsItsNoticeEveryRunAndThePictureStaysWithTheShots) {
    const std::string pictures = (root_ / "pictures").string();
    ::setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
    auto script = write("share.txt", "wait 0.1\nshot shared\n");
    for (int run = 0; run < 2; ++run) {
        // Spelled out here because runScript always launches the plain demo.
        std::vector<std::string> args = {"--headless", "--seed", "2", "--script", script.string(), "--out",
                                         (root_ / "out").string(), "--data-dir", (root_ / "data").string()};
        ASSERT_EQ(tiara::runTiara(args, [] { return std::make_unique<SharingDemo>(); }), 0);
        auto image = engine::Image::load((root_ / "out" / "shared.png").string());
        ASSERT_EQ(image.height, 1024);
        // the notice's dark strip runs across the bottom of the frame, 40 to 104 from the edge
        const auto strip = image.pixel(10, 1024 - 50);
        // The three channels together stay below 240, which is an average under 80 of 255.
        EXPECT_LT(strip.r + strip.g + strip.b, 240) << "run " << run << ": no notice in the shot";
    }
    // the shared pictures stay with the run's shots; the user's Pictures folder is left alone
    EXPECT_FALSE(std::filesystem::exists(pictures));
    std::size_t kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root_ / "out" / "Pictures")) kept += entry.is_regular_file();
    // One picture per run: the second share must not replace the first.
    EXPECT_EQ(kept, 2u);
    ::unsetenv("XDG_PICTURES_DIR");
}

// The demo, saving a setting a step before the script ends.
class SavingDemo final : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        if (!demo_.applicationDidFinishLaunching()) return false;
        // The script's 0.1 seconds are 6 steps of 1/60, so a delay of 5/60 puts the save just
        // before the end and leaves the slow write to finish during shutdown.
        engine::Director::instance().getScheduler().scheduleOnce(
            [](float) {
                engine::KeyValueStore::instance().setInteger("DressNo", 3);
                engine::KeyValueStore::instance().flush();
            },
            nullptr, 5.0f / 60, "save");
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

private:
    tiara::DemoApplication demo_;
};

TEST_F(SessionTest, ASaveStillOnItsWayAtTheEndIsOnTheDiskWhenTheGameIsGone) {
    // a slow disk: every write takes a while, long after the game asked
    struct SlowDisk final : engine::FileSystem {
        // Sleeps, then does the real write through the base class, so the data still arrives, at
        // least 100 ms later for each call.
        ssize_t write(int fd, const void* data, std::size_t size) override {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            return engine::FileSystem::write(fd, data, size);
        }
    };
    engine::FileSystem::install(std::make_unique<SlowDisk>());
    auto script = write("short.txt", "wait 0.1\n");
    std::vector<std::string> args = {"--headless", "--script", script.string(), "--out", (root_ / "out").string(),
                                     "--data-dir", (root_ / "data").string()};
    const int status = tiara::runTiara(args, [] { return std::make_unique<SavingDemo>(); });
    // read at once, as the next start would: the writer is done
    const std::string saved = readAll(root_ / "data" / "settings.json");
    // The installed file system is shared by the whole process, so it is taken out before the
    // asserts: a failing one returns from the test at once and would leave the slow disk in place.
    engine::FileSystem::install(nullptr);
    ASSERT_EQ(status, 0);
    EXPECT_NE(saved.find("\"DressNo\": 3"), std::string::npos) << saved;
}

}  // namespace
