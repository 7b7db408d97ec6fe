/*
 * Reads a particle effect from property-list XML, simulates it step by step and draws it as one
 * batch of textured, rotated squares. ParticleSystem::create() fills a description through
 * loadFromFile() and parse(), then looks for a texture in a named file or in base64 picture data
 * held by the description itself. Once the node has entered, update() emits new particles, moves
 * the living ones and drops the dead, and draw() turns the rest into triangles if wouldDraw()
 * finds them in view. Particle positions are relative to the node, so its transform comes in at
 * culling and drawing, not in the simulation.
 */
#include "engine/ParticleSystem.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <cstring>
#include <random>

#include <pugixml.hpp>

#include "DrawUtil.h"
#include "PngCodec.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {
namespace {

// Particles draw their spread from a generator of their own: a burst on screen must not shift
// the game's own random draws.
std::mt19937& particleRandom() {
    // The fixed seed gives the same sequence of spreads in each run, so adding or reordering draws
    // in emit() changes how every later particle looks.
    static std::mt19937 g(0x7a1a);
    return g;
}

// The result lies in [-1, 1), so "base + variance * randMinus1To1()" spreads evenly to both sides
// of the base and the sign of a variance hardly matters.
float randMinus1To1() {
    return std::uniform_real_distribution<float>(-1.f, 1.f)(particleRandom());
}

// Maps the numeric GL blend constants found in particle files to the renderer's own factors. A
// number outside the table yields the caller's fallback, so a bad value cannot leave the blend
// unset.
BlendFactor factorFromGl(int gl, BlendFactor fallback) {
    switch (gl) {
        case 0: return BlendFactor::Zero;
        case 1: return BlendFactor::One;
        case 0x300: return BlendFactor::SrcColor;
        case 0x301: return BlendFactor::OneMinusSrcColor;
        case 0x302: return BlendFactor::SrcAlpha;
        case 0x303: return BlendFactor::OneMinusSrcAlpha;
        case 0x304: return BlendFactor::DstAlpha;
        case 0x305: return BlendFactor::OneMinusDstAlpha;
        case 0x306: return BlendFactor::DstColor;
        case 0x307: return BlendFactor::OneMinusDstColor;
        default: return fallback;
    }
}

// Collects six bits per character in buf and hands out a byte whenever eight or more are waiting.
// For "TQ==" the values 19 and 16 give the twelve bits 010011 010000: the first eight are 0x4D
// ('M'), the last four stay in buf and are dropped at the end.
std::vector<std::uint8_t> base64Decode(const std::string& in) {
    static const auto table = [] {
        std::array<int, 256> t{};
        // Zero is a real value (the letter A), so characters outside the alphabet need -1 to be
        // told apart and skipped.
        t.fill(-1);
        const char* chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(chars[i])] = i;
        return t;
    }();
    std::vector<std::uint8_t> out;
    unsigned buf = 0;
    int bits = 0;
    for (unsigned char ch : in) {
        const int v = table[ch];
        if (v < 0) continue;  // whitespace, padding
        // Old bits run off the top of the unsigned buf, which does no harm: at most seven unread
        // bits are carried over and the mask below picks out one byte.
        buf = (buf << 6) | unsigned(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(std::uint8_t((buf >> bits) & 0xFF));
        }
    }
    return out;
}

