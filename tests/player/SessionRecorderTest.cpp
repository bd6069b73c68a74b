// A recorded session, read back the way tiara-sim plays it, puts every input
// on the frame where the player delivered it.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "Script.h"
#include "SessionRecorder.h"

namespace {

using engine::TouchPhase;

// One thing the player did: run frames, or hand the game an input.
struct Step {
    // The kind decides which fields count: Frames reads the frame count, Touch reads phase,
    // finger, x and y, and the others read none.
    enum Kind { Frames, Touch, Back, Pause, Resume, Resize } kind;
    long long frames = 0;  // Frames
    TouchPhase phase = TouchPhase::Began;
    int finger = 0;
    float x = 0, y = 0;
};

Step frames(long long n) { return {Step::Frames, n}; }
// The finger comes last here, unlike in Step, so that one-finger steps can leave it out.
Step touch(TouchPhase phase, float x, float y, int finger = 0) { return {Step::Touch, 0, phase, finger, x, y}; }
Step back() { return {Step::Back}; }
Step pause() { return {Step::Pause}; }
Step resume() { return {Step::Resume}; }
Step resize() { return {Step::Resize}; }

// What the game saw, stamped with the frames run before it.
std::string seen(long long frame, const std::string& what) { return std::to_string(frame) + ": " + what; }

// Both sides of the comparison use this text. Nine significant digits tell any two floats apart,
// so equal text means equal coordinates: 0.1f reads 0.100000001. The names must stay in the order
// of TouchPhase's values, which index them.
std::string describeTouch(TouchPhase phase, double x, double y, int finger) {
    static const char* const names[] = {"began", "moved", "ended", "cancelled"};
    std::ostringstream text;
    text << std::setprecision(9) << names[int(phase)] << " " << x << " " << y << " finger " << finger;
    return text.str();
}

// Plays the steps through the recorder the way the player does: a touch or
// the back key is followed by one frame before the next input.
struct Recorded {
    std::string script;
    std::vector<std::string> seenByPlayer;
};

Recorded record(const std::vector<Step>& steps, int width = 1024, int height = 768) {
    // A nameless temporary file that disappears when it is closed.
    std::FILE* out = std::tmpfile();
    player::SessionRecorder recorder(out);
    // 42 is the seed the first test expects to find in the script.
    recorder.start(width, height, 42);
    Recorded result;
    // Frames run so far. An input is stamped with this count before its own frame is added, so a
    // tap at once gives began at 0, ended at 1 and the end at 2.
    long long frame = 0;
    for (const Step& s : steps) {
        switch (s.kind) {
            case Step::Frames:
                // Frames are reported singly, as they happen; the longest case makes 10,368,017 of
                // these calls.
                for (long long i = 0; i < s.frames; ++i, ++frame) recorder.frameStepped();
                break;
            case Step::Touch:
                recorder.touch(s.phase, s.finger, {s.x, s.y});
                result.seenByPlayer.push_back(seen(frame, describeTouch(s.phase, s.x, s.y, s.finger)));
                recorder.frameStepped();
                ++frame;
                break;
            case Step::Back:
                recorder.backKey();
                result.seenByPlayer.push_back(seen(frame, "back"));
                recorder.frameStepped();
                ++frame;
                break;
            // Pause and resume run no frame, so they share a stamp with whatever comes next. In
            // the case with a pause after a touch, the touch is at 0, the pause at 1, and the
            // resume and the end at 5.
            case Step::Pause:
                recorder.pause();
                result.seenByPlayer.push_back(seen(frame, "pause"));
                break;
            case Step::Resume:
                recorder.resume();
                result.seenByPlayer.push_back(seen(frame, "resume"));
                break;
            // Adds nothing to the expected list, so the replay must show no trace of it either.
            case Step::Resize: recorder.resized(800, 600); break;
        }
    }
    // Ends the recording before the file is read back, so frames after the last input are part of
    // the script.
    recorder.finish();
    // The closing entry checks the total frame count; for a session of 125 frames and no input,
    // "125: end" is all there is to compare.
    result.seenByPlayer.push_back(seen(frame, "end"));
    // C requires a reposition between writing a stream and reading it.
    std::rewind(out);
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, out)) > 0) result.script.append(buffer, n);
    std::fclose(out);
    return result;
}

// The script as tiara-sim plays it: its parser, its frame rounding, one frame
// after each touch and back key.
std::vector<std::string> replay(const std::string& script, uint64_t* seed = nullptr) {
    std::vector<std::string> result;
    std::istringstream lines(script);
    std::string line;
    long long frame = 0;
    while (std::getline(lines, line)) {
        const sim::ParsedLine parsed = sim::parseLine(line);
        EXPECT_EQ(parsed.error, "") << line;
        // Comments and blank lines hold no command. A line with an error has failed the test
        // above, and the rest is still played.
        if (!parsed.command) continue;
        const sim::Command& c = *parsed.command;
        using Kind = sim::Command::Kind;
        switch (c.kind) {
            // Each wait is rounded to frames on its own, so a long stretch split over several
            // lines must still add up exactly. Seven frames, for one, are 7/60 of a second, which
            // no decimal writes exactly.
            case Kind::Wait: frame += sim::framesFor(c.seconds); break;
            case Kind::Down:
            case Kind::Move:
            case Kind::Up:
            case Kind::Cancel: {
                const TouchPhase phase = c.kind == Kind::Down   ? TouchPhase::Began
                                         : c.kind == Kind::Move ? TouchPhase::Moved
                                         : c.kind == Kind::Up   ? TouchPhase::Ended
                                                                : TouchPhase::Cancelled;
                // The game works in floats, so the parsed number is narrowed before it is
                // described: a script's 0.1 would otherwise read 0.1 here and 0.100000001 on the
                // player's side. The increment afterwards is the one frame that follows a touch.
                result.push_back(seen(frame++, describeTouch(phase, float(c.x1), float(c.y1), c.finger)));
                break;
            }
            case Kind::Back: result.push_back(seen(frame++, "back")); break;
            case Kind::Pause: result.push_back(seen(frame, "pause")); break;
            case Kind::Resume: result.push_back(seen(frame, "resume")); break;
            case Kind::Seed:
                if (seed) *seed = c.seed;
                break;
            // A frame size after any input would mean the earlier inputs were played on another
            // size.
            case Kind::Frame: EXPECT_EQ(result.size(), 0u) << "frame comes first"; break;
            // The recorder should write only the commands handled above, so a tap or drag, say,
            // fails the test.
            default: ADD_FAILURE() << "the recorder wrote " << line;
        }
    }
    result.push_back(seen(frame, "end"));
    return result;
}

