// Play scripts and command lines: what parses, and how a bad line is reported.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "MessageText.h"
#include "Options.h"
#include "Script.h"

using tiara::ScriptCommand;
using Kind = tiara::ScriptCommand::Kind;

namespace {

// One row of the good-line table: the script text and what parsing it must yield. The first pair
// of numbers is compared with the command's from point, the second with its to point. Fields a
// command has no use for are 0 or empty in the row, so the test also holds the parser to leaving
// them at those values.
struct GoodLine {
    const char* text;
    Kind kind;
    float x1, y1, x2, y2;
    double seconds;
    const char* name;
};

TEST(ScriptParse, GoodLines) {
    // The rows also fix the spacing rules: leading blanks, a tab between words and a trailing
    // comment are all skipped. A point may lie outside the 768 by 1024 design area, as -10 2000
    // does.
    const GoodLine cases[] = {
        {"wait 1.5", Kind::Wait, 0, 0, 0, 0, 1.5, ""},
        {"  wait\t0   # settle", Kind::Wait, 0, 0, 0, 0, 0, ""},
        {"tap 384 512", Kind::Tap, 384, 512, 0, 0, 0, ""},
        {"down -10 2000", Kind::Down, -10, 2000, 0, 0, 0, ""},
        {"drag 100 200 300 400 0.25", Kind::Drag, 100, 200, 300, 400, 0.25, ""},
        {"key back", Kind::KeyBack, 0, 0, 0, 0, 0, ""},
        {"shot menu-1_a.v2", Kind::Shot, 0, 0, 0, 0, 0, "menu-1_a.v2"},
        {"dump after_tap", Kind::Dump, 0, 0, 0, 0, 0, "after_tap"},
        {"quit", Kind::Quit, 0, 0, 0, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto r = tiara::parseScript(c.text);
        ASSERT_TRUE(r.ok()) << r.error;
        // Fatal on purpose, since the next line indexes the first command.
        ASSERT_EQ(r.commands.size(), 1u);
        const ScriptCommand& cmd = r.commands[0];
        EXPECT_EQ(cmd.kind, c.kind);
        EXPECT_FLOAT_EQ(cmd.from.x, c.x1);
        EXPECT_FLOAT_EQ(cmd.from.y, c.y1);
        EXPECT_FLOAT_EQ(cmd.to.x, c.x2);
        EXPECT_FLOAT_EQ(cmd.to.y, c.y2);
        EXPECT_DOUBLE_EQ(cmd.seconds, c.seconds);
        EXPECT_EQ(cmd.name, c.name);
        EXPECT_EQ(cmd.line, 1);
    }
}

// Each mention is only a fragment of the message, so the wording around it may change freely.
// Three numbers after tap give the exact "takes 2 arguments", while nine give "got more than 5
// arguments", five being what drag, the longest command here, takes.
TEST(ScriptParse, BadLinesNameTheirLineAndTheFault) {
    const struct {
        const char* text;
        const char* mentions;
    } cases[] = {
        {"jump 1 2", "unknown command 'jump'"},
        {"Tap 1 2", "unknown command 'Tap'"},
        {"tap 1", "takes 2 arguments"},
        {"tap 1 2 3", "takes 2 arguments"},
        {"tap x 2", "'x' is not a number"},
        {"tap 1 nan", "'nan' is not a number"},
        {"tap 1 inf", "'inf' is not a number"},
        {"tap 1 2px", "'2px' is not a number"},
        {"wait", "takes 1 argument"},
        {"wait -1", "seconds must be from 0"},
        {"wait 1e9", "seconds must be from 0"},
        {"drag 1 2 3 4", "takes 5 arguments"},
        {"drag 1 2 3 4 -0.5", "seconds must be from 0"},
        {"key home", "unknown key 'home'"},
        {"key", "takes 1 argument"},
        {"quit now", "takes no arguments"},
        {"shot", "takes 1 argument"},
        {"shot ../escape", "not a plain file name"},
        {"dump /tmp/x", "not a plain file name"},
        {"shot .hidden", "not a plain file name"},
        {"shot a\\b", "not a plain file name"},
        {"move 1 2", "without a touch down"},
        {"up 1 2", "without a touch down"},
        {"down 1 2\ndown 3 4", "while a touch is down"},
        {"down 1 2\ntap 3 4", "while a touch is down"},
        {"down 1 2\ndrag 1 2 3 4 1", "while a touch is down"},
        // points far outside the design area (a stroke to 1e9 is gigabytes of stamps; 1e39 is
        // finite as a double but not as the game's float)
        {"drag 300 500 1e9 1e9 0.05", "points must lie within -100000 to 100000"},
        {"tap 1e39 5", "points must lie within"},
        {"down 5 -100001", "points must lie within"},
        {"tap 1 2 3 4 5 6 7 8 9", "got more than 5 arguments"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = std::string("# a comment\n\nwait 1\n") + c.text + "\nquit\n";
        auto r = tiara::parseScript(text);
        ASSERT_FALSE(r.ok());
        // the bad line is the last of the case's lines
        EXPECT_EQ(r.errorLine, 4 + int(std::count(c.text, c.text + std::strlen(c.text), '\n')));
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
        EXPECT_TRUE(r.commands.empty());
    }
}

TEST(ScriptParse, PointsAtTheEdgeOfTheRangeAndLinesOfMillionsOfWords) {
    // The range includes both of its ends, and exponent notation is accepted: -1e5 is exactly the
    // lower limit.
    auto edge = tiara::parseScript("tap 100000 -100000\ndrag -1e5 0 1e5 1024 0.1\n");
    ASSERT_TRUE(edge.ok()) << edge.error;
    EXPECT_FLOAT_EQ(edge.commands[1].from.x, -100000);

    // a line of millions of words is refused without holding them all
    std::string many = "tap";
    // Two million arguments make about 4 MB of text on one line. The error then says "more than 5"
    // instead of an exact count, which lets the parser stop collecting words early.
    for (int i = 0; i < 2000000; ++i) many += " 1";
    auto r = tiara::parseScript(many);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error.find("got more than 5"), std::string::npos) << r.error;
}

// A down must come before move and up, and waits may fall between them. The up ends the touch,
// which is why the tap and the drag after it are accepted here but refused while a touch is held.
TEST(ScriptParse, ATouchsThreePhases) {
    auto r = tiara::parseScript("down 1 2\nmove 1e2 .5\nwait 0.1\nmove 3 4\nup 0 0\r\ntap 5 6\ndrag 1 2 3 4 0.5\n");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.commands.size(), 7u);
    EXPECT_EQ(r.commands[1].kind, Kind::Move);
    // A move keeps its single point in from, and both 1e2 and a bare .5 are valid numbers.
    EXPECT_FLOAT_EQ(r.commands[1].from.x, 100);
    EXPECT_FLOAT_EQ(r.commands[1].from.y, 0.5f);
    EXPECT_EQ(r.commands[4].kind, Kind::Up);
    // The up is the fifth command and also on the fifth line, because every line before it holds
    // one command.
    EXPECT_EQ(r.commands[4].line, 5);
}

TEST(ScriptParse, CommentsBlankLinesAndLineNumbers) {
    auto r = tiara::parseScript("# start\r\n\r\n  tap 1 2 # here\n\n\twait 0.5\ndump end");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.commands.size(), 3u);
    EXPECT_EQ(r.commands[0].line, 3);
    EXPECT_EQ(r.commands[1].line, 5);
    EXPECT_EQ(r.commands[2].line, 6);
    EXPECT_EQ(r.commands[2].name, "end");
    // An empty script is valid, not an error.
    EXPECT_TRUE(tiara::parseScript("").ok());
    EXPECT_TRUE(tiara::parseScript("# only a comment").commands.empty());
}

