/*
 * Runs a particle effect from a loaded list: the constructor reads the settings and finds the
 * picture, update() emits, ages and moves the particles, and draw() queues one textured quad for
 * each that has a size. emitOne() fixes a particle's start values and its change per second, so
 * advance() only has to add them up. loaded_ says that the settings are usable, active_ that new
 * particles may still appear; live ones go on after active_ is cleared. Positions are kept in the
 * node's own space, so the whole cloud moves with the node.
 */
#include "nodes/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/Log.h"
#include "core/Random.h"
#include "render/RenderQueue.h"
#include "render/TextureCache.h"
#include "storage/Files.h"

namespace engine {
namespace {

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

Color4F clampColor(Color4F c) { return {clamp01(c.r), clamp01(c.g), clamp01(c.b), clamp01(c.a)}; }

}  // namespace

// Each early return leaves loaded_ and active_ false, which makes an empty system that emits and
// draws nothing.
ParticleSystem::ParticleSystem(const std::string& file) : file_(file) {
    Services* s = services();
    if (!s) return;
    Services& engine = *s;
    const std::string path = engine.files->fullPathFor(file);
    if (path.empty()) {
        if (engine.files->firstReportOfMissing(file)) log("missing particle list: %s", file.c_str());
        return;
    }
    if (!loadParticleConfig(path, config_)) return;  // logged there
    loaded_ = true;
    active_ = true;
    emitCounter_ = emissionInterval();

    texture_ = listPicture(engine, file, config_, true);
    // Counted once here and given back once in the destructor.
    if (texture_) ++texture_->users;
}

// A picture beside the list wins; the embedded one is the fallback the tools
// write. A system shows it; a preload only names it for the screen's
// preparation (an embedded picture is named by being made).
Texture* ParticleSystem::listPicture(Services& engine, const std::string& file, const ParticleConfig& config,
                                     bool toShow) {
    const std::string& picture = config.textureFileName;
    TextureCache& cache = *engine.textures;
    if (!picture.empty() && engine.files->exists(picture)) {
        if (toShow) return cache.get(picture);
        cache.expect({picture});
        return nullptr;
    }
    // The key joins the list's name and the picture's name, so systems made from the same list ask
    // the cache for the same entry.
    if (!config.textureImageData.empty())
        return cache.getFromMemory(file + "#" + picture, config.textureImageData.data(),
                                   config.textureImageData.size());
    if (!toShow) return nullptr;                      // the system made from it reports what is missing
    if (!picture.empty()) return cache.get(picture);  // logs the missing picture
    log("particle list %s names no picture", file.c_str());
    return nullptr;
}

void ParticleSystem::preload(const std::string& file) {
    // Named while a screen is built: the engine building it is the current one.
    Services* s = Services::current();
    if (!s) return;
    Services& engine = *s;
    const std::string path = engine.files->fullPathFor(file);
    ParticleConfig config;
    if (path.empty() || !loadParticleConfig(path, config)) return;
    listPicture(engine, file, config, false);
}

ParticleSystem::~ParticleSystem() {
    if (texture_ && services()) --texture_->users;  // the cache dies with its engine
}

std::unique_ptr<ParticleSystem> ParticleSystem::create(const std::string& file) {
    return std::make_unique<ParticleSystem>(file);
}

// Seconds between two emissions: 100 particles with a lifespan of 2 s give 0.02 s. Zero means that
// nothing can be emitted, and update() tests for it before its loop, which would not advance with
// a zero interval.
float ParticleSystem::emissionInterval() const {
    // A full system keeps every particle alive: max particles over one lifespan.
    if (config_.maxParticles <= 0 || config_.lifespan <= 0) return 0;
    return config_.lifespan / float(config_.maxParticles);
}

void ParticleSystem::resetSystem() {
    particles_.clear();
    elapsed_ = 0;
    emitCounter_ = emissionInterval();  // the first particle is due at once
    // A system whose list failed to load stays inactive even after a reset.
    active_ = loaded_;
}

void ParticleSystem::stopSystem() {
    active_ = false;
    emitCounter_ = 0;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();  // scheduling it again on a later entry adds nothing
}

float ParticleSystem::random11() const { return float(randomFraction() * 2.0 - 1.0); }

void ParticleSystem::update(float dt) {
    // Tested before loaded_, so that a system whose list could not be loaded is removed too. One
    // whose last particle dies in this call goes at the next update.
    if (autoRemoveOnFinish_ && !active_ && particles_.empty()) {
        removeFromParent();  // destroyed at the end of the frame
        return;
    }
    if (!loaded_ || dt <= 0) return;

    if (const float interval = emissionInterval(); active_ && interval > 0) {
        // The counter holds the time not yet spent on particles. With an interval of 0.02 s and a
        // first frame of 0.05 s it goes from 0.02 to 0.07, three particles are emitted and 0.01 is
        // carried over to the next frame.
        emitCounter_ += dt;
        // Frames at 1/60 s do not add up exactly; a hair's breadth early counts as due.
        while (particles_.size() < size_t(config_.maxParticles) && emitCounter_ >= interval * 0.9999f) {
            emitOne();
            emitCounter_ -= interval;
        }
        // No backlog builds up while the system is full.
        emitCounter_ = std::min(emitCounter_, interval);
    }
    if (active_) {
        elapsed_ += dt;
        // Checked after emission, so the frame that crosses the end still emits, and a duration of
        // 0 gives one frame of particles. A negative duration never ends.
        if (config_.duration >= 0 && elapsed_ >= config_.duration) stopSystem();
    }

    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // The last particle fills the gap, which is cheap but does not keep the order. i stays
            // where it is, because the particle moved here has not been aged in this frame yet.
            particles_[i] = particles_.back();
            particles_.pop_back();
            continue;
        }
        advance(p, dt);
        ++i;
    }
}