// Inflates embedded picture data (gzip or zlib; plain data is taken as it is). The picture can
// only be a PNG of at most Image::kMaxFileBytes, so inflating stops there (nullopt: damaged), and
// as soon as the first bytes show a file the decoder will refuse (no PNG signature, a claimed size
// beyond the limit): what is inflated so far then goes to the decoder, which says why. A few
// megabytes of gzip can stand for gigabytes of zeros.
std::optional<std::vector<std::uint8_t>> inflatePicture(const std::vector<std::uint8_t>& in) {
    // Both header tests read two bytes, so shorter input goes back unchanged.
    if (in.size() < 2) return in;
    const bool gz = in[0] == 0x1f && in[1] == 0x8b;
    // A zlib header has 8 (deflate) in the low half of its first byte, and its two bytes read as a
    // big-endian number divide by 31: 0x78 0x9C is 30876 = 31 * 996.
    const bool zl = (in[0] & 0x0f) == 8 && ((unsigned(in[0]) << 8 | in[1]) % 31) == 0;
    if (!gz && !zl) return in;
    z_stream zs{};
    // 15 is the largest window (32 KB) and adding 32 lets zlib tell gzip from zlib headers by
    // itself, so one call serves both kinds.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return std::vector<std::uint8_t>{};
    std::vector<std::uint8_t> out;
    std::uint8_t chunk[16384];
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = uInt(in.size());
    int rc = Z_OK;
    bool headChecked = false;
    while (rc == Z_OK) {
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        // Input that ends too early lands here too: with nothing left to read, inflate() reports
        // Z_BUF_ERROR. The empty vector stands for data that cannot be inflated, while nullopt is
        // kept for output over the limit, which create() logs in its own words.
        if (rc != Z_OK && rc != Z_STREAM_END) {
            inflateEnd(&zs);
            return std::vector<std::uint8_t>{};
        }
        const std::size_t got = sizeof chunk - zs.avail_out;
        // Tested before the chunk is appended, so out never holds more than the limit.
        if (out.size() + got > Image::kMaxFileBytes) {
            inflateEnd(&zs);
            return std::nullopt;
        }
        out.insert(out.end(), chunk, chunk + got);
        // The size in a PNG ends at byte 24: 8 of signature, 4 of chunk length, 4 of chunk type,
        // then 4 each for width and height. The check waits for that many bytes and runs once.
        if (!headChecked && out.size() >= 24) {
            headChecked = true;
            const auto claimed = png::claimedSize(out.data(), out.size());
            // The sides are multiplied in 64 bits because two 32-bit numbers from the file could
            // overflow a 32-bit product and slip under the pixel limit.
            const bool refused = !png::hasSignature(out.data(), out.size()) ||
                                 (claimed && (claimed->first > std::uint32_t(Image::kMaxSide) ||
                                              claimed->second > std::uint32_t(Image::kMaxSide) ||
                                              std::uint64_t(claimed->first) * claimed->second > Image::kMaxPixels));
            if (refused) break;
        }
    }
    inflateEnd(&zs);
    return out;
}

}  // namespace

bool ParticleDescription::loadFromFile(const std::string& fileName) {
    auto text = FileUtils::instance().readText(fileName);
    if (!text) {
        log::warn("particle description not found: " + fileName);
        return false;
    }
    if (!parse(*text)) {
        log::warn("particle description is damaged: " + fileName);
        return false;
    }
    return true;
}