TEST(ScriptParse, AByteOrderMarkAndEveryLineEndingAreRead) {
    for (const char* eol : {"\n", "\r\n", "\r"}) {
        const std::string e = eol;
        for (const char* start : {"", "\xEF\xBB\xBF"}) {
            const std::string text = std::string(start) + "tap 1 2" + e + e + "wait 0.5 # a rest" + e + "dump end" + e;
            auto r = tiara::parseScript(text);
            ASSERT_TRUE(r.ok()) << r.error << " (line " << r.errorLine << ")";
            ASSERT_EQ(r.commands.size(), 3u);
            EXPECT_EQ(r.commands[0].kind, Kind::Tap);
            EXPECT_EQ(r.commands[1].line, 3) << "a blank line counts, whatever ends it";
            EXPECT_EQ(r.commands[2].name, "end");
        }
    }
    // a CR alone ends a line, so a bad line after one is named by its own number
    auto bad = tiara::parseScript("wait 1\rjump\r");
    EXPECT_EQ(bad.errorLine, 2);
    // a byte-order mark anywhere else is no part of a command
    EXPECT_FALSE(tiara::parseScript("wait 1\n\xEF\xBB\xBFtap 1 2\n").ok());
}

TEST(ScriptParse, ABadLineIsQuotedShortAndWithItsControlCharactersEscaped) {
    // Far longer than the 160 bytes allowed for the whole message below, so the word can't be
    // quoted in full.
    const std::string longWord(5000, 'x');
    for (const std::string& line : {"jump" + longWord, std::string("tap \x1b[2J 1"), std::string("ju\x07mp\x01 1"),
                                    std::string("shot a\x7f"), std::string("tap \xff\xfe 1")}) {
        auto r = tiara::parseScript(line);
        ASSERT_FALSE(r.ok());
        EXPECT_LT(r.error.size(), 160u) << r.error;
        // The cast matters where char is signed: a UTF-8 byte of 0x80 or more would be negative
        // there and wrongly pass for a control character.
        for (char c : r.error) EXPECT_FALSE((unsigned char)c < 0x20 || c == 0x7f) << r.error;
    }
    EXPECT_NE(tiara::parseScript("ju\x07mp").error.find("'ju\\x07mp'"), std::string::npos);
}

