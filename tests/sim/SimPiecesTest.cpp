// The simulator's plain pieces: number and string formatting, script lines,
// and the path of a scripted touch into the game.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "Json.h"
#include "Script.h"
#include "Session.h"
#include "host/Director.h"
#include "nodes/Layer.h"

namespace {

// Three decimals at most, no trailing zeros: 1.0 / 60 is 0.01666... and prints 0.017. A value that
// rounds to nothing must lose its sign too, so -0.0004 gives 0. A float widened to double carries
// a tail (0.3f is about 0.300000012) that rounding has to remove. NaN and infinity have no form in
// JSON and become null.
TEST(TraceNumbers, PrintAtMostThreeDecimalsTheSameWayEveryTime) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {1, "1"},
        {1.0f, "1"},
        {0.3f, "0.3"},
        {0.3, "0.3"},
        {1.0 / 60, "0.017"},
        {-2.5, "-2.5"},
        {-0.0, "0"},
        {-0.0004, "0"},
        {0.0005, "0.001"},
        {1024, "1024"},
        {100000, "100000"},
        {12.3456, "12.346"},
        {0.1f + 0.2f, "0.3"},
        {std::nan(""), "null"},
        {std::numeric_limits<double>::infinity(), "null"},
    };
    for (const auto& c : cases) EXPECT_EQ(sim::formatNumber(c.value), c.text) << c.value;
}

TEST(TraceStrings, AreValidJsonWhateverTheyHold) {
    const struct {
        // A std::string and not a const char*, because one row holds a zero byte: its length of 5
        // counts n, u, l, the zero and x, where a C string would end after three.
        std::string text;
        const char* json;
    } cases[] = {
        {"MAIN SCREEN.mp3", R"("MAIN SCREEN.mp3")"},
        {"say \"hi\"\\", R"("say \"hi\"\\")"},
        {"a\nb\tc\r", R"("a\nb\tc\r")"},
        {std::string("nul\0x", 5), R"("nul\u0000x")"},
        {"\x01\x1f\x7f", R"("\u0001\u001f\u007f")"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x91\x91", "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x91\x91\""},
        {"bad \xff byte", R"("bad \ufffd byte")"},
        {"cut \xe2\x82", R"("cut \ufffd\ufffd")"},
        {"overlong \xc0\xaf", R"("overlong \ufffd\ufffd")"},
        {"surrogate \xed\xa0\x80", R"("surrogate \ufffd\ufffd\ufffd")"},
    };
    for (const auto& c : cases) EXPECT_EQ(sim::quote(c.text), c.json) << c.text;
}

// The setters chain and append in the order they are called. raw takes ready-made JSON and adds no
// quotes, which is how [1,2] stays an array.
TEST(TraceObjects, KeepTheOrderOfTheirKeys) {
    sim::JsonObject json;
    json.integer("frame", 3).number("t", 0.05).string("ev", "log").boolean("b", false).null("p").raw("box", "[1,2]");
    EXPECT_EQ(json.str(), R"({"frame":3,"t":0.05,"ev":"log","b":false,"p":null,"box":[1,2]})");
    EXPECT_EQ(sim::JsonObject().str(), "{}");
}