// Collects the key/value pairs as text first and converts them afterwards. The failing returns all
// come before the first field is written, so a failed parse leaves the description as it was.
bool ParticleDescription::parse(const std::string& xml) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size())) return false;
    // Accepts a dict inside the usual plist root as well as a dict that is itself the root.
    pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) dict = doc.child("dict");
    if (!dict) return false;

    std::map<std::string, std::string> values;
    for (pugi::xml_node n = dict.first_child(); n; n = n.next_sibling()) {
        if (std::strcmp(n.name(), "key") != 0) continue;
        pugi::xml_node v = n.next_sibling();
        if (!v) break;
        // Booleans are empty elements whose name is the value, so they have no text to read and
        // are turned into "1" or "0" below.
        const char* value = v.child_value();
        if (std::strcmp(v.name(), "true") == 0) value = "1";
        else if (std::strcmp(v.name(), "false") == 0) value = "0";
        // A key that occurs twice keeps its last value. Moving n on to the value makes the loop
        // step continue behind the pair.
        values[n.child_value()] = std::string(value);
        n = v;
    }
    if (values.empty()) return false;

    // every number is brought into a range that makes sense for a particle effect before it is
    // used or converted: a file that says 1e12 particles gets the most we ever draw
    auto num = [&](const char* key, float def, float lo, float hi) {
        auto it = values.find(key);
        if (it == values.end()) return def;
        char* end = nullptr;
        const float f = std::strtof(it->second.c_str(), &end);
        // Text without a leading number, and a number too big for a float (read as infinity), give
        // the default instead of a limit. So "1e12" is clamped to hi, "1e50" becomes def and
        // "12abc" counts as 12.
        if (!end || end == it->second.c_str() || !std::isfinite(f)) return def;
        return std::clamp(f, lo, hi);
    };
    auto str = [&](const char* key) {
        auto it = values.find(key);
        return it == values.end() ? std::string() : it->second;
    };
    constexpr float kFar = 1e5f;        // points, speeds, accelerations, degrees
    constexpr float kLongest = 3600;    // seconds
    constexpr float kLargest = 4096;    // particle sizes in points

    maxParticles = int(num("maxParticles", 0, 0, float(kMaxParticles)));
    duration = num("duration", -1, -1, kLongest);
    // Every negative duration means endless emission, so -0.5 becomes -1 like the rest. Zero is
    // different: update() then stops emitting after its first step.
    if (duration < 0) duration = -1;
    // Type 0 flies with speed and gravity, type 1 circles the emitter on a changing radius.
    // Clamping before the conversion leaves just these two, so a 7 in the file acts as 1.
    emitterType = int(num("emitterType", 0, 0, 1));
    angle = num("angle", 90, -kFar, kFar);
    angleVariance = num("angleVariance", 0, -kFar, kFar);
    speed = num("speed", 0, -kFar, kFar);
    speedVariance = num("speedVariance", 0, -kFar, kFar);
    lifespan = num("particleLifespan", 1, 0, kLongest);
    lifespanVariance = num("particleLifespanVariance", 0, -kLongest, kLongest);
    gravity = {num("gravityx", 0, -kFar, kFar), num("gravityy", 0, -kFar, kFar)};
    sourcePositionVariance = {num("sourcePositionVariancex", 0, -kFar, kFar),
                              num("sourcePositionVariancey", 0, -kFar, kFar)};
    radialAcceleration = num("radialAcceleration", 0, -kFar, kFar);
    radialAccelVariance = num("radialAccelVariance", 0, -kFar, kFar);
    tangentialAcceleration = num("tangentialAcceleration", 0, -kFar, kFar);
    tangentialAccelVariance = num("tangentialAccelVariance", 0, -kFar, kFar);
    startSize = num("startParticleSize", 10, 0, kLargest);
    startSizeVariance = num("startParticleSizeVariance", 0, -kLargest, kLargest);
    finishSize = num("finishParticleSize", -1, -1, kLargest);
    if (finishSize < 0) finishSize = -1;  // -1: the particle keeps its start size
    finishSizeVariance = num("finishParticleSizeVariance", 0, -kLargest, kLargest);
    rotationStart = num("rotationStart", 0, -kFar, kFar);
    rotationStartVariance = num("rotationStartVariance", 0, -kFar, kFar);
    rotationEnd = num("rotationEnd", 0, -kFar, kFar);
    rotationEndVariance = num("rotationEndVariance", 0, -kFar, kFar);
    // Reads four keys built from the prefix, such as startColorRed. The range goes down to -1
    // because variances pass through here as well; emit() brings the final colours back to 0..1.
    auto colour = [&](const char* prefix, Color4F def) {
        const std::string p = prefix;
        return Color4F{num((p + "Red").c_str(), def.r, -1, 1), num((p + "Green").c_str(), def.g, -1, 1),
                       num((p + "Blue").c_str(), def.b, -1, 1), num((p + "Alpha").c_str(), def.a, -1, 1)};
    };
    startColor = colour("startColor", {1, 1, 1, 1});
    startColorVariance = colour("startColorVariance", {0, 0, 0, 0});
    finishColor = colour("finishColor", {1, 1, 1, 0});
    finishColorVariance = colour("finishColorVariance", {0, 0, 0, 0});
    maxRadius = num("maxRadius", 0, -kFar, kFar);
    maxRadiusVariance = num("maxRadiusVariance", 0, -kFar, kFar);
    minRadius = num("minRadius", 0, -kFar, kFar);
    minRadiusVariance = num("minRadiusVariance", 0, -kFar, kFar);
    rotatePerSecond = num("rotatePerSecond", 0, -kFar, kFar);
    rotatePerSecondVariance = num("rotatePerSecondVariance", 0, -kFar, kFar);
    // GL blend constants are small whole numbers; anything else falls back to the default
    blend.src = factorFromGl(int(num("blendFuncSource", 0x302, -1, 0xFFFF)), BlendFactor::SrcAlpha);
    blend.dst = factorFromGl(int(num("blendFuncDestination", 0x303, -1, 0xFFFF)), BlendFactor::OneMinusSrcAlpha);
    // our textures are premultiplied: the straight-alpha default becomes its premultiplied twin
    if (blend == BlendFunc::ALPHA_NON_PREMULTIPLIED) blend = BlendFunc::ALPHA_PREMULTIPLIED;
    textureFileName = str("textureFileName");
    textureImageData = str("textureImageData");
    return true;
}