TEST(MessageText, PrintableEscapesAndShortens) {
    // The max counts characters of the input, and the ellipsis comes on top: "abcdef" cut at 3
    // gives "abc" plus the ellipsis. A backslash is doubled so that real ones can be told from
    // escapes. Some literals are split in two because a hex escape swallows every hex digit after
    // it, such as the 2 of "2J" or the f of "fdp".
    struct Case {
        std::string in;
        std::size_t max;
        std::string out;
    } cases[] = {
        {"plain", 80, "plain"},
        {"tab\there", 80, "tab\\there"},
        {"a\nb\rc", 80, "a\\nb\\rc"},
        {"bell\x07", 80, "bell\\x07"},
        {"\xc3\xa9t\xc3\xa9", 80, "\xc3\xa9t\xc3\xa9"},    // UTF-8 stays
        {"bad\xc3", 80, "bad\\xC3"},                     // a cut sequence does not
        {"abcdef", 3, "abc\u2026"},
        {"\xc3\xa9\xc3\xa9\xc3\xa9", 2, "\xc3\xa9\xc3\xa9\u2026"},  // counted in characters
        {"back\\slash", 80, "back\\\\slash"},
        {"csi\xc2\x9b" "2J", 80, "csi\\u009B2J"},             // a C1 control
        {"\xe2\x80\xae" "fdp.exe", 80, "\\u202Efdp.exe"},        // a bidi override
        {"\xe2\x81\xa6" "x" "\xe2\x81\xa9", 80, "\\u2066x\\u2069"},  // and isolates
    };
    for (const auto& c : cases) EXPECT_EQ(tiara::printable(c.in, c.max), c.out) << c.in;
    EXPECT_EQ(tiara::inQuotes("it"), "'it'");
}

TEST(ScriptParse, WaitsBecomeWholeSteps) {
    const double dt = 1.0 / 60.0;
    EXPECT_EQ(tiara::stepsFor(1.0, dt), 60);
    EXPECT_EQ(tiara::stepsFor(0.05, dt), 3);
    EXPECT_EQ(tiara::stepsFor(0.001, dt), 0);
    EXPECT_EQ(tiara::stepsFor(0.01, dt), 1);
    EXPECT_EQ(tiara::stepsFor(0, dt), 0);
}

TEST(Options, EveryOptionIsRead) {
    // A value may follow its option as the next argument or be joined to it with an equals sign,
    // as in --out=shots.
    auto r = tiara::parseOptions({"--headless", "--script", "s.txt", "--out=shots", "--seed", "42", "--data-dir",
                                  "/tmp/d", "--assets", "a", "--fullscreen", "--mute", "--record", "r.txt"});
    ASSERT_TRUE(r.ok()) << r.error;
    const auto& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_TRUE(o.mute);
    EXPECT_FALSE(o.help);
    EXPECT_EQ(o.scriptFile, "s.txt");
    EXPECT_EQ(o.outDir, "shots");
    ASSERT_TRUE(o.seed.has_value());
    EXPECT_EQ(*o.seed, 42u);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.assetsDir, "a");
    EXPECT_EQ(o.recordFile, "r.txt");

    auto d = tiara::parseOptions({});
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d.options.outDir, "out");
    // The default folder name alone can't tell whether --out was used, so a separate flag records
    // it.
    EXPECT_FALSE(d.options.outDirGiven);
    EXPECT_FALSE(d.options.kiosk);
    EXPECT_TRUE(tiara::parseOptions({"--kiosk"}).options.kiosk);
    EXPECT_TRUE(r.options.outDirGiven);
    EXPECT_FALSE(d.options.seed.has_value());
    // The largest seed that fits 32 unsigned bits; one more, 4294967296, is among the refused
    // cases below.
    EXPECT_TRUE(tiara::parseOptions({"--seed", "4294967295"}).ok());
}

// An empty value counts as missing in both spellings, --out with an empty argument and --record=
// with nothing after it. A switch such as --headless takes no value, so --headless=yes is refused
// too.
TEST(Options, BadCommandLines) {
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},      {"-x"},           {"extra"},         {"--script"},      {"--out", ""},
        {"--seed"},       {"--seed", "x"},  {"--seed", "-1"},  {"--seed", "4294967296"},
        {"--seed", "1.5"}, {"--headless=yes"}, {"--record="},
    };
    for (const auto& args : cases) {
        // Reads the first argument unchecked, so every row needs at least one.
        SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
        auto r = tiara::parseOptions(args);
        EXPECT_FALSE(r.ok());
        EXPECT_FALSE(r.error.empty());
    }
}

TEST(Options, HelpListsEveryOption) {
    auto text = tiara::usageText();
    // The names are listed by hand, so a new option is covered only once it is added here.
    for (const char* opt : {"--headless", "--script", "--out", "--seed", "--data-dir", "--assets", "--fullscreen",
                            "--mute", "--record", "--kiosk", "--help"})
        EXPECT_NE(text.find(opt), std::string::npos) << opt;
}

}  // namespace
