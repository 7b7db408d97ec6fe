/*
 * Turns the argument list into an Options value or a one-line error, with CLI11 doing the syntax
 * and value checks. parseOptions binds the parser to the fields of its own result, so an absent
 * option keeps its default. runTiara prints an error and returns 2, or prints usageText() when
 * help is set. An empty dataDir stays empty here; Session's setUp replaces it with
 * defaultDataDir().
 */
#include "Options.h"

#include <cstdlib>
#include <tuple>
#include <utility>

#include <CLI/CLI.hpp>

#include "MessageText.h"

namespace tiara {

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
           "  --kiosk            fullscreen; the back key and the window's close button do not\n"
           "                     leave: a parent holds Ctrl+Shift+Q for 2 seconds to quit\n"
           "\n"
           "Script commands (design units 768 x 1024, origin bottom left; # starts a comment):\n"
           "  wait S | tap X Y | down X Y | move X Y | up X Y | drag X1 Y1 X2 Y2 S\n"
           "  key back | shot NAME | dump NAME | quit\n";
}

OptionsResult parseOptions(const std::vector<std::string>& args) {
    OptionsResult r;
    Options& o = r.options;
    CLI::App cli;
    cli.set_help_flag();  // usageText() is the help, with the script commands
    // Without the override, --help=false is an error rather than a way to switch the flag off.
    cli.add_flag("-h,--help", o.help)->disable_flag_override();
    for (auto [name, flag] : {std::pair{"--headless", &o.headless}, {"--fullscreen", &o.fullscreen}, {"--mute", &o.mute},
                              {"--kiosk", &o.kiosk}})
        cli.add_flag(name, *flag)->disable_flag_override();
    // An empty string in Options means "not given": --script "" would otherwise start an
    // interactive run without a word.
    const CLI::Validator nonEmpty(
        [](const std::string& value) { return value.empty() ? std::string("needs a non-empty value") : std::string(); },
        "");
    for (auto [name, value, kind] : {std::tuple{"--script", &o.scriptFile, "FILE"}, {"--record", &o.recordFile, "FILE"},
                                     {"--out", &o.outDir, "DIR"}, {"--data-dir", &o.dataDir, "DIR"},
                                     {"--assets", &o.assetsDir, "DIR"}})
        cli.add_option(name, *value)->type_name(kind)->check(nonEmpty);
    // Wider than the 32-bit seed, so 4294967296 reaches the range check as itself and is refused
    // instead of wrapping to 0.
    std::uint64_t seed = 0;
    auto* seedOption = cli.add_option("--seed", seed)
                           ->type_name("N")
                           ->check(CLI::Range(std::uint64_t(0), std::uint64_t(0xffffffff)).description(""));
    try {
        cli.parse(std::vector<std::string>(args.rbegin(), args.rend()));  // CLI11 takes them last first
    } catch (const CLI::ParseError& e) {
        // the message repeats what was typed: shown safe, and not at any length
        r.error = printable(e.what(), 160);
        // The options may be half filled at this point, so callers must test ok() before using
        // them.
        return r;
    } catch (...) {
        // the browser's build (an address's options): its typed catch clauses never match with
        // its threads on
        r.error = "options that cannot be read";
        return r;
    }
    // The count tells --seed 0 from no seed at all; both leave the variable at 0.
    if (seedOption->count() > 0) o.seed = std::uint32_t(seed);
    // Comparing outDir with its default would miss an explicit --out out.
    o.outDirGiven = cli.get_option("--out")->count() > 0;
    return r;
}

std::string defaultDataDir() {
    // A relative value is passed over: XDG_DATA_HOME=data falls through to HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/tiara";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/tiara";
    return "tiara-data";
}

}  // namespace tiara