// Returns an object even when loading fails: it is then inactive with a default description. A
// system whose picture cannot be found is still simulated but draws nothing.
RefPtr<ParticleSystem> ParticleSystem::create(const std::string& plistFile) {
    auto ps = make<ParticleSystem>();
    ps->init();
    if (!ps->desc_.loadFromFile(plistFile)) {
        ps->desc_ = ParticleDescription{};
        ps->active_ = false;
        return ps;
    }
    ps->plistFile_ = plistFile;
    const auto& d = ps->desc_;
    // the picture: the named file if it exists, else the data embedded in the description
    const std::string picture = FileUtils::instance().fullPathForDataName(d.textureFileName, plistFile);
    if (!picture.empty()) ps->texture_ = TextureCache::instance().addImage(d.textureFileName);
    // The embedded picture also steps in when the named file exists but gave no texture.
    if (!ps->texture_ && !d.textureImageData.empty()) {
        // The key joins description and picture name, so two descriptions that embed different
        // pictures under one name do not share a cache entry.
        const std::string key = plistFile + "#" + d.textureFileName;
        ps->texture_ = TextureCache::instance().getTextureForKey(key);
        // embedded data that would not decode is not decoded (and logged) again for every burst
        if (!ps->texture_ && !TextureCache::instance().hasFailed(key)) {
            const auto inflated = inflatePicture(base64Decode(d.textureImageData));
            Image img;
            if (inflated) {
                img = Image::decode(*inflated, plistFile);
            } else {
                log::warn("particle file " + plistFile + ": its embedded picture is damaged (it inflates to more than " +
                          std::to_string(Image::kMaxFileBytes) + " bytes, more than any picture may be)");
            }
            if (!img.empty()) {
                // img is moved from here and must not be used afterwards. Caching the texture
                // under the key lets the next burst of this effect skip base64, inflating and
                // decoding.
                ps->texture_ = Texture::create(std::move(img), key);
                TextureCache::instance().addTexture(key, ps->texture_.get());
            } else {
                TextureCache::instance().noteFailure(key);
            }
        }
    }
    if (!ps->texture_) log::warn("particle picture missing for " + plistFile);
    return ps;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

// A smaller limit cuts the list at its end, where emit() appends, so the youngest particles go
// first. The limit also sets the pace of emission, as update() divides the lifespan by it.
void ParticleSystem::setTotalParticles(int n) {
    desc_.maxParticles = std::clamp(n, 0, ParticleDescription::kMaxParticles);
    if (int(particles_.size()) > desc_.maxParticles) particles_.resize(std::size_t(desc_.maxParticles));
}

// Ends emission only: living particles go on in update() until their time is up, and the node is
// unscheduled, or removed if so set, after the last one.
void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = desc_.duration;
    emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
    active_ = desc_.maxParticles > 0;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
    // A node that is not running gets its updates from onEnter() instead.
    if (isRunning()) scheduleUpdate();
}

