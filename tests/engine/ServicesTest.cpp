#include <gtest/gtest.h>

#include <atomic>

#include <thread>

#include <numeric>

#include <mutex>

#include <future>

#include <cmath>
#include <limits>
#include <filesystem>
#include <fstream>

#include "FakeFileSystem.h"
#include "GameTest.h"
#include "engine/BackgroundWriter.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps line ends as they are, so the result can be compared byte for byte. A file
// that cannot be opened gives an empty string.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Makes the missing folders and replaces what the file held. The temporary stream closes at the
// end of the statement, so the text is on disk when the next line opens the file.
void spit(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Looks at the names directly inside `dir`, not in its subfolders, and matches `part` anywhere in
// the name. It throws if `dir` does not exist.
bool anyMatching(const std::string& dir, const std::string& part) {
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(part) != std::string::npos) return true;
    return false;
}

}  // namespace

class ServicesTest : public GameTest {};

namespace {

// A save, waited for: the file as the next start would read it.
bool flushed(KeyValueStore& store) {
    const bool queued = store.flush();
    BackgroundWriter::instance().finish();
    return queued;
}

}  // namespace

// ---- key-value store -------------------------------------------------------------------------

TEST_F(ServicesTest, StoreRoundTripKeepsIntegersAndFloatsApart) {
    std::string path = writableDir() + "settings.json";
    {
        KeyValueStore store(path);
        store.setInteger("DressNo", 3);
        store.setInteger("Negative", -17);
        store.setFloat("AdScaleRatio", 1.0f);
        store.setFloat("Third", 1.0f / 3.0f);
        store.setInteger("odd \"key\"\\", 5);
        ASSERT_TRUE(flushed(store));
    }
    KeyValueStore again(path);
    EXPECT_EQ(again.getInteger("DressNo"), 3);
    EXPECT_EQ(again.getInteger("Negative"), -17);
    EXPECT_EQ(again.getInteger("odd \"key\"\\"), 5);
    EXPECT_FLOAT_EQ(again.getFloat("Third"), 1.0f / 3.0f);
    ASSERT_TRUE(std::holds_alternative<float>(again.entries().at("AdScaleRatio")));
    ASSERT_TRUE(std::holds_alternative<int>(again.entries().at("DressNo")));
    EXPECT_EQ(again.getInteger("missing", 9), 9);
    EXPECT_FLOAT_EQ(again.getFloat("missing", 0.5f), 0.5f);
}

TEST_F(ServicesTest, StoredFileIsAFlatReadableObjectOfNumbers) {
    // older builds read and wrote exactly this shape: keys in order, integers bare, floats with
    // a point or an exponent, two-space indent
    std::string path = writableDir() + "settings.json";
    spit(path, "{\"DressNo\": 3, \"AdScaleRatio\": 1.0, \"Tiny\": 1e-7, \"Gone\": null}");
    KeyValueStore store(path);
    EXPECT_EQ(store.getInteger("DressNo"), 3);
    EXPECT_TRUE(std::holds_alternative<float>(store.entries().at("AdScaleRatio")));
    EXPECT_FLOAT_EQ(store.getFloat("Tiny"), 1e-7f);
    EXPECT_FALSE(store.entries().count("Gone"));
    store.setFloat("Third", 1.0f / 3.0f);
    ASSERT_TRUE(flushed(store));
    EXPECT_EQ(slurp(path),
              "{\n  \"AdScaleRatio\": 1.0,\n  \"DressNo\": 3,\n  \"Third\": 0.33333334,\n  \"Tiny\": 1e-07\n}\n");
}

TEST_F(ServicesTest, ProcessWideStoreLivesInTheWritableFolder) {
    auto& store = KeyValueStore::instance();
    EXPECT_EQ(store.path(), writableDir() + "settings.json");
    store.setInteger("CrowNo", 2);
    ASSERT_TRUE(flushed(store));
    KeyValueStore::resetInstance(writableDir() + "settings.json");
    EXPECT_EQ(KeyValueStore::instance().getInteger("CrowNo"), 2);
}

