// The desktop player's audio through SDL_mixer, on SDL's silent "dummy" device.

#ifdef TIARA_HAVE_SDL

#include <SDL_mixer.h>
#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include "EngineTestFixture.h"
#include "platform/sdl/SdlMixerAudioBackend.h"

using namespace engine;

namespace {

// One second of a 440 Hz square wave: WAV data, whatever the file is called.
void writeWav(const std::string& path) {
    const uint32_t rate = 22050, samples = rate;
    std::string data;
    for (uint32_t i = 0; i < samples; ++i) {
        // 25 samples low, then 25 high: a wave lasts 50 samples, which gives 22050 / 50 = 441
        // waves in the second.
        const int16_t v = (i / 25) % 2 ? 8000 : -8000;
        data.append(reinterpret_cast<const char*>(&v), 2);
    }
    // Both helpers copy the host's own byte order, while WAV fields are little-endian, so this
    // needs a little-endian host.
    auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size counts what follows its own field: 36 header bytes plus 44100 of samples,
    // 44136. Then come PCM, one channel, the rates, 2 bytes a frame and 16 bits.
    std::string wav = "RIFF" + u32(uint32_t(36 + data.size())) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) +
                      u32(rate) + u32(rate * 2) + u16(2) + u16(16) + "data" + u32(uint32_t(data.size())) + data;
    std::ofstream(path, std::ios::binary) << wav;
}

class SdlAudio : public EngineTest {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Created after the variable is set, because SDL picks its driver when audio is
        // initialised.
        backend_ = std::make_unique<SdlMixerAudioBackend>();
        if (!backend_->isOpen()) GTEST_SKIP() << "SDL's dummy audio device could not be opened";
        tone_ = pictureDir() + "tap button.mp3";
        writeWav(tone_);
    }
    void TearDown() override { backend_.reset(); }

    int channelOf(unsigned id) const {
        for (int c = 0; c < 32; ++c)
            if (backend_->effectOnChannel(c) == id) return c;
        return -1;
    }

    std::unique_ptr<SdlMixerAudioBackend> backend_;
    std::string tone_;
};

TEST_F(SdlAudio, WavDataUnderAnMp3NamePlaysAsTrackAndAsEffect) {
    backend_->playMusic(tone_, true);
    EXPECT_TRUE(Mix_PlayingMusic());
    backend_->playEffect(1, tone_, true);
    const int channel = channelOf(1);
    // Needed before Mix_Playing, which given -1 counts the playing channels instead of testing
    // one.
    ASSERT_GE(channel, 0);
    EXPECT_TRUE(Mix_Playing(channel));
    backend_->stopEffect(1);
    EXPECT_FALSE(Mix_Playing(channel));
}

TEST_F(SdlAudio, StoppingAFinishedEffectLeavesTheOneNowOnItsChannel) {
    backend_->playEffect(1, tone_, true);
    const int channel = channelOf(1);
    ASSERT_GE(channel, 0);
    Mix_HaltChannel(channel);  // effect 1 ends by itself
    backend_->playEffect(2, tone_, true);
    ASSERT_EQ(channelOf(2), channel) << "the free channel is reused";
    // Id 1 is stale: its old channel now belongs to effect 2, so stopping by remembered channel
    // alone would silence the wrong sound.
    backend_->stopEffect(1);
    EXPECT_TRUE(Mix_Playing(channel)) << "effect 2 keeps playing";
    backend_->stopAllEffects();
    EXPECT_FALSE(Mix_Playing(channel));
}

TEST_F(SdlAudio, AMissingSoundIsLoggedOnceAndPlaysNothing) {
    const size_t before = events().logLines().size();
    backend_->playEffect(1, pictureDir() + "missing.mp3", false);
    // A new id but the same path: the log line is per file, not per call.
    backend_->playEffect(2, pictureDir() + "missing.mp3", false);
    EXPECT_EQ(events().logLines().size(), before + 1);
    EXPECT_EQ(channelOf(1), -1);
}

}  // namespace

#endif  // TIARA_HAVE_SDL
