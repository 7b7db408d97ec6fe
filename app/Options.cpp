#include "Options.h"

#include <charconv>
#include <cstdlib>

namespace tiara {

namespace {

bool parseSeed(const std::string& text, std::uint32_t& out) {
    std::uint64_t v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || p != end || text.empty() || v > 0xffffffffull) return false;
    out = std::uint32_t(v);
    return true;
}

}  // namespace

std::string usageText() {
    return "usage: tiara [options]\n"
           "\n"
           "  --help             show this text\n"
           "  --headless         no window, silent audio, runs as fast as it can\n"
           "  --script FILE      play the commands in FILE (see README), then quit\n"
           "  --out DIR          where shots and dumps go (default ./out)\n"
           "  --seed N           fix both random sources (0 to 4294967295)\n"
           "  --data-dir DIR     the writable folder (default $XDG_DATA_HOME/tiara)\n"
           "  --assets DIR       look for pictures, sounds and fonts in DIR first\n"
           "  --fullscreen       fill the screen\n"
           "  --mute             no sound\n"
           "  --record FILE      write the session's input to FILE as a script\n"
           "\n"
           "Script commands (design units 768 x 1024, origin bottom left; # starts a comment):\n"
           "  wait S | tap X Y | down X Y | move X Y | up X Y | drag X1 Y1 X2 Y2 S\n"
           "  key back | shot NAME | dump NAME | quit\n";
}

OptionsResult parseOptions(const std::vector<std::string>& args) {
    OptionsResult r;
    Options& o = r.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool inlineValue = false;
        if (arg.rfind("--", 0) == 0) {
            if (auto eq = arg.find('='); eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
                inlineValue = true;
            }
        }
        auto flag = [&](bool& target) {
            if (inlineValue) {
                r.error = "option " + arg + " takes no value";
                return;
            }
            target = true;
        };
        auto takeValue = [&](std::string& target) {
            if (!inlineValue) {
                if (i + 1 >= args.size()) {
                    r.error = "option " + arg + " needs a value";
                    return false;
                }
                value = args[++i];
            }
            if (value.empty()) {
                r.error = "option " + arg + " needs a non-empty value";
                return false;
            }
            target = value;
            return true;
        };

        if (arg == "--help" || arg == "-h") flag(o.help);
        else if (arg == "--headless") flag(o.headless);
        else if (arg == "--fullscreen") flag(o.fullscreen);
        else if (arg == "--mute") flag(o.mute);
        else if (arg == "--script") takeValue(o.scriptFile);
        else if (arg == "--record") takeValue(o.recordFile);
        else if (arg == "--out") takeValue(o.outDir);
        else if (arg == "--data-dir") takeValue(o.dataDir);
        else if (arg == "--assets") takeValue(o.assetsDir);
        else if (arg == "--seed") {
            std::string text;
            if (takeValue(text)) {
                std::uint32_t seed = 0;
                if (parseSeed(text, seed)) o.seed = seed;
                else r.error = "option --seed needs a whole number from 0 to 4294967295, not '" + text + "'";
            }
        } else {
            r.error = "unknown option '" + args[i] + "'";
        }
        if (!r.error.empty()) return r;
    }
    return r;
}

std::string defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/tiara";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/tiara";
    return "tiara-data";
}

}  // namespace tiara