TEST_F(ServicesTest, SaveIsAtomicAndLeavesNoTemporaryFiles) {
    std::string path = writableDir() + "settings.json";
    KeyValueStore store(path);
    store.setInteger("StickNo", 4);
    ASSERT_TRUE(flushed(store));
    store.setInteger("StickNo", 5);
    ASSERT_TRUE(flushed(store));
    EXPECT_FALSE(anyMatching(writableDir(), ".tmp"));
    EXPECT_EQ(KeyValueStore(path).getInteger("StickNo"), 5);

    // a save that cannot complete (the name is taken by a folder) keeps the old state and
    // leaves no litter; the values stay in memory for a later try
    std::string blocked = writableDir() + "blocked.json";
    fs::create_directories(blocked + "/inside");
    KeyValueStore failing(blocked);
    failing.setInteger("DressNo", 1);
    EXPECT_TRUE(flushed(failing)) << "asked for; the writer finds out";
    EXPECT_TRUE(fs::is_directory(blocked));
    EXPECT_FALSE(anyMatching(writableDir(), ".tmp"));
    EXPECT_EQ(failing.getInteger("DressNo"), 1);
    auto lines = logLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.rfind("ERROR:", 0) == 0 && l.find("blocked.json") != std::string::npos;
    }));
}

TEST_F(ServicesTest, SavesRunInTheOrderAskedOffTheGameThreadAndAllAreDoneWhenFinished) {
    // the jobs' order, as they ran
    std::vector<int> ran;
    std::mutex mutex;
    for (int i = 0; i < 200; ++i) {
        BackgroundWriter::instance().submit([&, i] {
            const std::lock_guard lock(mutex);
            ran.push_back(i);
            return true;
        });
    }
    BackgroundWriter::instance().finish();
    std::vector<int> expected(200);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(ran, expected);

    // a disk that holds every write until it is let go: were a flush to wait for it on the
    // game's thread, it would say so here instead of waiting
    struct HeldDisk final : FileSystem {
        std::thread::id game = std::this_thread::get_id();
        std::promise<void> letGo;
        std::shared_future<void> goes = letGo.get_future().share();
        std::atomic<int> writesOnTheGameThread{0};
        ssize_t write(int fd, const void* data, std::size_t size) override {
            if (std::this_thread::get_id() == game) ++writesOnTheGameThread;
            else goes.wait();
            return FileSystem::write(fd, data, size);
        }
    };
    auto owned = std::make_unique<HeldDisk>();
    HeldDisk* disk = owned.get();
    FileSystem::install(std::move(owned));
    const std::string path = writableDir() + "settings.json";
    KeyValueStore store(path);
    for (int choice = 1; choice <= 3; ++choice) {
        store.setInteger("DressNo", choice);
        EXPECT_TRUE(store.flush());
    }
    savePngInBackground(Image::filled(4, 4, {1, 2, 3, 255}), writableDir() + "Image_Save.png", nullptr);
    store.setInteger("StickNo", 2);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(disk->writesOnTheGameThread, 0);
    disk->letGo.set_value();
    BackgroundWriter::instance().finish();
    FileSystem::install(nullptr);
    // the last value asked for is the one the file ends with, and the picture is there too
    EXPECT_EQ(KeyValueStore(path).getInteger("DressNo"), 3);
    EXPECT_EQ(KeyValueStore(path).getInteger("StickNo"), 2);
    EXPECT_EQ(Image::load(writableDir() + "Image_Save.png").width, 4);
    EXPECT_FALSE(anyMatching(writableDir(), ".tmp"));
}

