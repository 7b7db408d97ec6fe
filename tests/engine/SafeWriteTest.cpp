// Writes on a disk that fails: nothing half-written is left, and the failure is reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "FakeFileSystem.h"
#include "GameTest.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Reads in binary so that the bytes compare exactly. A file that cannot be opened gives an empty
// string, which differs from the content the tests expect, so a lost file is noticed too.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sorted because a directory is listed in no fixed order. Folders are named too but not entered.
// The order is by character code, so "picture-2.png" comes before "picture.png".
std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A picture big enough that its PNG takes more than one small write.
Image noisyPicture() {
    // The fixed seed makes every call return the same picture. The tests rely on it: they measure
    // one copy, save another and compare with a third.
    Image img = Image::filled(64, 64, Color4B::WHITE);
    std::mt19937 noise(7);
    for (auto& byte : img.rgba) byte = std::uint8_t(noise());
    // Every fourth byte is alpha. At 255, multiplying the colours by alpha changes nothing, so the
    // saved picture can be compared byte for byte after loading.
    for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

}  // namespace

// These tests list the writable folder and expect only the files they made, so it must be empty
// when each one starts.
class SafeWriteTest : public GameTest {};

TEST_F(SafeWriteTest, PngOnAFullDiskLeavesTheOldFileAndReportsFailure) {
    const std::string path = writableDir() + "Image_Save.png";
    ASSERT_TRUE(Image::filled(2, 2, Color4B::BLACK).savePng(path));
    const std::string before = slurp(path);
    const auto bytes = noisyPicture().encodePng();
    ASSERT_TRUE(bytes);
    ASSERT_GT(bytes->size(), 1000u);
    // full before the first byte, part-way, one byte short
    for (std::size_t space : {std::size_t(0), bytes->size() / 2, bytes->size() - 1}) {
        // Lives for one round only, so each starts with a fresh disk and the save after the loop
        // meets no limit.
        ScopedFakeFileSystem disk;
        disk->spaceLeft = space;
        EXPECT_FALSE(noisyPicture().savePng(path)) << space << " bytes free";
        EXPECT_EQ(slurp(path), before) << "the old picture stays whole";
        EXPECT_EQ(filesIn(writableDir()), (std::vector<std::string>{"Image_Save.png"})) << "no temporary left";
    }
    // with room it goes through, and reads back as the picture it was
    ASSERT_TRUE(noisyPicture().savePng(path));
    EXPECT_EQ(Image::load(path).rgba, noisyPicture().rgba);
}

TEST_F(SafeWriteTest, EveryStepOfAnAtomicWriteIsChecked) {
    const std::string path = writableDir() + "settings.json";
    ASSERT_TRUE(FileUtils::writeAtomically(path, "old", 3));
    for (const char* step : {"create", "chmod", "sync", "close", "rename"}) {
        ScopedFakeFileSystem disk;
        disk->failing = {step};
        // A failed write must add exactly one line to the log, whichever step failed.
        const std::size_t lines = logLines().size();
        EXPECT_FALSE(FileUtils::writeAtomically(path, "new", 3)) << step;
        EXPECT_EQ(slurp(path), "old") << step;
        EXPECT_EQ(filesIn(writableDir()), (std::vector<std::string>{"settings.json"})) << step;
        ASSERT_EQ(logLines().size(), lines + 1) << step;
        EXPECT_NE(logLines().back().find("cannot save " + path), std::string::npos) << logLines().back();
    }
    // the folder's sync comes after the rename: the file is saved, the doubt is logged
    ScopedFakeFileSystem disk;
    disk->failing = {"syncDirectory"};
    EXPECT_TRUE(FileUtils::writeAtomically(path, "new", 3));
    EXPECT_EQ(slurp(path), "new");
}