void ParticleSystem::emitOne() {
    const ParticleConfig& c = config_;
    Particle p;
    // Random draws in a fixed order, so a seeded run repeats exactly.
    const float life = std::max(0.0f, c.lifespan + c.lifespanVariance * random11());
    p.timeToLive = life;
    // Braces evaluate from left to right, so x is drawn before y; as arguments of a function call
    // the two would have no fixed order.
    p.start = {c.sourcePositionVariance.x * random11(), c.sourcePositionVariance.y * random11()};
    p.pos = p.start;

    auto varied = [&](const Color4F& base, const Color4F& variance) {
        Color4F v;
        v.r = clamp01(base.r + variance.r * random11());
        v.g = clamp01(base.g + variance.g * random11());
        v.b = clamp01(base.b + variance.b * random11());
        v.a = clamp01(base.a + variance.a * random11());
        return v;
    };
    const Color4F startColor = varied(c.startColor, c.startColorVariance);
    const Color4F endColor = varied(c.finishColor, c.finishColorVariance);
    // Turns a whole-life difference into a rate: growing from 10 to 30 over 2 s gives 10 per
    // second. A zero life gets rate 0 instead of a division by zero, and update() removes that
    // particle in the same frame.
    const float perSecond = life > 0 ? 1 / life : 0;
    p.color = startColor;
    p.deltaColor = {(endColor.r - startColor.r) * perSecond, (endColor.g - startColor.g) * perSecond,
                    (endColor.b - startColor.b) * perSecond, (endColor.a - startColor.a) * perSecond};

    const float startSize = std::max(0.0f, c.startSize + c.startSizeVariance * random11());
    // A negative finish size keeps the start size for life. No random number is drawn then, so the
    // draws that follow move up by one.
    const float endSize =
        c.finishSize < 0 ? startSize : std::max(0.0f, c.finishSize + c.finishSizeVariance * random11());
    p.size = startSize;
    p.deltaSize = (endSize - startSize) * perSecond;

    const float startSpin = c.rotationStart + c.rotationStartVariance * random11();
    const float endSpin = c.rotationEnd + c.rotationEndVariance * random11();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) * perSecond;

    const float angle = degreesToRadians(c.angle + c.angleVariance * random11());
    if (c.emitterType == ParticleConfig::Emitter::Gravity) {
        const float speed = c.speed + c.speedVariance * random11();
        p.dir = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.radialAccel = c.radialAcceleration + c.radialAccelVariance * random11();
        p.tangentialAccel = c.tangentialAcceleration + c.tangentialAccelVariance * random11();
    } else {
        p.angle = angle;
        p.radius = std::max(0.0f, c.maxRadius + c.maxRadiusVariance * random11());
        // The radius runs from its starting value to minRadius over the life: 100 to 20 in 2 s is
        // -40 per second.
        p.deltaRadius = (c.minRadius - p.radius) * perSecond;
        p.degreesPerSecond = c.rotatePerSecond + c.rotatePerSecondVariance * random11();
        p.pos = p.start + Vec2(std::cos(angle) * p.radius, std::sin(angle) * p.radius);
    }
    particles_.push_back(p);
}