TEST_F(ServicesTest, DamagedOrMissingFileGivesDefaultsAndOneLogLine) {
    const std::string damaged[] = {
        "{\"DressNo\": 3,",            // cut off mid-write
        "\x89PNG garbage",             // not text at all
        "{\"DressNo\": three}",        // not a number
        "",                            // empty
        "{\"a\": 1} trailing",
        "[1, 2]",                      // not an object
        "{\"DressNo\": \"3\"}",        // a string, not a number
        "{\"DressNo\": 99999999999}",  // no int holds it
        "{\"AdScaleRatio\": 1e60}",    // no float holds it
    };
    std::string path = writableDir() + "settings.json";
    for (const auto& text : damaged) {
        SCOPED_TRACE(text);
        spit(path, text);
        std::size_t before = logLines().size();
        KeyValueStore store(path);
        EXPECT_TRUE(store.entries().empty());
        EXPECT_EQ(store.getInteger("DressNo", 1), 1);
        EXPECT_EQ(logLines().size(), before + 1);
        EXPECT_NE(logLines().back().find("damaged"), std::string::npos);
        // the damaged file is kept aside, and the next save writes a good one
        EXPECT_TRUE(fs::exists(path + ".damaged"));
        store.setInteger("DressNo", 2);
        ASSERT_TRUE(flushed(store));
        EXPECT_EQ(KeyValueStore(path).getInteger("DressNo"), 2);
        fs::remove(path + ".damaged");
    }
    fs::remove(path);
    std::size_t before = logLines().size();
    KeyValueStore fresh(path);
    EXPECT_TRUE(fresh.entries().empty());
    EXPECT_EQ(logLines().size(), before + 1);
}

TEST_F(ServicesTest, EveryDamagedFileIsKeptUnderANameOfItsOwn) {
    const std::string path = writableDir() + "settings.json";
    const std::vector<std::string> texts = {"{\"DressNo\": 3,", "{\"DressNo\": 4,", "{\"DressNo\": 5,"};
    for (const auto& text : texts) {
        spit(path, text);
        KeyValueStore store(path);
        EXPECT_FALSE(fs::exists(path)) << "set aside";
        store.setInteger("DressNo", 1);
        ASSERT_TRUE(flushed(store));
    }
    // every one of them is still there, whole, each under its own name
    std::vector<std::string> kept;
    for (const auto& e : fs::directory_iterator(writableDir())) {
        const std::string name = e.path().filename().string();
        if (name.rfind("settings.json.damaged", 0) == 0) kept.push_back(slurp(e.path().string()));
    }
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, texts);
    EXPECT_EQ(KeyValueStore(path).getInteger("DressNo"), 1);
}

TEST_F(ServicesTest, AFileThatHoldsTheValuesAlreadyIsNotWrittenAgain) {
    const std::string path = writableDir() + "settings.json";
    {
        KeyValueStore first(path);
        first.setInteger("DressNo", 1);
        ASSERT_TRUE(flushed(first));
    }
    // a stand-in that the store would replace with its own text on any write
    spit(path, "{\"DressNo\": 1}");
    KeyValueStore store(path);
    store.setInteger("DressNo", 1);
    EXPECT_TRUE(flushed(store));
    EXPECT_EQ(slurp(path), "{\"DressNo\": 1}") << "same values: not written";
    store.setInteger("DressNo", 2);
    ASSERT_TRUE(flushed(store));
    EXPECT_EQ(KeyValueStore(path).getInteger("DressNo"), 2);
    const std::string written = slurp(path);
    spit(path, "{\"DressNo\": 2}");
    EXPECT_TRUE(flushed(store));
    EXPECT_EQ(slurp(path), "{\"DressNo\": 2}") << "as last saved: not written";
    store.setInteger("DressNo", 1);
    ASSERT_TRUE(flushed(store));
    EXPECT_NE(slurp(path), written);
    EXPECT_EQ(KeyValueStore(path).getInteger("DressNo"), 1);
}

