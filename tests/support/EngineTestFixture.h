#pragma once
// A fresh engine for every test: simulated clock of exactly 1/60 s a frame,
// recorded audio and engine events, a seeded random source, a 1024 x 768
// frame and design size, the asset pack on the search path (TIARA_ASSETS)
// and a temporary writable directory that is removed afterwards.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "audio/Audio.h"
#include "host/Director.h"
#include "host/Engine.h"
#include "nodes/Layer.h"
#include "storage/ScratchDirectory.h"
#include "core/Random.h"
#include "render/TextureCache.h"
#include "input/Touch.h"
#include "platform/recording/RecordingListener.h"

class EngineTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    EngineTest() {
        if (scratch_.isMade()) {
            std::filesystem::create_directories(scratch_.path() + "/writable");
            std::filesystem::create_directories(scratch_.path() + "/pictures");
        } else {
            ADD_FAILURE() << "no scratch directory could be made";
        }

        engine_ = std::make_unique<engine::Engine>();
        engine_->setLogToStderr(false);
        engine::seedRandom(1);
        auto backend = std::make_unique<engine::RecordingAudioBackend>(&engine_->files());
        audio_ = backend.get();
        engine_->audio().setBackend(std::move(backend));
        engine_->addListener(&events_);
        engine::Director& d = engine_->director();
        d.setFrameSize({1024, 768});
        d.setDesignResolution({1024, 768}, engine::ResolutionPolicy::ExactFit);
        d.setAnimationInterval(1.0 / 60);
        // The test's own pictures come first, then the generated pack.
        engine_->files().addSearchPath(pictureDir());
        if (const char* pack = std::getenv("TIARA_ASSETS")) engine_->files().addSearchPath(pack);
        engine_->files().setWritablePath(writableDir());
    }

    ~EngineTest() override {
        engine_->removeListener(&events_);
        engine_.reset();
    }

    engine::Engine& engine() { return *engine_; }
    engine::Director& director() { return engine_->director(); }
    // Every call the game made to the audio backend.
    engine::RecordingAudioBackend& audio() { return *audio_; }
    // Every engine event (scenes, music, effects, settings, log lines, message boxes, host calls).
    engine::RecordingListener& events() { return events_; }
    // Removed after the test; ends with '/'.
    std::string writableDir() const { return scratch_.path() + "/writable/"; }
    // On the search path, ahead of the asset pack.
    std::string pictureDir() const { return scratch_.path() + "/pictures/"; }
    std::string tempDir() const { return scratch_.path() + "/"; }

    // Frames of exactly 1/60 s.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) director().stepFrame(kFrame);
    }
    // Rounded to whole frames.
    void stepSeconds(double seconds) { step(int(std::lround(seconds * 60.0))); }

    // Touches in design units, converted to view pixels through the director
    // and delivered through the dispatcher as the host would. These do NOT
    // step a frame: what the handlers schedule runs from the next step().
    void touchDown(engine::Vec2 design, int id = 0) { touch(engine::TouchPhase::Began, design, id); }
    void touchMove(engine::Vec2 design, int id = 0) { touch(engine::TouchPhase::Moved, design, id); }
    void touchUp(engine::Vec2 design, int id = 0) { touch(engine::TouchPhase::Ended, design, id); }
    void touchCancel(engine::Vec2 design, int id = 0) { touch(engine::TouchPhase::Cancelled, design, id); }
    // Down and up at the same place, without a frame in between.
    void tap(engine::Vec2 design, int id = 0) {
        touchDown(design, id);
        touchUp(design, id);
    }
    void backKey() { engine_->dispatchBackKey(); }

    // Runs the scene as the first (or next) one and steps one frame.
    engine::Scene* runScene(std::unique_ptr<engine::Scene> scene) {
        engine::Scene* raw = scene.get();
        director().runWithScene(std::move(scene));
        step();
        return raw;
    }

    // Names of the effects played, in order.
    std::vector<std::string> effectsPlayed() const { return audio_->effectsPlayed(); }

    // Writes a w x h PNG (opaque grey) into dir; returns its path.
    static std::string writePng(const std::string& dir, const std::string& name, int w, int h) {
        std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4, 128);
        for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
        std::string path = dir;
        if (!path.empty() && path.back() != '/') path += '/';
        path += name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::string png;
        EXPECT_TRUE(engine::encodePng(w, h, rgba, png)) << path;
        std::ofstream(path, std::ios::binary) << png;  // no sync: a test's scratch file
        return path;
    }
    // A picture on the search path for this test only.
    std::string writePicture(const std::string& name, int w, int h) { return writePng(pictureDir(), name, w, h); }

private:
    void touch(engine::TouchPhase phase, engine::Vec2 design, int id) {
        const engine::Vec2 view = director().convertToView(design);
        engine_->touches().handleTouches(phase, {{id, view}});
    }

    engine::ScratchDirectory scratch_{"tiara-test"};  // removed after the engine
    std::unique_ptr<engine::Engine> engine_;
    engine::RecordingAudioBackend* audio_ = nullptr;
    engine::RecordingListener events_;
};