void ParticleSystem::advance(Particle& p, float dt) const {
    if (config_.emitterType == ParticleConfig::Emitter::Gravity) {
        // Radial pushes away from the emitter, tangential turns around it.
        Vec2 radial;
        const float distance = p.pos.length();
        // A particle exactly on the node's origin has no direction away from it, and dividing by
        // its distance would fail.
        if (distance > 0) radial = p.pos * (1 / distance);
        // The radial direction turned by a quarter: (1, 0) becomes (0, 1).
        const Vec2 tangential{-radial.y, radial.x};
        const Vec2 acceleration = config_.gravity + radial * p.radialAccel + tangential * p.tangentialAccel;
        // Velocity changes first and the position then uses the new one; swapping the two lines
        // would alter every path.
        p.dir += acceleration * dt;
        p.pos += p.dir * dt;
    } else {
        p.angle += degreesToRadians(p.degreesPerSecond) * dt;
        p.radius = std::max(0.0f, p.radius + p.deltaRadius * dt);
        // Worked out afresh from start, angle and radius, so dir and the accelerations play no
        // part for this emitter.
        p.pos = p.start + Vec2(std::cos(p.angle) * p.radius, std::sin(p.angle) * p.radius);
    }
    // Not limited here; draw() clamps the colour before using it.
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

void ParticleSystem::showTwin(Texture* from, Texture* to) { moveShownTexture(texture_, from, to); }

void ParticleSystem::draw(RenderQueue& queue, const Affine& nodeToWorld, float opacity) const {
    if (!texture_ || texture_->width <= 0 || texture_->height <= 0 || particles_.empty()) return;
    const Color3 tint = color();
    Quad q;
    q.texture = texture_;
    q.blendSource = config_.blendSource;
    q.blendDestination = config_.blendDestination;
    // In the same corner order as offsets below. v runs against y, so the picture's v = 0 edge
    // lies on the +y side.
    q.uv[0] = {0, 1};
    q.uv[1] = {1, 1};
    q.uv[2] = {0, 0};
    q.uv[3] = {1, 0};
    for (const Particle& p : particles_) {
        if (p.size <= 0) continue;
        const float half = p.size / 2;
        // Spin is clockwise in degrees, like a node's rotation.
        const float radians = degreesToRadians(p.rotation);
        const float cs = std::cos(radians), sn = std::sin(radians);
        const Vec2 offsets[4] = {{-half, -half}, {half, -half}, {-half, half}, {half, half}};
        for (int i = 0; i < 4; ++i) {
            const Vec2 o = offsets[i];
            // At 90 degrees cs is 0 and sn is 1, so the corner (half, half) goes to (half, -half).
            q.corners[i] = nodeToWorld.apply(p.pos + Vec2(o.x * cs + o.y * sn, -o.x * sn + o.y * cs));
        }
        const Color4F c = clampColor(p.color);
        // The tint counts from 0 to 255: a red of 0.8 under a tint of 128 becomes about 0.4.
        // Opacity scales alpha alone.
        q.color = {c.r * tint.r / 255.0f, c.g * tint.g / 255.0f, c.b * tint.b / 255.0f, c.a * opacity};
        queue.add(q);
    }
}

}  // namespace engine