void ParticleSystem::emit() {
    const auto& d = desc_;
    Particle p;
    // A variance larger than the lifespan could make this negative; such a particle gets zero and
    // is dropped in the same update() that emitted it.
    p.timeToLive = std::max(0.f, d.lifespan + d.lifespanVariance * randMinus1To1());
    p.pos = {d.sourcePositionVariance.x * randMinus1To1(), d.sourcePositionVariance.y * randMinus1To1()};
    auto clamp01 = [](float v) { return std::clamp(v, 0.f, 1.f); };
    Color4F start{clamp01(d.startColor.r + d.startColorVariance.r * randMinus1To1()),
                  clamp01(d.startColor.g + d.startColorVariance.g * randMinus1To1()),
                  clamp01(d.startColor.b + d.startColorVariance.b * randMinus1To1()),
                  clamp01(d.startColor.a + d.startColorVariance.a * randMinus1To1())};
    Color4F end{clamp01(d.finishColor.r + d.finishColorVariance.r * randMinus1To1()),
                clamp01(d.finishColor.g + d.finishColorVariance.g * randMinus1To1()),
                clamp01(d.finishColor.b + d.finishColorVariance.b * randMinus1To1()),
                clamp01(d.finishColor.a + d.finishColorVariance.a * randMinus1To1())};
    const float life = p.timeToLive > 0 ? p.timeToLive : 1e-6f;
    p.color = start;
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};
    p.size = std::max(0.f, d.startSize + d.startSizeVariance * randMinus1To1());
    if (d.finishSize >= 0) {
        const float endSize = std::max(0.f, d.finishSize + d.finishSizeVariance * randMinus1To1());
        p.deltaSize = (endSize - p.size) / life;
    }
    p.rotation = d.rotationStart + d.rotationStartVariance * randMinus1To1();
    const float endRot = d.rotationEnd + d.rotationEndVariance * randMinus1To1();
    p.deltaRotation = (endRot - p.rotation) / life;
    const float a = degToRad(d.angle + d.angleVariance * randMinus1To1());
    if (d.emitterType == 0) {
        const float s = d.speed + d.speedVariance * randMinus1To1();
        p.dir = Vec2{std::cos(a), std::sin(a)} * s;
        p.radialAccel = d.radialAcceleration + d.radialAccelVariance * randMinus1To1();
        p.tangentialAccel = d.tangentialAcceleration + d.tangentialAccelVariance * randMinus1To1();
    } else {
        const float startRadius = d.maxRadius + d.maxRadiusVariance * randMinus1To1();
        const float endRadius = d.minRadius + d.minRadiusVariance * randMinus1To1();
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) / life;
        p.angle = a;
        // degreesPerSecond holds radians per second despite its name, because update() adds it
        // straight to an angle that is in radians.
        p.degreesPerSecond = degToRad(d.rotatePerSecond + d.rotatePerSecondVariance * randMinus1To1());
        // Replaces the random source position chosen above. The minus signs put the particle
        // opposite its angle, and update() must use the same formula or particles would jump on
        // their first step.
        p.pos = {-std::cos(a) * p.radius, -std::sin(a) * p.radius};
    }
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    // removeFromParent() at the end may release the last other reference; this one keeps the
    // object alive until the function returns.
    RefPtr<ParticleSystem> hold(this);
    const auto& d = desc_;
    if (active_ && d.maxParticles > 0) {
        const float life = d.lifespan > 0 ? d.lifespan : 1e-3f;
        // At this pace a full set is emitted in one lifespan: 2 seconds and 100 particles give
        // 0.02. A dt of 0.05 on a zero counter emits three, and the remaining -0.01 carries over,
        // so the rate does not depend on the frame length.
        const float rate = life / float(d.maxParticles);  // seconds per particle
        // While the system is full the counter stands still; otherwise it would save up time and
        // release it as a burst when particles die.
        if (int(particles_.size()) < d.maxParticles) {
            emitCounter_ += dt;
            while (int(particles_.size()) < d.maxParticles && emitCounter_ > 0) {
                emit();
                emitCounter_ -= rate;
            }
        }
        elapsed_ += dt;
        if (d.duration >= 0 && elapsed_ >= d.duration) stopSystem();
    }

    // Survivors are packed to the front in the same pass. w never overtakes i, so no unread
    // particle is overwritten, and their order, which is also the drawing order, stays the same.
    std::size_t w = 0;
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) continue;
        if (d.emitterType == 0) {
            const Vec2 radial = p.pos.normalized();
            const Vec2 tangential{-radial.y, radial.x};
            const Vec2 acc = radial * p.radialAccel + tangential * p.tangentialAccel + d.gravity;
            // Speed is updated before position, so the new acceleration already counts in this
            // step.
            p.dir += acc * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        particles_[w++] = p;
    }
    particles_.resize(w);

    if (!active_ && particles_.empty()) {
        // a spent system that stays asks for no more steps (a still screen draws nothing);
        // resetSystem() starts them again
        unscheduleUpdate();
        if (autoRemove_ && getParent()) removeFromParent();
    }
}

