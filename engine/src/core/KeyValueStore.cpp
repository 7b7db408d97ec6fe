#include "engine/KeyValueStore.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {

namespace {

// The settings file is a flat JSON object of numbers: {"DressNo": 3, "AdScaleRatio": 1.0}.
// Integers are written without a decimal point, floats always with one (or an exponent), so a
// value reads back as the kind it was stored as.
class Parser {
public:
    explicit Parser(const std::string& s) : s_(s) {}

    bool parse(std::map<std::string, KeyValueStore::Value>& out) {
        skipSpace();
        if (!eat('{')) return false;
        skipSpace();
        if (eat('}')) return atEnd();
        for (;;) {
            skipSpace();
            std::string key;
            if (!parseString(key)) return false;
            skipSpace();
            if (!eat(':')) return false;
            skipSpace();
            if (s_.compare(i_, 4, "null") == 0) {
                i_ += 4;  // a value we could not write (not finite): the key keeps its default
            } else {
                KeyValueStore::Value v;
                if (!parseNumber(v)) return false;
                out[key] = v;
            }
            skipSpace();
            if (eat(',')) continue;
            if (eat('}')) return atEnd();
            return false;
        }
    }

private:
    bool atEnd() {
        skipSpace();
        return i_ == s_.size();
    }
    void skipSpace() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\r' || s_[i_] == '\t')) ++i_;
    }
    bool eat(char c) {
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    bool parseString(std::string& out) {
        if (!eat('"')) return false;
        while (i_ < s_.size()) {
            char c = s_[i_++];
            if (c == '"') return true;
            if (c == '\\') {
                if (i_ >= s_.size()) return false;
                char e = s_[i_++];
                switch (e) {
                    case '"': out += '"'; break;
                    case '\\': out += '\\'; break;
                    case '/': out += '/'; break;
                    case 'n': out += '\n'; break;
                    case 't': out += '\t'; break;
                    case 'r': out += '\r'; break;
                    default: return false;
                }
            } else if (static_cast<unsigned char>(c) < 0x20) {
                return false;
            } else {
                out += c;
            }
        }
        return false;
    }
    bool parseNumber(KeyValueStore::Value& v) {
        std::size_t start = i_;
        while (i_ < s_.size() && std::strchr("+-0123456789.eE", s_[i_]) != nullptr) ++i_;
        std::string_view text(s_.data() + start, i_ - start);
        if (text.empty()) return false;
        bool isFloat = text.find_first_of(".eE") != std::string_view::npos;
        if (isFloat) {
            float f = 0;
            auto r = std::from_chars(text.data(), text.data() + text.size(), f);
            if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
            v = f;
        } else {
            int n = 0;
            auto r = std::from_chars(text.data(), text.data() + text.size(), n);
            if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
            v = n;
        }
        return true;
    }
    const std::string& s_;
    std::size_t i_ = 0;
};

std::string quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) out += ' ';
                else out += c;
        }
    }
    return out + "\"";
}

std::string formatFloat(float f) {
    if (!std::isfinite(f)) return "null";
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    std::string s(buf, r.ptr);
    if (s.find_first_of(".eE") == std::string::npos) s += ".0";
    return s;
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

KeyValueStore::KeyValueStore(std::string path) : path_(std::move(path)) { load(); }

void KeyValueStore::load() {
    values_.clear();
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
        log::warn("cannot read the settings file " + path_ + "; starting from defaults");
        return;
    }
    std::map<std::string, Value> parsed;
    if (!Parser(ss.str()).parse(parsed)) {
        // keep the damaged file aside for a look later; the next flush writes a fresh one
        std::string aside = path_ + ".damaged";
        std::filesystem::rename(path_, aside, ec);
        log::warn("the settings file " + path_ + " is damaged; starting from defaults" +
                  (ec ? std::string{} : " (kept as " + aside + ")"));
        return;
    }
    values_ = std::move(parsed);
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
    std::string text = "{";
    bool first = true;
    for (const auto& [key, value] : values_) {
        text += first ? "\n  " : ",\n  ";
        first = false;
        text += quote(key) + ": ";
        if (auto* i = std::get_if<int>(&value)) text += std::to_string(*i);
        else text += formatFloat(std::get<float>(value));
    }
    text += first ? "}\n" : "\n}\n";
    return FileUtils::writeAtomically(path_, text.data(), text.size());
}

}  // namespace engine
