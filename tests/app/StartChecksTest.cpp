// Command lines whose files and folders cannot work are refused before anything runs.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DemoScene.h"
#include "Session.h"
#include "StartChecks.h"

namespace fs = std::filesystem;

namespace {

// Checks that tiara::refusedOptions() turns down unusable files and folders with a message about
// the trouble, and that tiara::runTiara() stops on such a refusal. The fixture fills a fresh
// folder with plain files, a folder, a fifo and links, and options() turns a case's extra
// arguments into parsed options that point into it. The first test feeds those straight to the
// check and looks for a phrase in the answer, where an empty answer means accepted. The second
// goes through runTiara() and reads its exit code, standard error and data folder.
class StartChecks : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's name keep apart the folders of tests that run at the same
        // time; a folder left under the same name is removed first, so mkfifo and the links below
        // meet no leftovers.
        root_ = fs::temp_directory_path() / ("tiara_checks_" + std::to_string(::getpid()) + "_" + info->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        std::ofstream(at("script.txt")) << "wait 0.1\n";
        std::ofstream(at("file")) << "x";
        std::ofstream(at("old-recording.txt")) << "# an older recording\n";
        fs::create_directory(at("folder"));
        ::mkfifo(at("fifo").c_str(), 0644);
        fs::create_symlink(at("old-recording.txt"), at("link"));
        // The target does not exist, so a check that follows links would find nothing here and
        // take the path for a new recording; the case below expects the link itself to be noticed.
        fs::create_symlink(at("nowhere"), at("dangling"));
    }
    void TearDown() override { fs::remove_all(root_); }
    std::string at(const std::string& name) const { return (root_ / name).string(); }

    // the options a scripted run would have, plus `extra`
    tiara::Options options(std::vector<std::string> extra) const {
        std::vector<std::string> args = {"--script", at("script.txt")};
        // The default out folder is added only when the case names none, so a case about --out has
        // its own value judged and the option is not passed twice.
        if (std::find(extra.begin(), extra.end(), "--out") == extra.end()) args.insert(args.end(), {"--out", at("out")});
        args.insert(args.end(), extra.begin(), extra.end());
        auto r = tiara::parseOptions(args);
        EXPECT_TRUE(r.ok()) << r.error;
        return r.options;
    }
    fs::path root_;
};

TEST_F(StartChecks, EachFaultIsRefusedWithALineThatSaysWhat) {
    struct Case {
        std::vector<std::string> extra;
        std::string says;  // "" : accepted
    };
    const std::vector<Case> cases = {
        {{}, ""},
        {{"--out", at("file")}, "the out folder '" + at("file") + "' is not a folder"},
        {{"--out", at("file") + "/below"}, "cannot be created"},
        {{"--out", "/proc/tiara-out"}, "cannot be created"},
        {{"--out", "/proc"}, "cannot be written"},
        {{"--data-dir", at("file")}, "the data folder '" + at("file") + "' is not a folder"},
        {{"--data-dir", "/proc"}, "cannot be written"},
        {{"--data-dir", at("new/data")}, ""},
        {{"--record", at("old-recording.txt")}, ""},
        {{"--record", at("new-recording.txt")}, ""},
        {{"--record", at("folder")}, "is there and is not a regular file"},
        {{"--record", at("fifo")}, "is there and is not a regular file"},
        {{"--record", "/dev/null"}, "is there and is not a regular file"},
        {{"--record", at("link")}, "is a symbolic link"},
        {{"--record", at("dangling")}, "is a symbolic link"},
        {{"--record", "/proc/recording.txt"}, "the recording's folder '/proc' cannot be written"},
    };
    for (const auto& c : cases) {
        // Reads two entries, so a case's extra arguments are either empty or at least an option
        // and its value.
        SCOPED_TRACE(c.extra.empty() ? std::string("(nothing more)") : c.extra[0] + " " + c.extra[1]);
        const std::string refused = tiara::refusedOptions(options(c.extra));
        // An accepted case needs exactly the empty string; a refusal is matched by phrase, so the
        // words around it may change.
        if (c.says.empty()) EXPECT_EQ(refused, "");
        else EXPECT_NE(refused.find(c.says), std::string::npos) << refused;
    }
    // the link and what it points at are left as they were
    EXPECT_TRUE(fs::is_symlink(at("link")));
    std::ifstream old(at("old-recording.txt"));
    std::string first;
    std::getline(old, first);
    EXPECT_EQ(first, "# an older recording");

    auto headless = tiara::parseOptions({"--headless"}).options;
    EXPECT_NE(tiara::refusedOptions(headless).find("--headless needs --script"), std::string::npos);
    // without a script the out folder is nobody's business, unless it was asked for
    auto plain = tiara::parseOptions({"--out", at("file")}).options;
    EXPECT_NE(tiara::refusedOptions(plain), "");
    EXPECT_EQ(tiara::refusedOptions(tiara::parseOptions({}).options), "");
}

TEST_F(StartChecks, ARefusedRunExitsWith2AfterOneLineAndRunsNothing) {
    auto demo = [] { return std::make_unique<tiara::DemoApplication>(); };
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--headless", "--data-dir", at("data")},
          {"--headless", "--script", at("script.txt"), "--out", at("file"), "--data-dir", at("data")},
          {"--headless", "--script", at("script.txt"), "--record", at("fifo"), "--data-dir", at("data")}}) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(tiara::runTiara(args, demo), 2);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        // With position 0, rfind can match only at the very start, so this tests the prefix.
        EXPECT_EQ(err.rfind("tiara: ", 0), 0u) << err;
        EXPECT_FALSE(fs::exists(at("data") + "/settings.json")) << "nothing ran: " << err;
    }
}

}  // namespace
