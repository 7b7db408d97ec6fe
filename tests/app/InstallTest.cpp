// `cmake --install` into a scratch prefix, then the installed game run from somewhere else.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ChildProcess.h"

namespace fs = std::filesystem;

namespace {

// Installs the build tree with CMake into a scratch prefix, runs the installed game headless from
// an unrelated folder, and judges it by its exit status, its error output, the dump it writes and
// where its settings land. Everything happens in child processes, so the test sees just what a
// user's shell would see. A second test puts the packaging folder's menu entry and AppStream data
// through their validators and needs no install first.
std::string readAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Goes through /bin/sh because command -v is built into the shell; status 0 means the name
// resolved. The name is pasted into the command text as it is, so pass a plain word.
bool onPath(const std::string& tool) {
    return testsupport::runProcess({"/bin/sh", "-c", "command -v " + tool}, fs::temp_directory_path()).status == 0;
}

class Installed : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps simultaneous runs apart, and the removal that follows clears what
        // an earlier process with the same id may have left.
        root_ = fs::temp_directory_path() / ("tiara_install_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
};

TEST_F(Installed, GameFindsItsAssetsAndKeepsItsSettingsUnderTheUsersDataFolder) {
    const fs::path prefix = root_ / "prefix";
    // cmake --install copies what is already built and builds nothing, so the build tree has to be
    // complete before this test runs.
    auto install = testsupport::runProcess({TIARA_CMAKE, "--install", TIARA_BUILD_DIR, "--prefix", prefix.string()}, root_);
    ASSERT_EQ(install.status, 0) << install.out << install.err;
    for (const char* file : {"bin/tiara", "share/tiara/images/phone.png", "share/tiara/fonts/VogueBold.ttf",
                             "share/tiara/CREDITS.md", "share/applications/org.tiaraplayroom.Tiara.desktop",
                             "share/metainfo/org.tiaraplayroom.Tiara.metainfo.xml",
                             "share/icons/hicolor/48x48/apps/tiara.png",
                             "share/icons/hicolor/scalable/apps/tiara.svg", "share/man/man6/tiara.6"}) {
        EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
    }

    // far from the source and build trees, with no hint where the assets are
    const fs::path elsewhere = root_ / "elsewhere";
    fs::create_directories(elsewhere);
    std::ofstream(elsewhere / "play.txt") << "wait 2\ndump main\n";
    testsupport::ProcessOptions options;
    options.workingDir = elsewhere;
    options.unsetEnv = {"TIARA_ASSETS"};
    // The two variables name different folders so that the last two checks can tell them apart:
    // settings must appear under xdg, and the fallback below HOME, .local, must never be created.
    options.setEnv = {"XDG_DATA_HOME=" + (root_ / "xdg").string(), "HOME=" + (root_ / "home").string()};
    // play.txt and out are relative and resolve against options.workingDir, which is why the dump
    // is read back from elsewhere/out.
    auto run = testsupport::runProcess(
        {(prefix / "bin/tiara").string(), "--headless", "--seed", "1", "--script", "play.txt", "--out", "out"}, root_,
        options);
    ASSERT_EQ(run.status, 0) << run.err;

    const std::string dump = readAll(elsewhere / "out" / "main.json");
    EXPECT_NE(dump.find("\"scene\": \"Mainscreen\""), std::string::npos) << dump.substr(0, 300);
    EXPECT_EQ(dump.find("not found"), std::string::npos) << "an asset was missing from the installed tree";
    EXPECT_EQ(run.err.find("not found"), std::string::npos) << run.err;
    EXPECT_TRUE(fs::is_regular_file(root_ / "xdg" / "tiara" / "settings.json"));
    EXPECT_FALSE(fs::exists(root_ / "home" / ".local"));
}

TEST(InstalledMetadata, MenuEntryAndAppStreamDataValidate) {
    const fs::path dir = TIARA_PACKAGING_DIR;
    // Both tools are needed; if one is missing the whole test is skipped, including the half that
    // could have run.
    if (!onPath("desktop-file-validate") || !onPath("appstreamcli"))
        GTEST_SKIP() << "desktop-file-validate or appstreamcli missing (scripts/install-deps installs them)";
    auto desktop = testsupport::runProcess(
        {"/usr/bin/env", "desktop-file-validate", (dir / "org.tiaraplayroom.Tiara.desktop").string()},
        fs::temp_directory_path());
    EXPECT_EQ(desktop.status, 0) << desktop.out << desktop.err;
    // errors and warnings fail; --no-net: the screenshot's address is not fetched in tests
    auto appstream = testsupport::runProcess(
        {"/usr/bin/env", "appstreamcli", "validate", "--no-net", (dir / "org.tiaraplayroom.Tiara.metainfo.xml").string()},
        fs::temp_directory_path());
    EXPECT_EQ(appstream.status, 0) << appstream.out << appstream.err;
}

}  // namespace
