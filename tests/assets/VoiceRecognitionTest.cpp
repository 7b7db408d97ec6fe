// Every spoken file of the game must say its own text to an independent listener: Debian's
// pocketsphinx recogniser with its US English model. The asset generator lists each spoken file,
// its text and the words to be heard in assets/voices/<group>.tsv, so voices added later are
// checked without touching this test.
//
// Before listening, each file is checked for silence, clipping and a cut at either end. Then one
// recogniser process decodes every file, each against a grammar of its own alternatives: every
// text of the game (letter names included, each whole text one alternative, so a phrase competes
// as a phrase) except the texts that sound like it but for one consonant ("b" and "d", "a" and
// "yay", "n" and "m"): in a syllable heard on its own this recogniser cannot tell those apart;
// and except the few texts the voice list names as ones it always hears in this file's place
// (measured by the generator, see RECOGNISER_ALIKE in tools/assets/style.py). The file is heard after a carrier phrase in the same voice ("Please say the word ..."), as in
// listening tests of synthetic speech: the recogniser adapts to the voice on it, which a single
// syllable is too short for. A file fails, by name, when the recogniser hears anything else.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kModelDir = "/usr/share/pocketsphinx/model/en-us";
constexpr int kRate = 44100;            // the game's sounds
constexpr int kRecogniserRate = 16000;  // the acoustic model's

struct Voice {
    std::string list, file, text, heard;
    std::set<std::string> alike;        // texts the generator knows the recogniser hears instead
    std::vector<std::int16_t> samples;  // mono at kRate
};

// Collects one message per fault; used as `Fault{faults} << "..." << ...;`.
struct Fault {
    std::vector<std::string>& out;
    std::ostringstream text{};
    ~Fault() { out.push_back(text.str()); }
    template <class T>
    Fault& operator<<(const T& v) {
        text << v;
        return *this;
    }
};

std::string assetRoot() {
    const auto& roots = engine::FileUtils::instance().assetRoots();
    return roots.empty() ? std::string{} : roots.front();
}

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, sep)) out.push_back(part);
    return out;
}

std::vector<std::string> words(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Every list under <assets>/voices, in name order.
std::vector<Voice> readVoiceLists(const std::string& root, std::vector<std::string>& faults) {
    std::vector<fs::path> lists;
    std::error_code ec;
    for (const auto& f : fs::directory_iterator(root + "voices", ec))
        if (f.path().extension() == ".tsv" && f.path().filename().string()[0] != '_') lists.push_back(f.path());
    std::sort(lists.begin(), lists.end());
    std::vector<Voice> out;
    for (const auto& p : lists) {
        std::ifstream in(p);
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line.front() == '#') continue;
            const auto cols = split(line, '\t');
            if (cols.size() != 3 && cols.size() != 4) {
                Fault{faults} << p.filename().string() << ": not three or four columns: " << line;
                continue;
            }
            Voice v{p.filename().string(), cols[0], cols[1], cols[2], {}, {}};
            if (cols.size() == 4)
                for (const auto& a : split(cols[3], '|'))
                    if (!a.empty()) v.alike.insert(a);
            out.push_back(v);
        }
    }
    return out;
}

// Peak-relative loudness of the sound in 10 ms windows.
struct Shape {
    int peak = 0;
    double seconds = 0, soundSeconds = 0, startLevel = 0, endLevel = 0;
    bool clipped = false;
};

Shape shapeOf(const std::vector<std::int16_t>& s) {
    Shape r;
    r.seconds = double(s.size()) / kRate;
    for (const auto v : s) r.peak = std::max(r.peak, std::abs(int(v)));
    int run = 0;
    for (const auto v : s) {
        run = std::abs(int(v)) >= 32000 ? run + 1 : 0;
        if (run >= 3) r.clipped = true;  // flat tops: the wave was cut at full scale
    }
    if (r.peak == 0) return r;
    const std::size_t window = kRate / 100;
    auto levelAt = [&](std::size_t from) {
        int m = 0;
        for (std::size_t i = from; i < std::min(s.size(), from + window); ++i) m = std::max(m, std::abs(int(s[i])));
        return double(m) / r.peak;
    };
    int loud = 0;
    for (std::size_t i = 0; i < s.size(); i += window)
        if (levelAt(i) > 0.03) ++loud;  // within 30 dB of the peak
    r.soundSeconds = loud * 0.01;
    // the decoder's own lead-in may come first: the sound starts at the first non-zero sample
    std::size_t first = 0;
    while (first < s.size() && std::abs(int(s[first])) < 8) ++first;
    r.startLevel = levelAt(first);
    r.endLevel = levelAt(s.size() > window ? s.size() - window : 0);
    return r;
}

