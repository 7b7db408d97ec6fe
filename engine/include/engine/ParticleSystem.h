#pragma once

#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"

namespace engine {

/// The contents of a particle-designer ".plist" description.
/// Numbers read from a file are clamped to ranges a particle effect can use (at most
/// kMaxParticles particles, lifespans and durations up to an hour, sizes up to 4096, colours in
/// -1..1, everything else within ±100000); a value that is not a finite number keeps its default.
struct ParticleDescription {
    static constexpr int kMaxParticles = 10000;
    int maxParticles = 0;
    float duration = -1;          ///< seconds; -1: emits forever
    int emitterType = 0;          ///< 0 gravity, 1 radius
    float angle = 90, angleVariance = 0;
    float speed = 0, speedVariance = 0;
    float lifespan = 1, lifespanVariance = 0;
    Vec2 gravity;
    Vec2 sourcePositionVariance;
    float radialAcceleration = 0, radialAccelVariance = 0;
    float tangentialAcceleration = 0, tangentialAccelVariance = 0;
    float startSize = 10, startSizeVariance = 0, finishSize = -1, finishSizeVariance = 0;
    float rotationStart = 0, rotationStartVariance = 0, rotationEnd = 0, rotationEndVariance = 0;
    Color4F startColor, startColorVariance{0, 0, 0, 0}, finishColor, finishColorVariance{0, 0, 0, 0};
    // radius mode
    float maxRadius = 0, maxRadiusVariance = 0, minRadius = 0, minRadiusVariance = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;
    BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED;
    std::string textureFileName;
    std::string textureImageData;   ///< base64 gzip data, when embedded

    /// Parses a description file found through FileUtils; false (one log line) on failure.
    bool loadFromFile(const std::string& fileName);
    bool parse(const std::string& xml);
};

/// Particles emitted from the node's position and simulated on every step.
class ParticleSystem : public Node {
public:
    /// A system from a description file; a missing or damaged file gives an empty system that
    /// emits nothing (one log line).
    static RefPtr<ParticleSystem> create(const std::string& plistFile);

    [[nodiscard]] const ParticleDescription& description() const { return desc_; }
    [[nodiscard]] int getTotalParticles() const { return desc_.maxParticles; }
    /// Caps the particles alive at once (and so the emission rate), 0..kMaxParticles.
    void setTotalParticles(int n);
    [[nodiscard]] float getDuration() const { return desc_.duration; }
    [[nodiscard]] int getParticleCount() const { return int(particles_.size()); }
    [[nodiscard]] bool isActive() const { return active_; }
    void stopSystem();
    void resetSystem();
    /// Removes the node when it has stopped emitting and every particle has died.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    void setBlendFunc(BlendFunc b) { desc_.blend = b; }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& r, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity) override;
    [[nodiscard]] bool wouldDraw(const Rect& area, const AffineTransform& nodeToWorld,
                                 std::uint8_t displayedOpacity) const override;
    [[nodiscard]] const char* typeName() const override { return "ParticleSystem"; }

    struct Particle {
        Vec2 pos, dir;
        float radialAccel = 0, tangentialAccel = 0;
        float size = 0, deltaSize = 0, rotation = 0, deltaRotation = 0;
        Color4F color, deltaColor;
        float timeToLive = 0;
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };
    [[nodiscard]] const std::vector<Particle>& particles() const { return particles_; }
    /// The description file this system came from ("" when it failed to load).
    [[nodiscard]] const std::string& getPlistFile() const { return plistFile_; }
    [[nodiscard]] Texture* getTexture() const { return texture_.get(); }

private:
    void emit();
    ParticleDescription desc_;
    std::string plistFile_;
    RefPtr<Texture> texture_;
    std::vector<Particle> particles_;
    float elapsed_ = 0, emitCounter_ = 0;
    bool active_ = true, autoRemove_ = false;
};

}  // namespace engine
