#include "StateDump.h"

#include <cxxabi.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "Host.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

namespace tiara {

namespace {

GlobalsProvider& globalsProvider() {
    static GlobalsProvider provider;
    return provider;
}

// A small writer that keeps the layout fixed: two-space indent, keys in the order written.
class Json {
public:
    std::string out;

    void raw(const std::string& s) { out += s; }
    void str(std::string_view s) {
        out += '"';
        for (unsigned char c : s) {
            switch (c) {
                case '"': out += "\\\""; break;
                case '\\': out += "\\\\"; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\t': out += "\\t"; break;
                default:
                    if (c < 0x20) {
                        char buf[8];
                        std::snprintf(buf, sizeof buf, "\\u%04x", c);
                        out += buf;
                    } else {
                        out += char(c);
                    }
            }
        }
        out += '"';
    }
    void num(double v) {
        if (!std::isfinite(v)) { out += "null"; return; }
        char buf[40];
        auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
        out.append(buf, ec == std::errc() ? p : buf);
    }
    void num(float v) {
        if (!std::isfinite(v)) { out += "null"; return; }
        char buf[40];
        auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
        out.append(buf, ec == std::errc() ? p : buf);
    }
    void num(long long v) { out += std::to_string(v); }
    void boolean(bool b) { out += b ? "true" : "false"; }

    void open(char c) { out += c; ++depth_; first_ = true; }
    void close(char c) {
        --depth_;
        if (!first_) newline();
        out += c;
        first_ = false;
    }
    void key(std::string_view k) {
        item();
        str(k);
        out += ": ";
    }
    void item() {
        if (!first_) out += ',';
        newline();
        first_ = false;
    }

private:
    void newline() {
        out += '\n';
        out.append(std::size_t(depth_) * 2, ' ');
    }
    int depth_ = 0;
    bool first_ = true;
};

bool looksLikeJsonValue(const std::string& v) {
    if (v == "true" || v == "false") return true;
    if (v.empty()) return false;
    double d = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
    // JSON numbers have no leading '+', no leading zeros, no bare '.' forms
    if (ec != std::errc() || p != v.data() + v.size() || !std::isfinite(d)) return false;
    if (v[0] == '+' || v[0] == '.' || v.back() == '.') return false;
    std::size_t digits = v[0] == '-' ? 1 : 0;
    if (v.size() > digits + 1 && v[digits] == '0' && v[digits + 1] != '.' && v[digits + 1] != 'e' &&
        v[digits + 1] != 'E')
        return false;
    return true;
}

void writeNode(Json& j, const engine::Node& n) {
    j.open('{');
    j.key("type"); j.str(n.typeName());
    j.key("class"); j.str(className(n));
    if (!n.getName().empty()) { j.key("name"); j.str(n.getName()); }
    j.key("tag"); j.num((long long)n.getTag());
    j.key("z"); j.num((long long)n.getLocalZOrder());
    auto pair = [&](const char* k, float a, float b) {
        j.key(k);
        j.raw("[");
        j.num(a);
        j.raw(", ");
        j.num(b);
        j.raw("]");
    };
    pair("position", n.getPosition().x, n.getPosition().y);
    pair("anchor", n.getAnchorPoint().x, n.getAnchorPoint().y);
    pair("size", n.getContentSize().width, n.getContentSize().height);
    j.key("scaleX"); j.num(n.getScaleX());
    j.key("scaleY"); j.num(n.getScaleY());
    j.key("rotation"); j.num(n.getRotationSkewX());
    j.key("rotationY"); j.num(n.getRotationSkewY());
    j.key("skewX"); j.num(n.getSkewX());
    j.key("skewY"); j.num(n.getSkewY());
    j.key("opacity"); j.num((long long)n.getOpacity());
    auto c = n.getColor();
    j.key("color");
    j.raw("[" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + "]");
    j.key("visible"); j.boolean(n.isVisible());
    j.key("actions"); j.num((long long)n.getNumberOfRunningActions());
    if (auto* s = dynamic_cast<const engine::Sprite*>(&n)) { j.key("image"); j.str(s->getFileName()); }
    if (auto* l = dynamic_cast<const engine::Label*>(&n)) { j.key("text"); j.str(l->getString()); }
    j.key("children");
    auto kids = n.sortedChildren();
    if (kids.empty()) {
        j.raw("[]");
    } else {
        j.open('[');
        for (auto* k : kids) {
            j.item();
            writeNode(j, *k);
        }
        j.close(']');
    }
    j.close('}');
}

}  // namespace

void setGlobalsProvider(GlobalsProvider provider) { globalsProvider() = std::move(provider); }

std::string className(const engine::Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                    std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

std::string runningScreenName() {
    auto* scene = engine::Director::instance().getCurrentOrIncomingScene();
    if (!scene) return {};
    if (scene->getChildren().empty()) return className(*scene);
    return className(*scene->getChildren().front());
}

std::string nodeJson(const engine::Node& node) {
    Json j;
    writeNode(j, node);
    return j.out;
}

std::string stateJson() {
    auto& director = engine::Director::instance();
    Json j;
    j.open('{');
    j.key("time"); j.num(director.getTotalTime());
    j.key("frames"); j.num((long long)director.getTotalFrames());
    j.key("scene"); j.str(runningScreenName());

    j.key("globals");
    j.open('{');
    if (auto& provide = globalsProvider()) {
        for (const auto& [name, value] : provide()) {
            j.key(name);
            if (looksLikeJsonValue(value)) j.raw(value); else j.str(value);
        }
    }
    j.close('}');

    j.key("settings");
    j.open('{');
    for (const auto& [key, value] : engine::KeyValueStore::instance().entries()) {
        j.key(key);
        if (auto* i = std::get_if<int>(&value)) j.num((long long)*i); else j.num(std::get<float>(value));
    }
    j.close('}');

    j.key("audio");
    j.open('[');
    if (auto* rec = engine::recordingAudio()) {
        for (const auto& c : rec->calls()) {
            j.item();
            j.open('{');
            j.key("time"); j.num(c.timeSec);
            j.key("call"); j.str(c.call);
            j.key("file"); j.str(c.file);
            j.key("id"); j.num((long long)c.id);
            j.key("loop"); j.boolean(c.loop);
            j.key("volume"); j.num(c.volume);
            j.close('}');
        }
    }
    j.close(']');

    j.key("host");
    j.open('[');
    for (const auto& c : host::callHistory()) {
        j.item();
        j.open('{');
        j.key("time"); j.num(c.timeSec);
        j.key("method"); j.str(c.method);
        j.close('}');
    }
    j.close(']');

    j.key("log");
    j.open('[');
    for (const auto& line : engine::log::history()) {
        j.item();
        j.str(line);
    }
    j.close(']');

    j.key("tree");
    if (auto* scene = director.getCurrentOrIncomingScene()) writeNode(j, *scene); else j.raw("null");
    j.close('}');
    j.out += '\n';
    return j.out;
}

bool writeStateDump(const std::string& path) {
    std::string text = stateJson();
    return engine::FileUtils::writeAtomically(path, text.data(), text.size());
}

}  // namespace tiara