// What is wrong with a spoken file before anyone listens to it; empty when nothing is.
std::string signalFault(const Shape& s) {
    std::ostringstream out;
    if (s.peak < 3277) out << "is silent (peak " << s.peak << ")";
    else if (s.soundSeconds < 0.12) out << "has almost no sound (" << s.soundSeconds << " s)";
    else if (s.clipped) out << "is clipped (flat tops at full scale)";
    else if (s.startLevel > 0.3) out << "starts in the middle of a sound (cut at the start)";
    else if (s.endLevel > 0.1) out << "ends in the middle of a sound (cut short)";
    return out.str();
}

std::vector<std::int16_t> decodeMono(const std::string& path, std::string& error) {
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
    if (!chunk) {
        error = Mix_GetError();
        return {};
    }
    const auto* p = reinterpret_cast<const std::int16_t*>(chunk->abuf);
    std::vector<std::int16_t> out(p, p + chunk->alen / 2);
    Mix_FreeChunk(chunk);
    return out;
}


std::vector<std::int16_t> resample(const std::vector<std::int16_t>& in) {
    SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_S16SYS, 1, kRate, AUDIO_S16SYS, 1, kRecogniserRate);
    if (!stream) return {};
    SDL_AudioStreamPut(stream, in.data(), int(in.size() * 2));
    SDL_AudioStreamFlush(stream);
    std::vector<std::int16_t> out(std::size_t(SDL_AudioStreamAvailable(stream)) / 2);
    SDL_AudioStreamGet(stream, out.data(), int(out.size() * 2));
    SDL_FreeAudioStream(stream);
    return out;
}

// The recogniser hears the carrier phrase, a short gap, then the file, in a quiet room: 0.3 s
// before and after, under a faint steady hiss (its silence model expects some noise; digital
// zeros throw its noise estimate off).
void writeForRecogniser(const fs::path& raw, const std::vector<std::int16_t>& carrier,
                        const std::vector<std::int16_t>& voice) {
    const std::size_t pad = kRecogniserRate * 3 / 10;
    std::vector<std::int16_t> out(pad, 0);
    out.insert(out.end(), carrier.begin(), carrier.end());
    out.insert(out.end(), kRecogniserRate / 10, 0);
    out.insert(out.end(), voice.begin(), voice.end());
    out.insert(out.end(), pad, 0);
    std::uint32_t seed = 12345;
    double hiss = 0;
    for (auto& v : out) {
        seed = seed * 1664525u + 1013904223u;
        const double white = (double(seed >> 8) / double(1u << 24)) * 2.0 - 1.0;
        hiss = 0.9 * hiss + 0.1 * white;  // a little duller than white noise, about -55 dBFS
        v = std::int16_t(std::clamp(int(v) + int(std::lround(hiss * 300.0)), -32768, 32767));
    }
    std::ofstream f(raw, std::ios::binary);
    f.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size() * 2));
}

using Dictionary = std::map<std::string, std::vector<std::string>>;  // word -> its dictionary lines

// The recogniser's pronunciations for the given words (all of their variants).
Dictionary pronunciations(const std::set<std::string>& wanted) {
    Dictionary out;
    std::ifstream in(std::string(kModelDir) + "/cmudict-en-us.dict");
    std::string line;
    while (std::getline(in, line)) {
        const auto space = line.find(' ');
        if (space == std::string::npos) continue;
        std::string word = line.substr(0, space);
        if (const auto paren = word.find('('); paren != std::string::npos) word.resize(paren);
        if (wanted.count(word)) out[word].push_back(line);
    }
    return out;
}

