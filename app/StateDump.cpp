#include "StateDump.h"

#include <cxxabi.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "Host.h"
#include "engine/ActionManager.h"
#include "engine/BackgroundWriter.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/FileUtils.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/RenderTexture.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"
#include "engine/Widgets.h"

namespace tiara {

namespace {

// Keys stay in the order they are written, so the same state always gives the same bytes.
using Json = nlohmann::ordered_json;

// Adds a key known to be new (it comes from a sorted, unique source) in constant time: the
// ordered object's own insert looks through every key it holds first, which made a dump of a
// settings file with a hundred thousand keys take minutes.
void appendNew(Json& object, std::string key, Json value) {
    auto& members = object.get_ref<Json::object_t&>();
    static_cast<Json::object_t::Container&>(members).emplace_back(std::move(key), std::move(value));
}

// The static lives inside the function so that it is constructed on first use, whichever caller
// comes first.
GlobalsProvider& globalsProvider() {
    static GlobalsProvider provider;
    return provider;
}

// Whole numbers are written without a decimal point (a scale of 2 reads "2"), others in their
// shortest form; what is not a number is null.
Json number(double v) {
    // JSON has no NaN or infinity, hence the null.
    if (!std::isfinite(v)) return nullptr;
    // Below 9e15, which is just under 2^53, a double holds whole numbers exactly and the cast to
    // int64 cannot overflow. Negative zero comes out as plain 0.
    if (v == std::trunc(v) && std::fabs(v) < 9e15) return static_cast<std::int64_t>(v);
    return v;
}

// A float in its own shortest digits (0.1f reads 0.1, not 0.10000000149011612).
Json number(float f) {
    if (!std::isfinite(f)) return nullptr;
    char buf[64];
    // Goes through text: 0.1f prints as "0.1", which is read back as the double nearest to 0.1.
    // Widening the float directly would keep its binary error and show the long digits.
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    double d = f;
    std::from_chars(buf, r.ptr, d);  // unlike strtod, blind to the locale
    return number(d);
}

Json pair(float a, float b) { return Json::array({number(a), number(b)}); }

// Written as left, bottom edge by minimum, width and height, not as two corners.
Json rectJson(const engine::Rect& r) {
    return Json::array({number(r.minX()), number(r.minY()), number(r.size.width), number(r.size.height)});
}

// A global's text as the JSON value it reads as (a number, true or false), else as a string.
Json globalValue(const std::string& text) {
    // The JSON parser skips surrounding blanks, so " 5" would turn into 5 and lose its space;
    // padded or empty text therefore stays a string.
    const bool padded = text.empty() || std::isspace((unsigned char)text.front()) || std::isspace((unsigned char)text.back());
    if (!padded) {
        // Without exceptions, text that does not parse yields a discarded value, which is neither
        // boolean nor number and falls through to the string. "12" becomes 12, while "007", "null"
        // and "[1]" stay strings.
        Json v = Json::parse(text, nullptr, /*allow_exceptions=*/false);
        if (v.is_boolean()) return v;
        if (v.is_number() && std::isfinite(v.get<double>())) return v;
    }
    return text;
}

const char* blendFactorName(engine::BlendFactor f) {
    using F = engine::BlendFactor;
    switch (f) {
        case F::Zero: return "Zero";
        case F::One: return "One";
        case F::SrcColor: return "SrcColor";
        case F::OneMinusSrcColor: return "OneMinusSrcColor";
        case F::SrcAlpha: return "SrcAlpha";
        case F::OneMinusSrcAlpha: return "OneMinusSrcAlpha";
        case F::DstColor: return "DstColor";
        case F::OneMinusDstColor: return "OneMinusDstColor";
        case F::DstAlpha: return "DstAlpha";
        case F::OneMinusDstAlpha: return "OneMinusDstAlpha";
    }
    // Reached only by a value outside the enumerators; with no default case, compilers can warn
    // when a new factor is not handled.
    return "?";
}

// What the renderer knows about a node when it reaches it: the parent's world transform, the
// opacity handed down, whether every ancestor is drawn, and the area left to draw into (the
// design area narrowed by the clips of scroll views above).
struct DrawContext {
    engine::AffineTransform parentToWorld = engine::AffineTransform::identity();
    std::uint8_t parentOpacity = 255;
    bool ancestorsDrawn = true;
    engine::Rect area;
};

engine::Rect designArea() {
    const engine::Size s = engine::Director::instance().getWinSize();
    return {0, 0, s.width, s.height};
}

// The renderer's clip narrowing: a zero-size rect where they do not meet.
engine::Rect narrowed(const engine::Rect& a, const engine::Rect& b) {
    // The overlap runs from the larger minimum to the smaller maximum. For x ranges 0 to 100 and
    // 150 to 200 that gives 150 to 100, a width of -50, which is raised to 0.
    const float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    const float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// The context of a node's children, from the node's own context.
DrawContext childContext(const engine::Node& n, const DrawContext& c) {
    DrawContext out;
    out.parentToWorld = c.parentToWorld * n.nodeToParentTransform();
    const std::uint8_t displayed = n.displayedOpacity(c.parentOpacity);
    // A node that does not cascade its opacity hands down 255, so its children start afresh
    // however faint it is itself.
    out.parentOpacity = n.isCascadeOpacityEnabled() ? displayed : 255;
    out.ancestorsDrawn = c.ancestorsDrawn && n.isDrawnWithChildren();
    out.area = c.area;
    // The clip applies to the children only; the scroll view itself is still judged against the
    // wider area. The view rectangle is in the node's own space, so it needs out.parentToWorld,
    // which by now includes this node's transform.
    if (auto* sv = dynamic_cast<const engine::ScrollView*>(&n); sv && sv->isClippingEnabled())
        out.area = narrowed(c.area, out.parentToWorld.applyToRect(engine::Rect({0, 0}, sv->getViewSize())));
    return out;
}

// The context a node is drawn in, built down from the root of its tree.
DrawContext contextOf(const engine::Node& n) {
    // Recursion ends at the root, which starts with no transform, full opacity and the whole
    // design area; each level on the way back adds one ancestor through childContext().
    if (!n.getParent()) return DrawContext{engine::AffineTransform::identity(), 255, true, designArea()};
    return childContext(*n.getParent(), contextOf(*n.getParent()));
}

// Separate ifs rather than a chain: a node whose class derives from several of these types gets
// the fields of each, and a key written twice keeps the later value.
void writeTypeFields(Json& j, const engine::Node& n) {
    if (auto* s = dynamic_cast<const engine::Sprite*>(&n)) {
        j["image"] = s->getFileName();
        j["flipX"] = s->isFlippedX();
        j["flipY"] = s->isFlippedY();
        const engine::Texture* t = s->getTexture();
        // The usual blend depends on whether the texture's colours are premultiplied, and
        // premultiplied is assumed when there is no texture. Only a differing blend is written,
        // which keeps ordinary sprites short.
        const engine::BlendFunc usual = t && !t->isPremultiplied() ? engine::BlendFunc::ALPHA_NON_PREMULTIPLIED
                                                                   : engine::BlendFunc::ALPHA_PREMULTIPLIED;
        if (const engine::BlendFunc b = s->getBlendFunc(); b != usual)
            j["blend"] = Json::array({blendFactorName(b.src), blendFactorName(b.dst)});
    }
    if (auto* l = dynamic_cast<const engine::Label*>(&n)) {
        j["text"] = l->getString();
        j["font"] = l->getFontFile();
        j["fontSize"] = number(l->getFontSize());
    }
    if (auto* b = dynamic_cast<const engine::Button*>(&n)) {
        j["image"] = b->getRendererNormal() ? b->getRendererNormal()->getFileName() : std::string();
        j["enabled"] = b->isEnabled();
        j["pressed"] = b->isHighlighted();
    }
    if (auto* m = dynamic_cast<const engine::MenuItemImage*>(&n)) {
        j["image"] = m->shownImage() ? m->shownImage()->getFileName() : std::string();
        j["enabled"] = m->isEnabled();
        j["selected"] = m->isSelected();
    }
    if (auto* sv = dynamic_cast<const engine::ScrollView*>(&n)) {
        const engine::Vec2 p = sv->getInnerContainerPosition();
        j["offset"] = pair(p.x, p.y);
    }
    if (auto* p = dynamic_cast<const engine::ParticleSystem*>(&n)) {
        j["file"] = p->getPlistFile();
        j["active"] = p->isActive();
        j["total"] = p->getTotalParticles();
        j["live"] = p->getParticleCount();
    }
    if (auto* rt = dynamic_cast<const engine::RenderTexture*>(&n)) {
        const engine::Texture* t = rt->getTexture();
        j["pixelSize"] = Json::array({t ? t->width() : 0, t ? t->height() : 0});
    }
    if (auto* d = dynamic_cast<const engine::DrawNode*>(&n)) {
        j["segmentCount"] = d->segments().size();
        // One entry of four numbers per segment: from x, from y, to x, to y.
        Json ends = Json::array();
        for (const auto& s : d->segments())
            ends.push_back(Json::array({number(s.from.x), number(s.from.y), number(s.to.x), number(s.to.y)}));
        j["segments"] = std::move(ends);
    }
}

Json nodeTree(const engine::Node& n, const DrawContext& c) {
    Json j = Json::object();
    j["type"] = n.typeName();
    j["class"] = className(n);
    if (!n.getName().empty()) j["name"] = n.getName();
    j["tag"] = n.getTag();
    j["z"] = n.getLocalZOrder();
    j["position"] = pair(n.getPosition().x, n.getPosition().y);
    j["anchor"] = pair(n.getAnchorPoint().x, n.getAnchorPoint().y);
    j["size"] = pair(n.getContentSize().width, n.getContentSize().height);

    // Must be the same product that childContext() computes, or a node's box would disagree with
    // those of its children.
    const engine::AffineTransform world = c.parentToWorld * n.nodeToParentTransform();
    j["box"] = rectJson(world.applyToRect(engine::Rect({0, 0}, n.getContentSize())));
    // All three must hold: the ancestors are drawn, the node itself is, and the node reports that
    // it would draw within the clipped area at its displayed opacity.
    j["inView"] = c.ancestorsDrawn && n.isDrawnWithChildren() &&
                  n.wouldDraw(c.area, world, n.displayedOpacity(c.parentOpacity));

    j["scaleX"] = number(n.getScaleX());
    j["scaleY"] = number(n.getScaleY());
    j["rotation"] = number(n.getRotationSkewX());
    j["rotationY"] = number(n.getRotationSkewY());
    j["skewX"] = number(n.getSkewX());
    j["skewY"] = number(n.getSkewY());
    j["opacity"] = n.getOpacity();
    const engine::Color3B col = n.getColor();
    j["color"] = Json::array({col.r, col.g, col.b});
    j["visible"] = n.isVisible();
    if (n.isPaused()) j["paused"] = true;
    j["actions"] = n.getNumberOfRunningActions();
    Json kinds = Json::array();
    for (const engine::Action* a : engine::Director::instance().getActionManager().runningActionsInTarget(&n))
        kinds.push_back(a->typeName());
    j["actionKinds"] = std::move(kinds);
    writeTypeFields(j, n);

    Json kids = Json::array();
    // Depends only on this node and its own context, so it is computed once and shared by the
    // children.
    const DrawContext inner = childContext(n, c);
    for (const engine::Node* k : n.sortedChildren()) kids.push_back(nodeTree(*k, inner));
    j["children"] = std::move(kids);
    return j;
}

// The running scene's keyed timers (their node somewhere in the scene), in the order they fire.
Json scheduleJson(const engine::Node* scene) {
    Json out = Json::array();
    if (!scene) return out;
    for (const auto& t : engine::Director::instance().getScheduler().keyedTimers()) {
        // Climbs to the top of the target's tree; timers without a node, or whose node hangs in
        // another tree, are left out.
        const engine::Node* root = t.target;
        while (root && root->getParent()) root = root->getParent();
        if (!t.target || root != scene) continue;
        Json j = Json::object();
        j["key"] = t.key;
        j["timeLeft"] = number(t.timeLeft);
        j["class"] = className(*t.target);
        j["tag"] = t.target->getTag();
        out.push_back(std::move(j));
    }
    return out;
}

// Every file under the writable folder (paths relative to it, sorted) with its size in bytes.
Json filesJson() {
    namespace fs = std::filesystem;
    Json out = Json::object();
    const std::string& dir = engine::FileUtils::instance().writablePath();
    // the folder as the saves asked for so far leave it, however busy the disk is
    engine::BackgroundWriter::instance().finish();
    std::error_code ec;
    if (dir.empty() || !fs::is_directory(dir, ec)) return out;
    std::vector<std::pair<std::string, std::uintmax_t>> found;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code sizeError;
        if (!it->is_regular_file(sizeError)) continue;
        const std::uintmax_t size = it->file_size(sizeError);
        found.emplace_back(fs::relative(it->path(), dir, sizeError).generic_string(), sizeError ? 0 : size);
    }
    std::sort(found.begin(), found.end());
    for (auto& [name, size] : found) appendNew(out, std::move(name), size);
    return out;
}

// Indents by two spaces and leaves non-ASCII characters unescaped.
std::string text(const Json& j) {
    // a name that is not UTF-8 is shown with replacement characters rather than failing the dump
    return j.dump(2, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

void setGlobalsProvider(GlobalsProvider provider) { globalsProvider() = std::move(provider); }

std::string className(const engine::Node& node) {
    // typeid on a reference to a polymorphic object gives its actual class, not Node.
    const char* mangled = typeid(node).name();
    int status = 0;
    // The demangler allocates its result with malloc, so it must be released with free. If
    // demangling fails, the mangled name is returned instead.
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

std::string nodeJson(const engine::Node& node) { return text(nodeTree(node, contextOf(node))); }

std::string stateJson() {
    auto& director = engine::Director::instance();
    Json j = Json::object();
    j["time"] = number(director.getTotalTime());
    j["frames"] = director.getTotalFrames();
    j["scene"] = runningScreenName();

    Json globals = Json::object();
    if (auto& provide = globalsProvider())
        for (const auto& [name, value] : provide()) globals[name] = globalValue(value);
    j["globals"] = std::move(globals);

    Json settings = Json::object();
    for (const auto& [key, value] : engine::KeyValueStore::instance().entries()) {
        if (auto* i = std::get_if<int>(&value)) appendNew(settings, key, *i);
        else appendNew(settings, key, number(std::get<float>(value)));
    }
    j["settings"] = std::move(settings);

    Json audio = Json::array();
    if (auto* rec = engine::recordingAudio()) {
        for (const auto& c : rec->calls()) {
            Json call = Json::object();
            call["time"] = number(c.timeSec);
            call["call"] = c.call;
            call["file"] = c.file;
            call["id"] = c.id;
            call["loop"] = c.loop;
            call["volume"] = number(c.volume);
            audio.push_back(std::move(call));
        }
    }
    j["audio"] = std::move(audio);

    Json hostCalls = Json::array();
    for (const auto& c : host::callHistory()) {
        Json call = Json::object();
        call["time"] = number(c.timeSec);
        call["method"] = c.method;
        hostCalls.push_back(std::move(call));
    }
    j["host"] = std::move(hostCalls);

    Json log = Json::array();
    for (const auto& line : engine::log::history()) log.push_back(line);
    j["log"] = std::move(log);

    engine::Scene* scene = director.getCurrentOrIncomingScene();
    j["schedule"] = scheduleJson(scene);
    j["files"] = filesJson();
    j["tree"] = scene ? nodeTree(*scene, contextOf(*scene)) : Json(nullptr);
    return text(j) + "\n";
}

bool writeStateDump(const std::string& path) {
    // The text is complete before the file is written, so its "files" section shows the folder as
    // it was before this dump.
    std::string out = stateJson();
    return engine::FileUtils::writeAtomically(path, out.data(), out.size());
}

}  // namespace tiara