TEST(SessionRecorder, TheReplayMeetsEveryInputOnItsFrame) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // The drag shows how stamps add up: 7 frames put the first touch at 7, its own frame and 3
    // more put the first move at 11, the next is at 12, and 59 frames later the finger lifts at
    // 72. The end is at 74.
    const Case cases[] = {
        {"nothing but frames", {frames(125)}},
        {"a tap at once", {touch(TouchPhase::Began, 512, 384), touch(TouchPhase::Ended, 512, 384)}},
        {"a drag with waits",
         {frames(7), touch(TouchPhase::Began, 100, 700), frames(3), touch(TouchPhase::Moved, 120.5f, 690.25f),
          touch(TouchPhase::Moved, 140, 680), frames(59), touch(TouchPhase::Ended, 140, 680), frames(1)}},
        {"two fingers and a cancel",
         {touch(TouchPhase::Began, 10, 10, 0), touch(TouchPhase::Began, 900, 10, 3), frames(2),
          touch(TouchPhase::Cancelled, 10, 10, 0), touch(TouchPhase::Ended, 900, 11, 3)}},
        {"back key, background and foreground",
         {frames(61), back(), pause(), frames(300), resume(), frames(2), back(), pause(), resume()}},
        {"a pause in the frame after a touch", {touch(TouchPhase::Began, 1, 1), pause(), frames(4), resume()}},
        {"a resize is a comment and costs no frame",
         {frames(10), touch(TouchPhase::Began, 5, 5), resize(), frames(10), touch(TouchPhase::Ended, 5, 5)}},
        {"coordinates that need all a float's digits",
         {touch(TouchPhase::Began, 0.1f, 767.9999f), touch(TouchPhase::Ended, 1023.12345f, 1e-3f)}},
        {"frame counts that sixths of seconds do not write exactly",
         {frames(1), back(), frames(5), back(), frames(7), back(), frames(1000001), back()}},
        {"more than a day, which one wait line cannot hold", {frames(60LL * 60 * 60 * 24 * 2 + 17), back()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Recorded recorded = record(c.steps);
        // Starts at a value other than 42, so the check below passes only if the script carried
        // the seed.
        uint64_t seed = 0;
        EXPECT_EQ(replay(recorded.script, &seed), recorded.seenByPlayer) << recorded.script;
        EXPECT_EQ(seed, 42u);
    }
}

TEST(SessionRecorder, FingersTiaraSimCannotNameStayOutAndKeepTheFramesRight) {
    // The expected list is written out by hand because seenByPlayer also holds finger 12. That
    // touch comes at frame 1 and still costs a frame, so with the 3 frames after it finger 1 lifts
    // at 5.
    const Recorded recorded = record({touch(TouchPhase::Began, 5, 5, 1), touch(TouchPhase::Began, 6, 6, 12), frames(3),
                                      touch(TouchPhase::Ended, 5, 5, 1)});
    EXPECT_NE(recorded.script.find("# finger 12"), std::string::npos) << recorded.script;
    // The player ran a frame after the finger left out; the replay runs it as a wait.
    EXPECT_EQ(replay(recorded.script),
              (std::vector<std::string>{seen(0, describeTouch(TouchPhase::Began, 5, 5, 1)),
                                        seen(5, describeTouch(TouchPhase::Ended, 5, 5, 1)), seen(6, "end")}));
}

TEST(SessionRecorder, TheWindowSizeIsTheReplaysFrameWhereTiaraSimCanHaveIt) {
    // The newlines on both sides make this match a whole line rather than part of a longer one.
    EXPECT_NE(record({}, 800, 600).script.find("\nframe 800 600\n"), std::string::npos);
    // Touches are in design units, so the replay still meets them on its own frame.
    const Recorded huge = record({touch(TouchPhase::Began, 5, 5)}, 9000, 600);
    // A window 9000 wide gets no frame line at all, and the script must still parse and replay.
    EXPECT_EQ(huge.script.find("\nframe "), std::string::npos) << huge.script;
    EXPECT_EQ(replay(huge.script), huge.seenByPlayer);
}

TEST(SessionRecorder, CoordinatesAreShortWhereTheyCanBe) {
    EXPECT_EQ(player::formatCoordinate(512), "512");
    EXPECT_EQ(player::formatCoordinate(383.5f), "383.5");
    // Checks that the text reads back as the very same float, whatever digits were chosen for it.
    EXPECT_EQ(std::strtof(player::formatCoordinate(0.1f).c_str(), nullptr), 0.1f);
}

}  // namespace