// Every way the recogniser's dictionary says a text, as phone strings.
std::vector<std::vector<std::string>> phonesOf(const std::string& text, const Dictionary& dict) {
    std::vector<std::vector<std::string>> out{{}};
    for (const auto& w : words(text)) {
        const auto it = dict.find(w);
        if (it == dict.end()) return {};
        std::vector<std::vector<std::string>> longer;
        for (const auto& line : it->second) {
            const auto phones = words(line.substr(line.find(' ') + 1));
            for (const auto& start : out) {
                auto p = start;
                p.insert(p.end(), phones.begin(), phones.end());
                longer.push_back(p);
            }
        }
        out = longer;
    }
    return out;
}

// The phrase every file is heard after (voices/_carrier.tsv: one line, file, text, words heard).
Voice readCarrier(const std::string& root, std::vector<std::string>& faults) {
    std::ifstream in(root + "voices/_carrier.tsv");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line.front() == '#') continue;
        const auto cols = split(line, '\t');
        if (cols.size() >= 3) return {"_carrier.tsv", cols[0], cols[1], cols[2], {}, {}};
    }
    Fault{faults} << "no carrier phrase in " << root << "voices/_carrier.tsv";
    return {};
}

bool isVowel(const std::string& phone) {
    static const std::set<std::string> vowels = {"AA", "AE", "AH", "AO", "AW", "AY", "EH", "ER",
                                                 "EY", "IH", "IY", "OW", "OY", "UH", "UW"};
    return vowels.count(phone) > 0;
}

// Phone strings that are the same from their first vowel on, or differ by exactly one consonant
// changed, added or dropped.
bool oneConsonantApart(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    if (a == b) return true;
    auto fromVowel = [](const std::vector<std::string>& p) {
        return std::vector<std::string>(std::find_if(p.begin(), p.end(), isVowel), p.end());
    };
    if (fromVowel(a) == fromVowel(b)) return true;
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    std::size_t ja = a.size(), jb = b.size();
    while (ja > i && jb > i && a[ja - 1] == b[jb - 1]) --ja, --jb;
    // what is left between the common start and the common end
    const std::vector<std::string> restA(a.begin() + long(i), a.begin() + long(ja)),
        restB(b.begin() + long(i), b.begin() + long(jb));
    if (restA.size() + restB.size() == 0 || restA.size() > 1 || restB.size() > 1) return false;
    for (const auto& p : restA) if (isVowel(p)) return false;
    for (const auto& p : restB) if (isVowel(p)) return false;
    return true;
}

// Two texts sound alike when some way of saying one is some way of saying the other but for one
// consonant.
bool soundAlike(const std::string& a, const std::string& b, const Dictionary& dict) {
    for (const auto& pa : phonesOf(a, dict))
        for (const auto& pb : phonesOf(b, dict))
            if (oneConsonantApart(pa, pb)) return true;
    return false;
}

// A Sphinx finite-state grammar: each alternative, after the prefix, a chain of words from the
// start to the end.
std::string fsgText(const std::string& name, const std::string& prefix, const std::vector<std::string>& alternatives) {
    std::ostringstream body;
    int states = 2;
    const double p = 1.0 / double(alternatives.size());
    for (const auto& alt : alternatives) {
        auto w = words(prefix + " " + alt);
        int from = 0;
        for (std::size_t i = 0; i < w.size(); ++i) {
            const bool last = i + 1 == w.size();
            const int to = last ? 1 : states++;
            body << "TRANSITION " << from << ' ' << to << ' ' << (i == 0 ? p : 1.0) << ' ' << w[i] << '\n';
            from = to;
        }
    }
    std::ostringstream out;
    out << "FSG_BEGIN " << name << "\nNUM_STATES " << states << "\nSTART_STATE 0\nFINAL_STATE 1\n"
        << body.str() << "FSG_END\n";
    return out.str();
}

std::string findOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    for (const auto& dir : split(path ? path : "/usr/bin:/bin", ':')) {
        const fs::path candidate = fs::path(dir) / program;
        if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return {};
}