TEST_F(ServicesTest, SettingsThatCannotBeSavedKeepTheOldFileAndAreSavedOnceTheyCan) {
    const std::string path = writableDir() + "settings.json";
    {
        KeyValueStore old(path);
        old.setInteger("DressNo", 1);
        old.setInteger("StickNo", 7);
        ASSERT_TRUE(flushed(old));
    }
    KeyValueStore store(path);
    store.setInteger("DressNo", 2);
    {
        // the disk fills up a few bytes into the new file
        ScopedFakeFileSystem disk;
        disk->spaceLeft = 5;
        const std::size_t before = logLines().size();
        EXPECT_TRUE(flushed(store));
        const auto lines = logLines();
        ASSERT_EQ(lines.size(), before + 2);
        EXPECT_NE(lines[before].find("cannot save " + path), std::string::npos) << lines[before];
        EXPECT_NE(lines[before + 1].find("was not saved; the values stay in memory"), std::string::npos)
            << lines[before + 1];
    }
    // the next start reads the old file whole; the running game keeps the new choice
    KeyValueStore nextStart(path);
    EXPECT_FALSE(nextStart.keepsFileAsFound());
    EXPECT_EQ(nextStart.getInteger("DressNo"), 1);
    EXPECT_EQ(nextStart.getInteger("StickNo"), 7);
    EXPECT_EQ(store.getInteger("DressNo"), 2);
    // with room again, the next save writes it, though nothing changed since the failed one
    ASSERT_TRUE(flushed(store));
    EXPECT_EQ(KeyValueStore(path).getInteger("DressNo"), 2);
    EXPECT_EQ(KeyValueStore(path).getInteger("StickNo"), 7);
}

TEST_F(ServicesTest, ADamagedFileThatCannotBeSetAsideIsNeverWrittenOver) {
    const std::string path = writableDir() + "settings.json";
    {
        // damaged, and the rename that would set it aside fails
        spit(path, "{\"DressNo\": 3,");
        ScopedFakeFileSystem disk;
        // With rename failing, the damaged text stays under the settings name. A save would
        // destroy the only copy, so the store refuses to write for as long as it lives.
        disk->failing = {"rename"};
        KeyValueStore store(path);
        EXPECT_TRUE(store.keepsFileAsFound());
        store.setInteger("DressNo", 2);
        EXPECT_EQ(store.getInteger("DressNo"), 2) << "the game runs on from memory";
        // Taken after opening, so what was logged about the damaged file itself is not counted.
        // The two refused saves together add one line.
        const std::size_t before = logLines().size();
        EXPECT_FALSE(store.flush());
        EXPECT_FALSE(store.flush());
        EXPECT_EQ(logLines().size(), before + 1) << "said once";
        EXPECT_EQ(slurp(path), "{\"DressNo\": 3,");
    }
}

TEST_F(ServicesTest, AValueNotANumberNeverSpoilsTheFile) {
    // a NaN written as it is would make the next load throw away every setting
    std::string path = writableDir() + "settings.json";
    {
        KeyValueStore store(path);
        store.setInteger("DressNo", 4);
        store.setFloat("AdScaleRatio", 1.5f);
        std::size_t before = logLines().size();
        store.setFloat("AdScaleRatio", std::nanf(""));
        store.setFloat("Huge", std::numeric_limits<float>::infinity());
        EXPECT_EQ(logLines().size(), before + 2);
        store.setFloat("Big", 3e9f);
        ASSERT_TRUE(flushed(store));
    }
    KeyValueStore again(path);
    EXPECT_EQ(again.getInteger("DressNo"), 4);
    EXPECT_FLOAT_EQ(again.getFloat("AdScaleRatio"), 1.5f);
    EXPECT_FALSE(again.entries().count("Huge"));
    EXPECT_EQ(again.getInteger("Big"), std::numeric_limits<int>::max()) << "read as an int, it saturates";
}

// ---- files -----------------------------------------------------------------------------------