TEST_F(SafeWriteTest, RenderTextureReportsAFailedSave) {
    auto rt = RenderTexture::create(32, 32);
    // Must stay in place until the steps below have run, because the write happens after
    // saveToFile() returns. The callback also refers to this test's local variables.
    ScopedFakeFileSystem disk;
    // Less than any PNG needs: its signature and header chunk alone take 33 bytes.
    disk->spaceLeft = 20;
    // Starts as true, so only a callback that reports failure can turn it false.
    bool called = false, okSeen = true;
    // the write happens on a worker: its failure comes to the callback
    rt->saveToFile("Image_Save.png", [&](bool ok, const std::string&) {
        called = true;
        okSeen = ok;
    });
    stepFrames(4);  // the save reports a few steps on
    EXPECT_TRUE(called);
    EXPECT_FALSE(okSeen);
    EXPECT_FALSE(fs::exists(writableDir() + "Image_Save.png"));
}

TEST_F(SafeWriteTest, ANewNameNeverReplacesAFileAndAFailureLeavesNothing) {
    const std::string dir = writableDir() + "pictures";
    fs::create_directory(dir);
    // Gives picture.png for 1, picture-2.png for 2 and picture-3.png for 3. With a limit of 3 the
    // fourth write below finds no free name and returns an empty path.
    auto name = [](int n) { return n == 1 ? std::string("picture.png") : "picture-" + std::to_string(n) + ".png"; };
    std::string error;
    const std::string data(5000, 'p');
    EXPECT_EQ(FileUtils::writeUnderNewName(dir, name, 3, data.data(), data.size(), error), dir + "/picture.png");
    EXPECT_EQ(FileUtils::writeUnderNewName(dir, name, 3, "x", 1, error), dir + "/picture-2.png");
    EXPECT_EQ(slurp(dir + "/picture.png"), data) << "the older file is untouched";
    EXPECT_EQ(fs::status(dir + "/picture-2.png").permissions() & fs::perms::others_read, fs::perms::others_read);
    FileUtils::writeUnderNewName(dir, name, 3, "y", 1, error);
    EXPECT_EQ(FileUtils::writeUnderNewName(dir, name, 3, "z", 1, error), "") << "every name is taken";
    EXPECT_NE(error.find("taken"), std::string::npos) << error;
    EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"picture-2.png", "picture-3.png", "picture.png"}));

    // a full disk or a failed step at any point: no new file, no temporary, the reason said
    const std::string other = writableDir() + "other";
    fs::create_directory(other);
    // The empty entry stands for the full disk: no step is set to fail, but 100 bytes are too few
    // for the 5000 of data.
    for (const char* step : {"", "create", "chmod", "sync", "close", "rename"}) {
        ScopedFakeFileSystem disk;
        if (*step) disk->failing = {step};
        else disk->spaceLeft = 100;
        // Otherwise the message of an earlier round could satisfy the check below.
        error.clear();
        EXPECT_EQ(FileUtils::writeUnderNewName(other, name, 3, data.data(), data.size(), error), "") << step;
        EXPECT_TRUE(fs::is_empty(other)) << "something is left after a failed " << step;
        EXPECT_NE(error.find(other), std::string::npos) << error;
    }
}

TEST_F(SafeWriteTest, LeftoverTemporariesAreRemovedAndNothingElse) {
    const std::string dir = writableDir();
    // Only the second and third names are removed: a file with something before ".tmp-" and
    // exactly six characters after it. The others each miss one condition: "short" has five
    // characters, "abcdefg" seven, ".tmp-abcdef" has nothing in front, and the folder below is no
    // file.
    for (const char* name : {"settings.json", "settings.json.tmp-a1B2c3", "Image_Save.png.tmp-XyZ789",
                             "notes.tmp-short", ".tmp-abcdef", "keep.tmp-abcdefg"}) {
        std::ofstream(dir + name) << "x";
    }
    fs::create_directory(dir + "folder.tmp-abcdef");
    EXPECT_EQ(FileUtils::removeStaleTemporaries(dir), 2);
    EXPECT_EQ(filesIn(dir), (std::vector<std::string>{".tmp-abcdef", "folder.tmp-abcdef", "keep.tmp-abcdefg",
                                                      "notes.tmp-short", "settings.json"}));
    // A folder that does not exist counts as having nothing to remove.
    EXPECT_EQ(FileUtils::removeStaleTemporaries(dir + "no-such-folder"), 0);
}