TEST(ScriptLines, ReadTheCommandsTheirArgumentsAndTheirComments) {
    using K = sim::Command::Kind;
    struct Case {
        const char* line;
        K kind;
        double x1, y1, x2, y2, seconds;
        // Rows that leave this out expect finger 0, which is what a line without a finger number
        // means: "down -5 1e2" is finger 0, "down 5 6 3" is finger 3.
        int finger = 0;
    };
    const Case cases[] = {
        {"wait 1.5", K::Wait, 0, 0, 0, 0, 1.5},
        {"  wait\t2   # two seconds", K::Wait, 0, 0, 0, 0, 2},
        {"tap 512 200", K::Tap, 512, 200, 0, 0, 0},
        {"down -5 1e2", K::Down, -5, 100, 0, 0, 0},
        {"move 1.25 2.5", K::Move, 1.25, 2.5, 0, 0, 0},
        {"up 0 768", K::Up, 0, 768, 0, 0, 0},
        {"down 5 6 3", K::Down, 5, 6, 0, 0, 0, 3},
        {"move 5 6 9", K::Move, 5, 6, 0, 0, 0, 9},
        {"cancel 7 8", K::Cancel, 7, 8, 0, 0, 0, 0},
        {"cancel 7 8 1 # second finger", K::Cancel, 7, 8, 0, 0, 0, 1},
        {"drag 10 20 30 40 0.5", K::Drag, 10, 20, 30, 40, 0.5},
        {"back", K::Back, 0, 0, 0, 0, 0},
        {"pause", K::Pause, 0, 0, 0, 0, 0},
        {"resume # again", K::Resume, 0, 0, 0, 0, 0},
        {"dump", K::Dump, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const sim::ParsedLine parsed = sim::parseLine(c.line);
        // ASSERT and not EXPECT, since the lines below read through the optional command, which
        // must hold a value first.
        ASSERT_TRUE(parsed.error.empty()) << c.line << ": " << parsed.error;
        ASSERT_TRUE(parsed.command) << c.line;
        EXPECT_EQ(parsed.command->kind, c.kind) << c.line;
        EXPECT_EQ(parsed.command->x1, c.x1) << c.line;
        EXPECT_EQ(parsed.command->y1, c.y1) << c.line;
        EXPECT_EQ(parsed.command->x2, c.x2) << c.line;
        EXPECT_EQ(parsed.command->y2, c.y2) << c.line;
        EXPECT_EQ(parsed.command->seconds, c.seconds) << c.line;
        EXPECT_EQ(parsed.command->finger, c.finger) << c.line;
    }
}

// Blanks around the text are dropped and those inside it kept: three before "-7 px" and two after
// it leave just "-7 px". For shot the whole rest up to a # is the name, so a file name may hold
// spaces.
TEST(ScriptLines, KeepTheRestOfTheLineAsText) {
    const struct {
        const char* line;
        const char* name;
        const char* text;
    } cases[] = {
        {"host ScaleMyView 89", "ScaleMyView", "89"},
        {"host ScaleMyView   -7 px  ", "ScaleMyView", "-7 px"},
        {"host ScaleMyView", "ScaleMyView", ""},
        {"host saveShareCallback", "saveShareCallback", ""},
        {"shot shots/the title.png", "shots/the title.png", ""},
        {"shot a.png # the first", "a.png", ""},
    };
    for (const auto& c : cases) {
        const sim::ParsedLine parsed = sim::parseLine(c.line);
        ASSERT_TRUE(parsed.command) << c.line << ": " << parsed.error;
        EXPECT_EQ(parsed.command->name, c.name) << c.line;
        EXPECT_EQ(parsed.command->text, c.text) << c.line;
    }
}

// 18446744073709551615 is 2^64 - 1, the largest unsigned 64-bit number. Reading it by way of a
// double would lose its last digits.
TEST(ScriptLines, SetupCommandsTakeWholeNumbers) {
    const sim::ParsedLine seed = sim::parseLine("seed 18446744073709551615");
    ASSERT_TRUE(seed.command) << seed.error;
    EXPECT_EQ(seed.command->seed, 18446744073709551615ull);
    const sim::ParsedLine frame = sim::parseLine("frame 1280 720");
    ASSERT_TRUE(frame.command) << frame.error;
    EXPECT_EQ(frame.command->width, 1280);
    EXPECT_EQ(frame.command->height, 720);
}

// parseLine has three outcomes: a command, an error, or neither. Neither means there is nothing to
// run, so a caller must look at both fields. The lone \r is what a blank line leaves when a file
// ends its lines with CR LF.
TEST(ScriptLines, BlankAndCommentLinesAreNoCommand) {
    for (const char* line : {"", "   ", "\t", "# note", "   # tap 1 2", "\r"}) {
        const sim::ParsedLine parsed = sim::parseLine(line);
        EXPECT_FALSE(parsed.command) << line;
        EXPECT_TRUE(parsed.error.empty()) << line;
    }
}

// Only a part of the message is looked for, so its other words may change. Several rows sit just
// past a limit: finger 10, frame width 0, and the seed 2^64, one more than fits. Command and
// callback names are case-sensitive, hence Tap and scaleMyView.
TEST(ScriptLines, MalformedLinesSayWhatIsWrong) {
    const struct {
        const char* line;
        const char* says;
    } cases[] = {
        {"jump", "unknown command \"jump\""},
        {"Tap 1 2", "unknown command \"Tap\""},
        {"tap 1", "tap takes a point"},
        {"tap 1 2 3", "tap takes a point"},
        {"tap 1 two", "not a number: \"two\""},
        {"down 1 2 3 4", "down takes a point and a finger: X Y [FINGER]"},
        {"cancel 1", "cancel takes a point and a finger"},
        {"up 1 2 10", "finger must be a whole number from 0 to 9"},
        {"move 1 2 1.5", "finger must be a whole number from 0 to 9"},
        {"down 1 2 -1", "finger must be a whole number from 0 to 9"},
        {"tap 0x 1", "not a number"},
        {"wait inf", "not a number"},
        {"tap 1e300 1", "number out of range"},
        {"wait -0.5", "time out of range"},
        {"wait 100000", "time out of range"},
        {"drag 1 2 3 4", "drag takes two points and a time"},
        {"drag 1 2 3 4 -1", "time out of range"},
        {"seed", "seed takes one whole number"},
        {"seed 1.5", "not a whole number"},
        {"seed 18446744073709551616", "not a whole number"},
        {"frame 1024", "frame takes a width and a height"},
        {"frame 0 768", "whole pixels from 1 to 8192"},
        {"frame 9000 768", "whole pixels from 1 to 8192"},
        {"frame -1 768", "whole pixels from 1 to 8192"},
        {"back 1", "back takes nothing after it"},
        {"host", "host needs a callback"},
        {"host scaleMyView 3", "unknown host callback \"scaleMyView\""},
        {"host AdColonyVideoShown now", "takes nothing after it"},
        {"shot", "shot needs a file name"},
        {"shot # no name", "shot needs a file name"},
    };
    for (const auto& c : cases) {
        const sim::ParsedLine parsed = sim::parseLine(c.line);
        EXPECT_FALSE(parsed.command) << c.line;
        EXPECT_NE(parsed.error.find(c.says), std::string::npos) << c.line << " -> " << parsed.error;
    }
}

// Sixty frames make a second and the nearest whole frame wins: 0.0083 s is 0.498 of a frame and
// runs none, 0.0084 s is 0.504 and runs one.
TEST(ScriptTimes, RoundToWholeFrames) {
    const struct {
        double seconds;
        long long frames;
    } cases[] = {{0, 0}, {1, 60}, {0.5, 30}, {1.3, 78}, {0.0083, 0}, {0.0084, 1}, {1.0 / 60, 1}, {86400, 5184000}};
    for (const auto& c : cases) EXPECT_EQ(sim::framesFor(c.seconds), c.frames) << c.seconds;
}

// A layer on top of the running scene that remembers where touches began.
class TouchProbe : public engine::Layer {
public:
    void touchesBegan(const engine::TouchSet& touches) override {
        if (!touches.empty()) began.push_back(touches.front()->location());
    }
    // Stamps the move with the number of updates run so far, so a test can tell in which frame it
    // arrived.
    void touchesMoved(const engine::TouchSet& touches) override {
        if (!touches.empty()) moved.push_back({touches.front()->location(), frames});
    }
    void touchesEnded(const engine::TouchSet& touches) override {
        if (!touches.empty()) ended.push_back({touches.front()->location(), frames});
    }
    void onEnter() override {
        Layer::onEnter();
        scheduleUpdate();
    }
    void update(float) override { ++frames; }

    struct Seen {
        engine::Vec2 at;
        int frame;  // frames run since the probe was added
    };
    std::vector<engine::Vec2> began;
    std::vector<Seen> moved, ended;
    int frames = 0;
};

// ASSERT cannot be used in a function that returns a value. A bad line is therefore recorded as a
// failure and a default Command goes back, instead of reading an empty optional.
sim::Command command(const char* line) {
    sim::ParsedLine parsed = sim::parseLine(line);
    EXPECT_TRUE(parsed.command) << line << ": " << parsed.error;
    return parsed.command.value_or(sim::Command{});
}

// A tap in design units must arrive at the same design point when the frame is larger, wider or,
// at 600 by 800, upright. Each row has its own session and probe, so began holds the touch of that
// row alone.
TEST(ScriptedTouches, ReachTheGameAtTheirDesignPointWhateverTheFrameSize) {
    const struct {
        const char* frame;
        const char* tap;
        float x, y;
    } cases[] = {
        {"frame 1024 768", "tap 100 200", 100, 200},  {"frame 2048 1536", "tap 100 200", 100, 200},
        {"frame 1920 1080", "tap 512 384", 512, 384}, {"frame 1280 720", "tap 1000 10", 1000, 10},
        {"frame 600 800", "tap 0 768", 0, 768},
    };
    std::FILE* sink = std::fopen("/dev/null", "w");
    ASSERT_NE(sink, nullptr);
    for (const auto& c : cases) {
        sim::TraceWriter trace(sink);
        sim::SessionOptions options;
        if (const char* assets = std::getenv("TIARA_ASSETS")) options.assetsDir = assets;
        sim::Session session(trace, options);
        session.run(command(c.frame));
        session.run(command("wait 0"));
        engine::Scene* scene = engine::director().runningScene();
        ASSERT_NE(scene, nullptr);
        // The scene takes ownership through the unique_ptr. probe is a borrowed pointer, good only
        // while that scene lives, so it is read before the session goes out of scope at the end of
        // the pass.
        auto* probe = scene->addChild(std::make_unique<TouchProbe>(), 1000);
        probe->setTouchEnabled(true);
        session.run(command(c.tap));
        ASSERT_EQ(probe->began.size(), 1u) << c.frame;
        EXPECT_NEAR(probe->began[0].x, c.x, 0.01f) << c.frame << " " << c.tap;
        EXPECT_NEAR(probe->began[0].y, c.y, 0.01f) << c.frame << " " << c.tap;
    }
    std::fclose(sink);
}

// A drag is a down, one move a frame and an up. The probe's frame stamps check the timing as well
// as the points.
TEST(ScriptedTouches, ADragMovesOnceAFrameAlongItsLineAndLiftsAtItsEnd) {
    std::FILE* sink = std::fopen("/dev/null", "w");
    ASSERT_NE(sink, nullptr);
    {
        sim::TraceWriter trace(sink);
        sim::SessionOptions options;
        if (const char* assets = std::getenv("TIARA_ASSETS")) options.assetsDir = assets;
        sim::Session session(trace, options);
        session.run(command("frame 1280 720"));
        session.run(command("wait 0"));
        engine::Scene* scene = engine::director().runningScene();
        ASSERT_NE(scene, nullptr);
        auto* probe = scene->addChild(std::make_unique<TouchProbe>(), 1000);
        probe->setTouchEnabled(true);
        session.run(command("drag 100 100 400 700 0.1"));  // six moves

        ASSERT_EQ(probe->began.size(), 1u);
        EXPECT_NEAR(probe->began[0].x, 100, 0.01f);
        EXPECT_NEAR(probe->began[0].y, 100, 0.01f);
        ASSERT_EQ(probe->moved.size(), 6u);
        for (size_t i = 0; i < probe->moved.size(); ++i) {
            // Move i is (i + 1) / 6 of the way: the first is already one step off the start, at
            // (150, 200), and the sixth lands on the end point (400, 700) itself.
            const float f = float(i + 1) / 6;
            SCOPED_TRACE(testing::Message() << "move " << i + 1);
            EXPECT_NEAR(probe->moved[i].at.x, 100 + 300 * f, 0.05f);
            EXPECT_NEAR(probe->moved[i].at.y, 100 + 600 * f, 0.05f);
            EXPECT_EQ(probe->moved[i].frame, int(i) + 1) << "one move a frame, the first after the down's frame";
        }
        ASSERT_EQ(probe->ended.size(), 1u);
        EXPECT_NEAR(probe->ended[0].at.x, 400, 0.05f);
        EXPECT_NEAR(probe->ended[0].at.y, 700, 0.05f);
        // The down arrives at count 0 and one frame follows it. The six moves arrive at counts 1
        // to 6 with a frame after each, so the up finds 7 and the frame after it makes 8.
        EXPECT_EQ(probe->ended[0].frame, 7);
        EXPECT_EQ(probe->frames, 8) << "and one frame after the up";
    }
    // The inner block has ended, so the trace writer and the session are gone before their file is
    // closed.
    std::fclose(sink);
}

}  // namespace