TEST_F(ServicesTest, LookupTriesSearchPathsThenAssetRootsAndTheirSubfolders) {
    auto& files = FileUtils::instance();
    // The file lookup is shared by the whole process. The roots are remembered here and put back
    // on the last line, or later tests would search this test's folder.
    auto savedRoots = files.assetRoots();
    std::string root = writableDir() + "assets/";
    // Subfolders let a bare name find its file: star.png is looked up without saying images/.
    spit(root + "images/star.png", "root star");
    spit(root + "sounds/Tap_Sound.mp3", "tap");
    spit(root + "Image_Save.png", "packaged");
    spit(writableDir() + "Image_Save.png", "written");
    files.setAssetRoots({root});
    EXPECT_EQ(files.fullPathFor("star.png"), root + "images/star.png");
    EXPECT_EQ(files.fullPathFor("Tap_Sound.mp3"), root + "sounds/Tap_Sound.mp3");
    // the writable folder is a search path and wins over the packaged file of the same name
    EXPECT_EQ(files.fullPathFor("Image_Save.png"), writableDir() + "Image_Save.png");
    EXPECT_EQ(files.readText("Image_Save.png").value_or(""), "written");
    EXPECT_EQ(files.fullPathFor(root + "images/star.png"), root + "images/star.png") << "absolute paths as they are";
    // Three calls follow for the same missing name, and together they add one log line.
    std::size_t before = logLines().size();
    EXPECT_EQ(files.fullPathFor("nowhere.png"), "");
    EXPECT_FALSE(files.exists("nowhere.png"));
    EXPECT_FALSE(files.readBytes("nowhere.png"));
    EXPECT_EQ(logLines().size(), before + 1);
    files.setAssetRoots(savedRoots);
}

TEST_F(ServicesTest, WriteAtomicallyReplacesWholeFiles) {
    std::string path = writableDir() + "deep/er/picture.bin";
    // Going from 200000 bytes to 3 shows that nothing of the longer file is left behind. The first
    // write also makes the missing folders deep/er.
    std::string big(200000, 'x');
    ASSERT_TRUE(FileUtils::writeAtomically(path, big.data(), big.size()));
    ASSERT_TRUE(FileUtils::writeAtomically(path, "new", 3));
    EXPECT_EQ(slurp(path), "new");
    EXPECT_FALSE(anyMatching(writableDir() + "deep/er", ".tmp"));
}

// ---- random ----------------------------------------------------------------------------------

TEST_F(ServicesTest, ShuffleSwapsEachPositionWithOneAtOrAfterIt) {
    // From the default seed, std::mt19937 first gives 3499211612, 581869302, 3890346734,
    // 3586334585. Scaled into [i, 4] these choose j = 4, 1, 4, 4 (n * r >> 32, then + i):
    //   i=0: swap 0,4 -> 4 1 2 3 0;  i=1: stays;  i=2: swap 2,4 -> 4 1 0 3 2;  i=3: swap 3,4 -> 4 1 0 2 3
    std::vector<int> v = {0, 1, 2, 3, 4};
    // The choice for position i scales a draw r by the n = 5 - i places left. For i=2, 3 *
    // 3890346734 / 2^32 is about 2.72, so 2, and j = 2 + 2 = 4. The last position has no choice
    // left, so five elements take four draws.
    random::reseedShuffle();
    random::shuffle(v.begin(), v.end());
    EXPECT_EQ(v, (std::vector<int>{4, 1, 0, 2, 3}));
    // the engine is one process-wide stream: the next shuffle goes on from there, a reseed repeats
    std::vector<int> w = {0, 1, 2, 3, 4};
    random::shuffle(w.begin(), w.end());
    EXPECT_NE(w, v);
    random::reseedShuffle();
    std::vector<int> u = {0, 1, 2, 3, 4};
    random::shuffle(u.begin(), u.end());
    EXPECT_EQ(u, v);
    std::vector<int> one = {7};
    random::shuffle(one.begin(), one.end());
    EXPECT_EQ(one, std::vector<int>{7});
}

