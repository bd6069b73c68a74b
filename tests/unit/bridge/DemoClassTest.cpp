// The platform bridge: each operation makes exactly its host call, and the
// queries and launch hooks make none.

#include <gtest/gtest.h>

#include <functional>

#include "EngineTestFixture.h"
#include "GameApplication.h"
#include "HostClasses.h"
#include "demoClass.h"
#include "host/HostChannel.h"

using namespace engine;

namespace {

// Checks the bridge by recording host calls instead of making them. The fixture gives the engine a
// recording channel and keeps a raw pointer to it, so a test can call a bridge operation and then
// read what reached the channel. One table-driven test covers the operations that call out; the
// others cover code that must leave the recording empty, including the ad flag read from settings
// and an ad requested with no application.
class DemoClassTest : public EngineTest {
protected:
    DemoClassTest() {
        // The pointer is taken before the move because `channel` is null afterwards. The engine
        // then owns the recorder, so `host` must not be deleted here.
        auto channel = std::make_unique<RecordingHostChannel>();
        host = channel.get();
        engine().setHost(std::move(channel));
    }
    RecordingHostChannel* host = nullptr;
};

struct BridgeRow {
    const char* operation;
    std::function<void()> call;
    // Filled in the order role, method, signature, arguments, then the instance method and its
    // signature. The last two stay empty unless a second call is expected on the object returned,
    // as with "getAd" followed by "adshow".
    HostCall expected;
};

TEST_F(DemoClassTest, EveryOperationMakesExactlyItsHostCall) {
    GameApplication app;  // openURL and the full-screen ad belong to it
    // JNI descriptors: this one takes nothing and returns an activity object, while `text` takes
    // one string and returns void.
    const std::string object = "()Lorg/tiara/host/TiaraActivity;";
    const std::string text = "(Ljava/lang/String;)V";
    // The language row passes the lowest int, written as -2147483647 - 1 because 2147483648 does
    // not fit an int, and expects it as decimal text with its sign intact.
    const BridgeRow rows[] = {
        {"getInstance", [] { demoClass::getInstance(); }, {"activity", "getInstance", object, {}, {}, {}}},
        {"ShowMoreButton",
         [] { demoClass::ORBPromotion_ShowMoreButton(); },
         {"activity", "showMore", object, {}, {}, {}}},
        {"HideMoreButton",
         [] { demoClass::ORBPromotion_HideMoreButton(); },
         {"activity", "hideMore", object, {}, {}, {}}},
        {"popup true",
         [] { demoClass::ORBPromotion_ShowHomeScreenPopup(true); },
         {"activity", "mainScreenTrue", object, {}, {}, {}}},
        {"popup false",
         [] { demoClass::ORBPromotion_ShowHomeScreenPopup(false); },
         {"activity", "mainScreenFalse", object, {}, {}, {}}},
        {"Show_Banner", [] { demoClass::Show_Banner(); }, {"activity", "getAd", object, {}, "adshow", "()V"}},
        {"Hide_Banner", [] { demoClass::Hide_Banner(); }, {"activity", "getAd", object, {}, "adhide", "()V"}},
        {"language",
         [] { demoClass::My_LanguageCodeIs(-2147483647 - 1); },
         {"activity", "call_multilang", text, {"-2147483648"}, {}, {}}},
        {"multi-touch on",
         [] { demoClass::setMultiTouchOn(true); },
         {"surfaceView", "multitouchon", "()V", {}, {}, {}}},
        {"multi-touch off",
         [] { demoClass::setMultiTouchOn(false); },
         {"surfaceView", "multitouchoff", "()V", {}, {}, {}}},
        {"openURL",
         [&] { app.openURL("market://search?q=pub:Tiara"); },
         {"activityBase", "openURL", text, {"market://search?q=pub:Tiara"}, {}, {}}},
        {"ShowFullScreenAd",
         [] { demoClass::ShowFullScreenAd(); },
         {"activityBase", "showInterstitialAd", "()V", {}, {}, {}}},
        {"ShowAdColonyAd",
         [] { demoClass::ShowAdColonyAd(); },
         {"videoActivity", "showAdColonyVideoAd", "()V", {}, {}, {}}},
        {"Open_Share_Sheet",
         [] { demoClass::Open_Share_Sheet(); },
         {"bridge", "SaveImageAndroidJNI", text, {"Image_Save.png"}, {}, {}}},
        {"saveToGallry",
         [] { demoClass::saveToGallry("pictures/a b.png"); },
         {"bridge", "SaveImageToGallery", text, {"pictures/a b.png"}, {}, {}}},
        {"StartRecording",
         [] { demoClass::StartRecording("dance party"); },
         {"bridge", "StartRecording", text, {"dance party"}, {}, {}}},
        {"StopRecording", [] { demoClass::StopRecording(); }, {"bridge", "StopRecording", "()V", {}, {}, {}}},
    };
    for (const BridgeRow& row : rows) {
        SCOPED_TRACE(row.operation);
        // Without this, calls from earlier rows would add up and the count of one would fail from
        // the second row on.
        host->calls.clear();
        row.call();
        // An assertion rather than an expectation, since calls[0] below must not be read from an
        // empty list.
        ASSERT_EQ(host->calls.size(), 1u);
        const HostCall& c = host->calls[0];
        EXPECT_EQ(c.role, row.expected.role);
        EXPECT_EQ(c.method, row.expected.method);
        EXPECT_EQ(c.signature, row.expected.signature);
        EXPECT_EQ(c.args, row.expected.args);
        EXPECT_EQ(c.instanceMethod, row.expected.instanceMethod);
        EXPECT_EQ(c.instanceSignature, row.expected.instanceSignature);
        EXPECT_FALSE(hostClassPath(c.role).empty()) << "every role has a host class";
    }
}

TEST_F(DemoClassTest, LaunchHooksAndTheAdQueryCallNothing) {
    demoClass::Initialize_AdmobBanner();
    demoClass::LoadORBPromotion();
    // The result is ignored here; only the absence of a host call matters.
    demoClass::isAdcolonyAdAvailable();
    EXPECT_TRUE(host->calls.empty());
}

// Going back to false after true shows that the query reads the setting each time instead of
// remembering its first answer.
TEST_F(DemoClassTest, AdAvailabilityIsTheStoredFlagFalseUntilStored) {
    EXPECT_FALSE(demoClass::isAdcolonyAdAvailable());
    settings().setBool("isAdColonyAdAvailable", true);
    EXPECT_TRUE(demoClass::isAdcolonyAdAvailable());
    settings().setBool("isAdColonyAdAvailable", false);
    EXPECT_FALSE(demoClass::isAdcolonyAdAvailable());
}

TEST_F(DemoClassTest, FullScreenAdBeforeTheApplicationExistsIsLoggedAndDoesNothing) {
    // The precondition of the test: with an application alive, the same call reaches the host, as
    // the table above expects.
    ASSERT_EQ(GameApplication::instance(), nullptr);
    demoClass::ShowFullScreenAd();
    EXPECT_TRUE(host->calls.empty());
    EXPECT_EQ(events().logLines().size(), 1u);
}

}  // namespace
