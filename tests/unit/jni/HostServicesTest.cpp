// The services the library gets from its host: the preference store, sound,
// log lines and message boxes, each a call of a host class. The host here is
// a stand-in channel that answers like the Java classes do.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "EngineTestFixture.h"
#include "core/Log.h"
#include "platform/jni/HostAudioBackend.h"
#include "platform/jni/HostLogSink.h"
#include "platform/jni/HostSettings.h"

using namespace engine;

namespace {

// A preference store that can be closed (its methods then throw, and the
// channel answers nothing), and a record of every call as "method(args)".
class StandInHost : public HostChannel {
public:
    bool open = true;
    std::map<std::string, std::string> stored;  // key -> "true"/"false"/float text
    int flushes = 0;
    std::vector<std::string> calls;

    void call(const HostCall& c) override { request(c); }
    std::optional<std::string> request(const HostCall& c) override {
        std::string line = c.role + " " + c.method + "(";
        for (size_t i = 0; i < c.args.size(); ++i) line += (i ? ", " : "") + c.args[i];
        calls.push_back(line + ")");
        if (c.role != HostSettings::kRole) return std::string();
        if (!open) return std::nullopt;
        if (c.method == "setBool" || c.method == "setFloat") stored[c.args[0]] = c.args[1];
        if (c.method == "flush") ++flushes;
        if (c.method == "getBool" || c.method == "getFloat") {
            auto it = stored.find(c.args[0]);
            return it == stored.end() ? c.args[1] : it->second;
        }
        return std::string();
    }
};

class HostServicesTest : public EngineTest {
protected:
    HostServicesTest() {
        auto channel = std::make_unique<StandInHost>();
        host = channel.get();
        engine().setHost(std::move(channel));
        engine().setSettings(std::make_unique<HostSettings>(engine()));
    }
    HostSettings& store() { return dynamic_cast<HostSettings&>(engine().settings()); }
    StandInHost* host = nullptr;
};

TEST_F(HostServicesTest, TheKeysLiveInTheHostsStore) {
    Settings& s = engine().settings();
    s.setFloat("Scale_Ratio", 0.9f);
    s.setBool("Ad_Gravity_Bottom", true);
    EXPECT_EQ(host->stored["Scale_Ratio"], "0.9");
    EXPECT_EQ(host->stored["Ad_Gravity_Bottom"], "true");
    EXPECT_TRUE(s.flush());
    EXPECT_EQ(host->flushes, 1);

    // What the host's own code wrote is what the game reads.
    host->stored["isAdColonyAdAvailable"] = "true";
    EXPECT_TRUE(s.getBool("isAdColonyAdAvailable"));
    EXPECT_EQ(s.getFloat("Scale_Ratio"), 0.9f);
    EXPECT_EQ(s.getFloat("never stored", 7), 7);
    EXPECT_TRUE(s.getBool("never stored", true));
    // Listeners hear the writes as they did with the file.
    EXPECT_EQ(events().ofKind("setting").size(), 3u);
}

TEST_F(HostServicesTest, WritesTheStoreCannotTakeYetAreKeptAndHandedOverLater) {
    Settings& s = engine().settings();
    host->open = false;
    s.setFloat("Scale_Ratio", 0.9f);
    s.setFloat("Scale_Ratio", 0.8f);
    s.setBool("isAdColonyAdAvailable", true);
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(store().waitingCount(), 2u);
    EXPECT_TRUE(host->stored.empty());
    // Reads see what is waiting, not the host's defaults.
    EXPECT_EQ(s.getFloat("Scale_Ratio", 1), 0.8f);
    EXPECT_TRUE(s.getBool("isAdColonyAdAvailable"));

    // The next write hands everything over, the newest value of each key,
    // and makes the flush that could not be made.
    host->open = true;
    s.setBool("Ad_Gravity_Bottom", true);
    EXPECT_EQ(store().waitingCount(), 0u);
    EXPECT_EQ(host->stored["Scale_Ratio"], "0.8");
    EXPECT_EQ(host->stored["isAdColonyAdAvailable"], "true");
    EXPECT_EQ(host->stored["Ad_Gravity_Bottom"], "true");
    EXPECT_EQ(host->flushes, 1);
    // The store's trouble is told once, not at every write.
    EXPECT_EQ(events().logLines().size(), 1u);
}

TEST_F(HostServicesTest, EverySoundCallIsAHostCall) {
    HostAudioBackend backend(engine());
    backend.playMusic("/pack/MAIN SCREEN.mp3", true);
    backend.setMusicVolume(0.3f);
    backend.pauseMusic();
    backend.resumeMusic();
    backend.playEffect(4, "/pack/other button.mp3", false);
    backend.stopEffect(4);
    backend.pauseAllEffects();
    backend.resumeAllEffects();
    backend.stopAllEffects();
    backend.setEffectsVolume(0);
    backend.stopEverything();
    EXPECT_EQ(host->calls, (std::vector<std::string>{
                               "audio playMusic(/pack/MAIN SCREEN.mp3, true)",
                               "audio setMusicVolume(0.3)",
                               "audio pauseMusic()",
                               "audio resumeMusic()",
                               "audio playEffect(4, /pack/other button.mp3, false)",
                               "audio stopEffect(4)",
                               "audio pauseAllEffects()",
                               "audio resumeAllEffects()",
                               "audio stopAllEffects()",
                               "audio setEffectsVolume(0)",
                               "audio stopMusic()",
                               "audio stopAllEffects()",
                           }));
}

TEST_F(HostServicesTest, LogLinesAndMessageBoxesGoToTheHostWithTheirTextAsItIs) {
    HostLogSink sink;
    setLogSink(&sink);
    messageBox("AdColony Video Compelte", "AdColony Video Compelte");
    log("Scale : %f", 0.95);
    setLogSink(nullptr);
    log("not the host's");
    EXPECT_EQ(host->calls, (std::vector<std::string>{
                               "messages messageBox(AdColony Video Compelte, AdColony Video Compelte)",
                               "messages log(message box: AdColony Video Compelte: AdColony Video Compelte)",
                               "messages log(Scale : 0.950000)",
                           }));
    // Listeners hear them as before.
    EXPECT_EQ(events().logLines().size(), 3u);
}

}  // namespace