TEST_F(ServicesTest, SeededSourceRepeatsAndCanBeReplaced) {
    // Two sources with the same seed must agree draw by draw, and a neighbouring seed must give
    // another sequence.
    auto a = random::makeSeededSource(42), b = random::makeSeededSource(42), c = random::makeSeededSource(43);
    std::vector<std::uint32_t> xa, xb, xc;
    for (int i = 0; i < 8; ++i) {
        xa.push_back(a->next());
        xb.push_back(b->next());
        xc.push_back(c->next());
    }
    EXPECT_EQ(xa, xb);
    EXPECT_NE(xa, xc);

    struct Fixed : RandomSource {
        std::uint32_t next() override { return 7; }
    };
    random::setSource(std::make_unique<Fixed>());
    // 7 % 5 + 1 = 3, so the draw came from the replacement.
    EXPECT_EQ(random::next() % 5 + 1, 3u);
    // The source is process-wide, so leaving the fixed one in place would give later tests nothing
    // but 7.
    random::setSource(nullptr);  // back to the system source
    std::uint32_t first = random::next();
    bool varied = false;
    // Two equal draws in a row are possible from a real source, so up to eight more are tried
    // before calling it constant.
    for (int i = 0; i < 8 && !varied; ++i) varied = random::next() != first;
    EXPECT_TRUE(varied);
}

// ---- audio and log ---------------------------------------------------------------------------

TEST_F(ServicesTest, RecordingAudioLogsEveryCallWithTheGameTime) {
    runScene(Scene::create());
    advance(0.5);
    // The qualified name is the way game code reaches the audio; the fixture's own audio() below
    // shows what was recorded from those calls.
    auto& a = engine::audio();
    std::uint32_t first = a.playEffect("Ring.mp3", false, 1, 0, 1);
    std::uint32_t second = a.playEffect("Ring.mp3", false, 1, 0, 0.4f);
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    a.stopEffect(first);
    a.playBackgroundMusic("music_game.mp3", true);
    a.setBackgroundMusicVolume(0.1f);
    a.pauseBackgroundMusic();
    EXPECT_FALSE(a.isBackgroundMusicPlaying());
    a.resumeBackgroundMusic();
    EXPECT_TRUE(a.isBackgroundMusicPlaying());
    const auto& calls = audio().calls();
    // Two effects, a stop, and four music calls make seven. Asking whether music is playing is not
    // recorded, so the indices below follow the order of the commands.
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[0].call, "playEffect");
    EXPECT_NEAR(calls[0].timeSec, now(), 1e-9);
    // Running the scene takes one frame of 1/60 s, and the half second comes on top of it.
    EXPECT_NEAR(now(), 1.0 / 60 + 0.5, 1e-6);
    EXPECT_EQ(calls[2].call, "stopEffect");
    EXPECT_EQ(calls[2].id, first);
    EXPECT_TRUE(calls[3].loop);
    EXPECT_FLOAT_EQ(calls[4].volume, 0.1f);
    // an effect's own gain, and 1 for a call that sets none
    EXPECT_FLOAT_EQ(calls[0].volume, 1.0f);
    EXPECT_FLOAT_EQ(calls[1].volume, 0.4f);
    EXPECT_FLOAT_EQ(calls[2].volume, 1.0f);
    EXPECT_EQ(audio().currentMusic(), "music_game.mp3");
    EXPECT_EQ(effects(), (std::vector<std::string>{"Ring.mp3", "Ring.mp3"}));
}

TEST_F(ServicesTest, RecordingAudioStopsRecordingAtItsLimitButKeepsPlaying) {
    auto inner = std::make_unique<RecordingAudio>();
    // A borrowed pointer: the recorder owns the inner one from the next line on, and it is valid
    // while `recorder` lives.
    RecordingAudio* played = inner.get();
    RecordingAudio recorder(std::move(inner));
    for (std::size_t i = 0; i < RecordingAudio::kCallLimit + 10; ++i) recorder.stopAllEffects();
    EXPECT_EQ(recorder.calls().size(), RecordingAudio::kCallLimit);
    EXPECT_EQ(played->calls().size(), RecordingAudio::kCallLimit);  // the inner one has its own limit
    // Past the limit a call is still carried out and gets a usable id; only the record has
    // stopped.
    std::uint32_t id = recorder.playEffect("Ring.mp3", false, 1, 0, 1);
    EXPECT_NE(id, 0u);
    int fullLines = 0;
    for (const auto& line : logLines()) fullLines += line.find("call record is full") != std::string::npos;
    EXPECT_EQ(fullLines, 2);  // one for each recorder, however many calls follow
}