std::string readAll(const fs::path& p) {
    std::ifstream f(p);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Opens a silent audio device for decoding (mono, the game's rate) and closes it again.
struct Decoder {
    bool open = false;
    Decoder() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (SDL_Init(SDL_INIT_AUDIO) != 0) return;
        Mix_Init(MIX_INIT_MP3);
        open = Mix_OpenAudio(kRate, AUDIO_S16SYS, 1, 1024) == 0;
    }
    ~Decoder() {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }
};

struct Verdict {
    std::vector<std::string> faults;  // one line per bad file (or per broken list)
    int listed = 0, recognised = 0;
};

// Checks and listens to every voice listed under `root` (an asset folder ending in "/"), with
// `work` as scratch space.
Verdict listenToEveryVoice(const std::string& root, const fs::path& work) {
    Verdict verdict;
    auto& faults = verdict.faults;
    const std::string recogniser = findOnPath("pocketsphinx_batch");
    std::error_code ec;
    fs::create_directories(work, ec);
    std::vector<Voice> voices = readVoiceLists(root, faults);
    verdict.listed = int(voices.size());
    const Voice carrierVoice = readCarrier(root, faults);
    const std::string carrierWords = carrierVoice.heard;
    std::vector<std::int16_t> carrier;
    std::vector<const Voice*> listening;
    {
        Decoder decoder;
        if (!decoder.open) {
            Fault{faults} << "no audio device to decode with: " << Mix_GetError();
            return verdict;
        }
        std::string error;
        carrier = resample(decodeMono(root + "voices/" + carrierVoice.file, error));
        if (carrier.empty()) {
            Fault{faults} << "the carrier phrase voices/" << carrierVoice.file << " does not decode: " << error;
            return verdict;
        }
        for (auto& v : voices) {
            const std::string name = v.list + ": " + v.file + " (\"" + v.text + "\")";
            v.samples = decodeMono(root + "sounds/" + v.file, error);
            if (v.samples.empty()) {
                Fault{faults} << name << " does not decode: " << error;
                continue;
            }
            if (const std::string fault = signalFault(shapeOf(v.samples)); !fault.empty()) {
                Fault{faults} << name << " " << fault;
                continue;
            }
            if (words(v.heard).empty()) {
                Fault{faults} << name << " lists no words to hear";
                continue;
            }
            listening.push_back(&v);
        }
    }
    if (listening.empty()) return verdict;

    std::set<std::string> vocabulary;
    // every word must be one the recogniser knows
    for (const auto& v : voices)
        for (const auto& w : words(v.heard)) vocabulary.insert(w);
    for (char c = 'a'; c <= 'z'; ++c) vocabulary.insert(std::string(1, c));
    for (const auto& w : words(carrierWords)) vocabulary.insert(w);
    const auto dict = pronunciations(vocabulary);
    {
        std::ofstream out(work / "words.dict");
        for (const auto& [word, lines] : dict)
            for (const auto& l : lines) out << l << '\n';
    }
    auto known = [&](const std::string& text) {
        const auto w = words(text);
        return std::all_of(w.begin(), w.end(), [&](const std::string& x) { return dict.count(x) > 0; });
    };
    std::erase_if(listening, [&](const Voice* v) {
        if (known(v->heard)) return false;
        Fault{faults} << v->list << ": " << v->file << ": the recogniser's dictionary lacks a word of \"" << v->heard
                      << "\"; give S.voice the words it knows as heard=";
        return true;
    });
    if (listening.empty()) return verdict;

    // one grammar per file: every text of the game but those that sound like it
    std::set<std::string> textSet;
    for (const auto& v : voices)
        if (known(v.heard)) textSet.insert(v.heard);
    for (char c = 'a'; c <= 'z'; ++c) textSet.insert(std::string(1, c));
    const std::vector<std::string> allTexts(textSet.begin(), textSet.end());
    std::map<std::string, std::string> grammarOf;  // file -> its grammar
    std::map<std::vector<std::string>, std::string> grammars;
    for (const auto* v : listening) {
        std::vector<std::string> alternatives;
        for (const auto& t : allTexts)
            if (t == v->heard || (!soundAlike(t, v->heard, dict) && !v->alike.count(t))) alternatives.push_back(t);
        auto [it, fresh] = grammars.emplace(alternatives, "g" + std::to_string(grammars.size()));
        if (fresh) std::ofstream(work / (it->second + ".fsg")) << fsgText(it->second, carrierWords, alternatives);
        grammarOf[v->file] = it->second;
    }
    std::ofstream ctl(work / "files.ctl"), grammarList(work / "grammars.ctl");
    for (std::size_t i = 0; i < listening.size(); ++i) {
        writeForRecogniser(work / ("u" + std::to_string(i) + ".raw"), carrier, resample(listening[i]->samples));
        ctl << "u" << i << '\n';
        grammarList << grammarOf[listening[i]->file] << '\n';
    }
    ctl.close();
    grammarList.close();
    const auto result = testsupport::runProcess(
        {recogniser, "-hmm", std::string(kModelDir) + "/en-us", "-dict", (work / "words.dict").string(),
         "-adcin", "yes", "-cepdir", work.string(), "-cepext", ".raw", "-ctl", (work / "files.ctl").string(),
         "-fsgctl", (work / "grammars.ctl").string(), "-fsgdir", work.string(), "-fsgext", ".fsg",
         // the files are clean: spectral noise removal would only smear the room's hiss into them
         "-remove_noise", "no", "-hyp", (work / "heard.txt").string(), "-logfn", (work / "log.txt").string()},
        work);
    if (result.status != 0) {
        Fault{faults} << "the recogniser failed:\n" << readAll(work / "log.txt").substr(0, 4000);
        return verdict;
    }

    // "<words> (<id> <score>)" per file; the carrier's words come first
    std::vector<std::string> heard(listening.size());
    std::istringstream lines(readAll(work / "heard.txt"));
    for (std::string line; std::getline(lines, line);) {
        const auto open = line.rfind('(');
        if (open == std::string::npos) continue;
        const auto id = words(line.substr(open + 1));
        if (id.empty() || id[0].size() < 2) continue;
        const std::size_t i = std::stoul(id[0].substr(1));
        auto said = words(line.substr(0, open));
        const auto carried = words(carrierWords);
        if (said.size() >= carried.size() && std::equal(carried.begin(), carried.end(), said.begin()))
            said.erase(said.begin(), said.begin() + long(carried.size()));
        else
            said.clear();
        std::string text;
        for (const auto& w : said) text += (text.empty() ? "" : " ") + w;
        if (i < heard.size()) heard[i] = text;
    }
    for (std::size_t i = 0; i < listening.size(); ++i) {
        const Voice* v = listening[i];
        const std::string& said = heard[i];
        if (said == v->heard) {
            ++verdict.recognised;
            continue;
        }
        Fault{faults} << v->list << ": " << v->file << " should say \"" << v->heard << "\" but the recogniser heard "
                      << (said.empty() ? std::string("nothing it could match") : "\"" + said + "\"");
    }
    return verdict;
}

class VoiceRecognitionTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::setEchoToStderr(false);
        ASSERT_FALSE(findOnPath("pocketsphinx_batch").empty())
            << "pocketsphinx_batch is not installed: run scripts/install-deps";
        ASSERT_TRUE(fs::exists(std::string(kModelDir) + "/en-us/mdef"))
            << "the recogniser's US English model is missing: run scripts/install-deps";
        char tmpl[] = "/tmp/tiara-voices-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        work_ = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(work_, ec);
    }
    fs::path work_;
};

