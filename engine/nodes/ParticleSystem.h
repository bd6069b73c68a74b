#pragma once
// Particle systems loaded from the property lists that particle design tools
// export. A missing or damaged file gives an empty system (logged once).

#include <memory>
#include <string>
#include <vector>

#include "core/Node.h"

namespace engine {

struct Texture;
struct Services;

struct ParticleConfig {
    enum class Emitter { Gravity = 0, Radius = 1 };
    Emitter emitterType = Emitter::Gravity;
    int maxParticles = 0;
    float duration = -1;  // -1: endless
    float lifespan = 0, lifespanVariance = 0;
    float angle = 0, angleVariance = 0;
    float speed = 0, speedVariance = 0;
    Vec2 gravity;
    Vec2 sourcePositionVariance;
    float radialAcceleration = 0, radialAccelVariance = 0;
    float tangentialAcceleration = 0, tangentialAccelVariance = 0;
    float startSize = 0, startSizeVariance = 0;
    float finishSize = -1, finishSizeVariance = 0;  // -1: same as start
    Color4F startColor, startColorVariance{0, 0, 0, 0};
    Color4F finishColor, finishColorVariance{0, 0, 0, 0};
    float rotationStart = 0, rotationStartVariance = 0;
    float rotationEnd = 0, rotationEndVariance = 0;
    // Radius emitter
    float maxRadius = 0, maxRadiusVariance = 0, minRadius = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;
    unsigned blendSource = 0x0302, blendDestination = 0x0303;  // GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA
    std::string textureFileName;
    std::vector<unsigned char> textureImageData;  // decoded PNG bytes when embedded
};

// Parses the XML property list; false (and a log line) for a damaged file.
bool loadParticleConfig(const std::string& path, ParticleConfig& out);
bool parseParticleConfig(const std::string& xml, ParticleConfig& out);

class ParticleSystem : public Node {
public:
    struct Particle {
        Vec2 pos, start, dir;
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
        float radialAccel = 0, tangentialAccel = 0;
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };

    explicit ParticleSystem(const std::string& file);
    ~ParticleSystem() override;
    static std::unique_ptr<ParticleSystem> create(const std::string& file);
    // Names the list's picture to the texture cache, so that a system made
    // from it later (on a timer, a touch) finds it ready with the screen.
    // A list that is not there is left for the system made from it to report.
    static void preload(const std::string& file);

    const std::string& file() const { return file_; }
    const ParticleConfig& config() const { return config_; }
    bool isLoaded() const { return loaded_; }

    void resetSystem();  // start again from nothing
    void stopSystem();   // stop emitting; live particles fade out
    // A one-shot system that has finished (its duration is over and its last
    // particle gone, or its list could not be loaded) removes itself from its
    // parent, so bursts made again and again do not pile up in the scene.
    void setAutoRemoveOnFinish(bool on) { autoRemoveOnFinish_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }
    Texture* texture() const { return texture_; }
    void showTwin(Texture* from, Texture* to) override;
    bool isActive() const { return active_; }
    size_t particleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }

    void onEnter() override;
    void update(float dt) override;
    void draw(RenderQueue& queue, const Affine& nodeToWorld, float opacity) const override;

private:
    static Texture* listPicture(Services& engine, const std::string& file, const ParticleConfig& config, bool toShow);
    void emitOne();

    void advance(Particle& p, float dt) const;
    float random11() const;  // -1 .. 1, from engine::arc4random()
    float emissionInterval() const;

    std::string file_;
    ParticleConfig config_;
    Texture* texture_ = nullptr;  // counted as a user while this system lives
    bool loaded_ = false;
    bool active_ = false;
    bool autoRemoveOnFinish_ = false;
    float elapsed_ = 0;
    float emitCounter_ = 0;
    std::vector<Particle> particles_;
};

}  // namespace engine