TEST_F(ServicesTest, LogLinesCarryTheirLevel) {
    log::info("hello");
    log::error("broken.png could not be read");
    auto lines = logLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "INFO: hello");
    EXPECT_EQ(lines.back(), "ERROR: broken.png could not be read");
}

TEST_F(ServicesTest, NoLogLineCarriesACharacterATerminalWouldActOn) {
    // however a caller quotes outside text, the line that is written shows it, escaped
    const struct {
        std::string raw, written;
    } cases[] = {
        {"title \x1b]0;owned\x07 clear \x1b[2J", "title \\x1B]0;owned\\x07 clear \\x1B[2J"},
        {"C1 \xc2\x9b" "2J and \xc2\x85 next line", "C1 \\u009B2J and \\u0085 next line"},
        {"turned \xe2\x80\xae" "gnp.exe and \xe2\x81\xa6isolated\xe2\x81\xa9", "turned \\u202Egnp.exe and \\u2066isolated\\u2069"},
        {"two\nlines\r\tand DEL\x7f", "two\\nlines\\r\\tand DEL\\x7F"},
        {"not UTF-8 \xff\xc3", "not UTF-8 \\xFF\\xC3"},
        {"kept: \xc3\xa9t\xc3\xa9 \xe2\x80\x94 a\\b \xe2\x80\x8d", "kept: \xc3\xa9t\xc3\xa9 \xe2\x80\x94 a\\b \xe2\x80\x8d"},
    };
    for (const auto& c : cases) {
        log::warn("file not found: " + c.raw);
        EXPECT_EQ(logLines().back(), "WARNING: file not found: " + c.written);
    }
    // the quoting form doubles a backslash too, and keeps the line short
    EXPECT_EQ(log::quoted("a\\b\xc2\x9b"), "'a\\\\b\\u009B'");
    EXPECT_EQ(log::printable(std::string(500, 'x'), 10), std::string(10, 'x') + "\xe2\x80\xa6");

    // a particle file that names its picture with terminal commands, and a broken picture of that name
    const std::string hostile = "\x1b]0;owned\x07\x1b[2J\xc2\x9b\xe2\x80\xae.png";
    spit(writableDir() + hostile, "not a picture");
    spit(writableDir() + "hostile.plist",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
         "<key>maxParticles</key><integer>5</integer>"
         "<key>textureFileName</key><string>" + hostile + "</string></dict></plist>");
    auto particles = ParticleSystem::create("hostile.plist");
    const auto lines = logLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("\\x1B]0;owned\\x07\\x1B[2J\\u009B\\u202E.png") != std::string::npos;
    })) << "the picture's name is in the log, escaped";
    for (const auto& line : lines) {
        for (std::size_t i = 0; i < line.size(); ++i) {
            const auto b = static_cast<unsigned char>(line[i]);
            ASSERT_FALSE(b < 0x20 || b == 0x7f) << line;
            ASSERT_FALSE(b == 0xc2 && i + 1 < line.size() && static_cast<unsigned char>(line[i + 1]) < 0xa0) << line;
            ASSERT_NE(line.substr(i, 3), "\xe2\x80\xae") << line;
        }
    }
}

TEST_F(ServicesTest, LogHistoryStopsGrowingAtItsLimitAndSaysSo) {
    // a warning repeated every frame of a long session must not eat memory
    const std::size_t start = log::history().size();
    // The limit counts the lines already in the history, so the allowance of five is added to
    // them.
    log::setHistoryLimit(start + 5);
    for (int i = 0; i < 50; ++i) log::warn("no free channel for Ring.mp3");
    const std::vector<std::string> lines(log::history().begin() + std::ptrdiff_t(start), log::history().end());
    // Set back before the checks, as a failing ASSERT would leave the test and keep the small
    // limit for those after it. The lines were copied first.
    log::setHistoryLimit(log::kDefaultHistoryLimit);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "WARNING: no free channel for Ring.mp3") << "the history keeps its start";
    // The notice takes the last of the five places, so of the 50 warnings only the earliest are
    // kept.
    EXPECT_NE(lines.back().find("log history is full"), std::string::npos);
}