TEST_F(VoiceRecognitionTest, EverySpokenFileSaysItsOwnText) {
    const std::string root = assetRoot();
    const Verdict v = listenToEveryVoice(root, work_);
    EXPECT_GT(v.listed, 0) << "no spoken files listed under " << root << "voices/";
    for (const auto& f : v.faults) ADD_FAILURE() << f;
    std::cout << "[ voices ] " << v.recognised << " of " << v.listed << " spoken files recognised as their own text\n";
}

void writeWav(const fs::path& path, const std::vector<std::int16_t>& samples) {
    auto u32 = [](std::ofstream& f, std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& f, std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream f(path, std::ios::binary);
    const auto bytes = std::uint32_t(samples.size() * 2);
    f.write("RIFF", 4);
    u32(f, 36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(f, 16);
    u16(f, 1);
    u16(f, 1);
    u32(f, kRate);
    u32(f, kRate * 2);
    u16(f, 2);
    u16(f, 16);
    f.write("data", 4);
    u32(f, bytes);
    f.write(reinterpret_cast<const char*>(samples.data()), std::streamsize(bytes));
}

// A small asset folder made from shipped voices, each doctored in one way (the decoder reads the
// WAVs written under the .mp3 names by their content): each must be named with its fault, and
// the untouched one must pass.
TEST_F(VoiceRecognitionTest, NamesEachFileThatIsSilentClippedCutOrSaysAnotherWord) {
    const std::string shipped = assetRoot();
    std::vector<std::string> ignored;
    std::map<std::string, Voice> byFile;
    for (auto& v : readVoiceLists(shipped, ignored)) byFile[v.file] = v;
    const std::vector<std::string> picked = {"Sound1.mp3", "Sound2.mp3", "Number_1.mp3", "Number_3.mp3",
                                             "Sound5.mp3", "Sound26.mp3"};
    for (const auto& f : picked) ASSERT_TRUE(byFile.count(f)) << f << " is no longer a listed voice";

    const fs::path root = work_ / "assets";
    fs::create_directories(root / "voices");
    fs::create_directories(root / "sounds");
    fs::copy(shipped + "voices/_carrier.tsv", root / "voices");
    const Voice carrier = readCarrier(shipped, ignored);
    fs::copy(shipped + "voices/" + carrier.file, root / "voices");
    {
        std::ofstream list(root / "voices" / "doctored.tsv");
        for (const auto& f : picked) list << f << '\t' << byFile[f].text << '\t' << byFile[f].heard << '\n';
    }
    std::map<std::string, std::vector<std::int16_t>> pcm;
    {
        Decoder decoder;
        ASSERT_TRUE(decoder.open) << Mix_GetError();
        std::string error;
        for (const auto& f : picked) pcm[f] = decodeMono(shipped + "sounds/" + f, error);
    }
    writeWav(root / "sounds" / "Sound1.mp3", pcm["Sound2.mp3"]);  // the two words swapped
    writeWav(root / "sounds" / "Sound2.mp3", pcm["Sound1.mp3"]);
    writeWav(root / "sounds" / "Number_1.mp3", pcm["Number_1.mp3"]);  // as shipped
    writeWav(root / "sounds" / "Number_3.mp3", std::vector<std::int16_t>(kRate / 2, 0));
    auto loud = pcm["Sound5.mp3"];
    for (auto& s : loud) s = std::int16_t(std::clamp(int(s) * 4, -32767, 32767));
    writeWav(root / "sounds" / "Sound5.mp3", loud);
    auto cut = pcm["Sound26.mp3"];
    cut.resize(cut.size() * 55 / 100);
    writeWav(root / "sounds" / "Sound26.mp3", cut);

    const Verdict v = listenToEveryVoice(root.string() + "/", work_ / "scratch");
    std::string all;
    for (const auto& f : v.faults) all += f + "\n";
    EXPECT_EQ(v.faults.size(), 5u) << all;
    EXPECT_EQ(v.recognised, 1) << all;
    for (const std::string expected : {"Sound1.mp3 should say \"apple\"", "Sound2.mp3 should say \"bat\"",
                                       "Number_3.mp3 (\"Three\") is silent", "Sound5.mp3 (\"Elephant\") is clipped",
                                       "Sound26.mp3 (\"Zebra\") ends in the middle of a sound"})
        EXPECT_NE(all.find(expected), std::string::npos) << "missing \"" << expected << "\" in:\n" << all;
    EXPECT_EQ(all.find("Number_1.mp3"), std::string::npos) << all;
}

}  // namespace