bool ParticleSystem::wouldDraw(const Rect& area, const AffineTransform& nodeToWorld,
                               std::uint8_t displayedOpacity) const {
    if (particles_.empty() || displayedOpacity == 0 || !texture_) return false;
    // particles live around the emitter: cull by their common box
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const auto& p : particles_) {
        // Half the diagonal of a square is 0.7071 of its side, rounded up here, so the box holds
        // the particle at any rotation: size 10 reaches 7.072 from its centre.
        const float h = p.size * 0.7072f;
        x0 = std::min(x0, p.pos.x - h), y0 = std::min(y0, p.pos.y - h);
        x1 = std::max(x1, p.pos.x + h), y1 = std::max(y1, p.pos.y + h);
    }
    return !detail::outsideArea(area, nodeToWorld, Rect(x0, y0, x1 - x0, y1 - y0));
}

void ParticleSystem::draw(Renderer& r, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity) {
    if (!wouldDraw(r.currentTargetRect(), nodeToWorld, displayedOpacity)) return;

    std::vector<Vertex> verts;
    std::vector<int> idx;
    verts.reserve(particles_.size() * 4);
    idx.reserve(particles_.size() * 6);
    const Color3B tint = getColor();
    for (const auto& p : particles_) {
        if (p.size <= 0) continue;
        const Color4B c = detail::vertexColor(p.color, tint, displayedOpacity);
        // With a source factor of One the blend does not scale the colour by alpha, so only other
        // factors allow a fully transparent particle to be skipped.
        if (c.a == 0 && desc_.blend.src != BlendFactor::One) continue;
        const float h = p.size / 2;
        // clockwise rotation in degrees
        const float rad = -degToRad(p.rotation);
        const float cs = std::cos(rad), sn = std::sin(rad);
        auto corner = [&](float x, float y) { return nodeToWorld.apply({p.pos.x + x * cs - y * sn, p.pos.y + x * sn + y * cs}); };
        const int base = int(verts.size());
        verts.push_back({corner(-h, -h), {0, 1}, c});
        verts.push_back({corner(h, -h), {1, 1}, c});
        verts.push_back({corner(h, h), {1, 0}, c});
        verts.push_back({corner(-h, h), {0, 0}, c});
        // Two triangles share the corners 0 and 2; the second particle, with base 4, gets 4, 5, 6,
        // 4, 6, 7.
        for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(base + k);
    }
    if (!idx.empty()) r.drawTriangles(texture_.get(), verts, idx, desc_.blend);
}

}  // namespace engine
