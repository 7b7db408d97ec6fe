#include "engine/KeyValueStore.h"

#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/BackgroundWriter.h"
#include "engine/FileSystem.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {

namespace {

using Json = nlohmann::json;
using Values = std::map<std::string, KeyValueStore::Value>;

// The settings file is a flat JSON object of numbers: {"DressNo": 3, "AdScaleRatio": 1.0}.
// Integers are written without a decimal point, floats always with one (or an exponent), so a
// value reads back as the kind it was stored as. Null is a value an older build could not write
// (not finite): the key keeps its default. Anything else means the file is damaged.
std::optional<Values> parseSettings(const std::string& text) {
    Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    Values out;
    for (const auto& [key, value] : doc.items()) {
        if (value.is_null()) continue;
        if (value.is_number_integer()) {
            // a number outside an int's or a float's range was never written by us
            const bool fits = value.is_number_unsigned()
                                  ? value.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<int>::max())
                                  : value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                        value.get<std::int64_t>() <= std::numeric_limits<int>::max();
            if (!fits) return std::nullopt;
            out[key] = static_cast<int>(value.get<std::int64_t>());
        } else if (value.is_number_float()) {
            const double d = value.get<double>();
            if (!(std::fabs(d) <= double(std::numeric_limits<float>::max()))) return std::nullopt;
            out[key] = static_cast<float>(d);
        } else {
            return std::nullopt;
        }
    }
    return out;
}

// The double whose shortest form is the float's shortest form, so the file shows 0.33333334
// for a third, not the float's exact binary value 0.3333333432674408.
double asWritten(float f) {
    // to_chars/from_chars, unlike printf/strtod, ignore the locale
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    double d = f;
    std::from_chars(buf, r.ptr, d);
    return d;
}

std::string formatSettings(const Values& values) {
    Json doc = Json::object();
    for (const auto& [key, value] : values) {
        if (auto* i = std::get_if<int>(&value)) doc[key] = *i;
        else doc[key] = asWritten(std::get<float>(value));  // written with a decimal point
    }
    // a key that is not UTF-8 is written with replacement characters rather than failing the save
    return doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::unique_ptr<KeyValueStore>& instancePtr() {
    static std::unique_ptr<KeyValueStore> p;
    return p;
}

}  // namespace

KeyValueStore& KeyValueStore::instance() {
    auto& p = instancePtr();
    if (!p) p = std::make_unique<KeyValueStore>(FileUtils::instance().writablePath() + "settings.json");
    return *p;
}

void KeyValueStore::resetInstance(const std::string& path) { instancePtr() = std::make_unique<KeyValueStore>(path); }

KeyValueStore::KeyValueStore(std::string path) : path_(std::move(path)) {
    // the file as the saves asked for so far leave it
    BackgroundWriter::instance().finish();
    load();
}

std::string KeyValueStore::setAside() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    for (int n = 0; n < 100; ++n) {
        const std::string aside = n == 0 ? path_ + ".damaged"
                                         : path_ + ".damaged-" + stamp + (n == 1 ? "" : "-" + std::to_string(n));
        if (FileSystem::current().renameNoReplace(path_, aside) == 0) return aside;
        if (errno != EEXIST) {
            log::warn("cannot set the damaged settings file aside as " + aside + ": " + std::strerror(errno));
            return {};
        }
    }
    return {};
}

void KeyValueStore::load() {
    values_.clear();
    saved_.clear();
    keepFile_ = false;
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec)) {
        log::info("no settings file yet at " + path_ + "; starting from defaults");
        return;
    }
    if (!std::filesystem::is_regular_file(path_, ec)) {
        log::warn("the settings path " + path_ + " is not a file; starting from defaults");
        return;
    }
    std::ifstream in(path_, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    if (!in) {
        // what is there may still be good: it is not written over
        keepFile_ = true;
        log::warn("cannot read the settings file " + path_ + "; starting from defaults, and leaving the file as it is");
        return;
    }
    auto parsed = parseSettings(ss.str());
    if (!parsed) {
        // the damaged file is kept for a look later, under a name of its own (an older damaged
        // file keeps its name); the next flush writes a fresh one
        const std::string aside = setAside();
        if (aside.empty()) {
            keepFile_ = true;
            log::warn("the settings file " + path_ + " is damaged and cannot be set aside; starting from defaults, "
                      "and leaving the file as it is");
        } else {
            log::warn("the settings file " + path_ + " is damaged; starting from defaults (kept as " + aside + ")");
        }
        return;
    }
    values_ = std::move(*parsed);
    saved_ = formatSettings(values_);
}

int KeyValueStore::getInteger(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    // a float too large for an int reads as the nearest int it can be
    const double f = std::get<float>(it->second);
    if (!(f > double(std::numeric_limits<int>::min()))) return std::numeric_limits<int>::min();
    if (!(f < double(std::numeric_limits<int>::max()))) return std::numeric_limits<int>::max();
    return static_cast<int>(f);
}

float KeyValueStore::getFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    return static_cast<float>(std::get<int>(it->second));
}

void KeyValueStore::setInteger(const std::string& key, int value) { values_[key] = value; }

void KeyValueStore::setFloat(const std::string& key, float value) {
    // a value the file cannot hold would make the whole file unreadable next time
    if (!std::isfinite(value)) {
        log::warn("settings: ignoring a value that is not a number for " + key);
        return;
    }
    values_[key] = value;
}

bool KeyValueStore::flush() {
    if (keepFile_) {
        if (!keepReported_) log::warn("settings are kept in memory only: " + path_ + " is left as it was found");
        keepReported_ = true;
        return false;
    }
    const std::string text = formatSettings(values_);
    // the file holds these values already (the title screen and the start save settings that
    // rarely change): no write
    if (text == saved_ && !lastSaveFailed_->exchange(false)) return true;
    saved_ = text;
    // the game's step never waits for the disk (an fsync under load takes 15 ms); the writer
    // keeps the saves in order, so the last value asked for is the one the file ends with
    BackgroundWriter::instance().submit([path = path_, text, failed = lastSaveFailed_] {
        if (FileUtils::writeAtomically(path, text.data(), text.size())) return true;
        failed->store(true);
        log::warn("settings: " + path + " was not saved; the values stay in memory for the next save");
        return false;
    });
    return true;
}

}  // namespace engine
