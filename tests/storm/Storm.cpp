/*
 * Plays random but repeatable touch input on a game screen and reports sessions that end on the
 * wrong screen, pile up nodes or leave a screen that no longer answers. runStorm counts the seed
 * up from session to session and gathers the figures; playSession turns one seed into script
 * lines. Those lines go through one player, which keeps a line before running it, so a failing
 * session can be written out and replayed. The game's shared variables are reset at the start of a
 * session, so sessions run one after another.
 */
#include "Storm.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "NodeDump.h"
#include "Script.h"
#include "Session.h"
#include "LevelSelection.h"
#include "PagedScrollLayer.h"
#include "SharedState.h"
#include "TraceWriter.h"
#include "host/Director.h"
#include "host/Engine.h"
#include "core/Node.h"
#include "storage/ScratchDirectory.h"

namespace storm {

// Built on first use and not changed afterwards, so the pointers findScreen hands out stay good.
// The last number is the activity's page in the chooser; 0 marks the title and the chooser, which
// are no activities.
const std::vector<ScreenInfo>& screens() {
    static const std::vector<ScreenInfo> all = {
        {Screen::Title, "title", "HomeScreen", 0},  {Screen::Chooser, "chooser", "LevelSelection", 0},
        {Screen::Bath, "bath", "BathView", 1},      {Screen::Pool, "pool", "Pool_View", 2},
        {Screen::Spa, "spa", "Princess_Phase3", 3}, {Screen::Party, "party", "DancePartyView", 4},
    };
    return all;
}

// Compares with the short name, such as bath, and not with the class name. An unknown name gives
// null, and so does "all", which is no row of the table.
const ScreenInfo* findScreen(const std::string& name) {
    for (const ScreenInfo& s : screens())
        if (name == s.name) return &s;
    return nullptr;
}

namespace {

constexpr double kW = 1024, kH = 768;
// Must not exceed the ten ids that down() draws from: with all ten held, its search for a free one
// would never end.
constexpr int kMaxFingers = 5;

// Places the checks tap, in design units.
constexpr double kPlay[2] = {335, 269};
constexpr double kSettings[2] = {975, 700};
constexpr double kMenuButton[2] = {875, 700};
constexpr double kChooserCentre[2] = {512, 384};

// What the host may send as the view-scale text: numbers in and out of
// range, nothing, words, and letters from beyond ASCII.
const char* const kHostileTexts[] = {"",
                                     "94",
                                     "99",
                                     "-5",
                                     "-2147483648",
                                     "0",
                                     "2147483648",
                                     "99999999999999999999",
                                     "abc",
                                     "12abc",
                                     "1e9",
                                     " 50 ",
                                     "\xc3\xa9t\xc3\xa9",
                                     "\xe6\x97\xa5\xe6\x9c\xac",
                                     "\xf0\x9f\x98\x80",
                                     "0x40",
                                     "+89",
                                     "--3"};
// hostCallback draws from exactly four names, so the number there has to change with this list.
const char* const kHostCallbacks[] = {"isAdColonyAdAvailable", "AdColonyVideoShown", "saveShareCallback",
                                      "ScaleMyView"};

// Frame sizes a phone or tablet may report, odd ones among them.
const int kFrames[][2] = {{1024, 768}, {1024, 768}, {2048, 1536}, {1920, 1080}, {800, 480}, {1366, 1024}, {333, 777}};

// splitmix64: the same numbers in every build.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1. n must be above 0, as a remainder by zero is undefined; code that picks
    // from a list makes sure first that it is not empty.
    int below(int n) { return int(next() % uint64_t(n)); }
    // The top 53 bits are as many as a double holds exactly, so the result runs from 0 up to, but
    // not including, 1.
    double unit() { return double(next() >> 11) / double(1ull << 53); }
    double between(double a, double b) { return a + (b - a) * unit(); }

private:
    uint64_t state_;
};

// fmt must take its values in this order, two doubles and then an int. It may take fewer, since
// printf ignores surplus arguments: a tap line leaves out the finger, a wait line the second
// number as well.
std::string format(const char* fmt, double a, double b, int finger) {
    char line[96];
    std::snprintf(line, sizeof line, fmt, a, b, finger);
    return line;
}

size_t nodeCount(const engine::Node* root) {
    if (!root) return 0;
    size_t n = 0;
    sim::forEachNode(*root, [&n](const engine::Node&) { ++n; });
    return n;
}

bool isActivity(const std::string& screenClass) {
    for (const ScreenInfo& s : screens())
        if (s.activity > 0 && screenClass == s.screenClass) return true;
    return false;
}

// One simulated run: every line is parsed and played exactly as tiara-sim
// would, and kept for the replay script.
class Player {
public:
    // Members are initialised in the order of their declaration, not of this list: the scratch
    // folder has to exist before the session is given its path, and the null file before the trace
    // writer takes it. Destruction runs the other way, so the folder outlives the session.
    explicit Player(const std::string& assetsDir)
        : devNull_(std::fopen("/dev/null", "w")),
          trace_(devNull_),
          session_(trace_, optionsFor(assetsDir, writable_.path())) {}
    ~Player() {
        if (devNull_) std::fclose(devNull_);
    }

    // The line is kept before it is judged, so the script also shows a refused one. A refused line
    // is not run and the session goes on; badLine holds the first of them, which playSession
    // reports if nothing else failed. A line that parses to no command counts as refused too.
    void play(const std::string& line) {
        script.push_back(line);
        sim::ParsedLine parsed = sim::parseLine(line);
        if (!parsed.error.empty() || !parsed.command || !session_.refusal(*parsed.command).empty()) {
            if (badLine.empty()) badLine = line + ": " + (parsed.error.empty() ? "refused" : parsed.error);
            return;
        }
        session_.run(*parsed.command);
    }
    // Goes past play() on purpose: a comment parses to no command and would be noted there as a
    // bad line.
    void comment(const std::string& text) { script.push_back("# " + text); }

    engine::Scene* scene() const {
        return engine::Engine::exists() ? engine::Engine::current().director().runningScene() : nullptr;
    }
    std::string screen() const { return sim::screenClassOf(scene()); }
    bool inTransition() const {
        return engine::Engine::exists() && engine::Engine::current().director().isInTransition();
    }
    size_t nodes() const { return nodeCount(scene()); }

    std::vector<std::string> script;
    std::string badLine;

private:
    static sim::SessionOptions optionsFor(const std::string& assetsDir, const std::string& writable) {
        sim::SessionOptions options;
        options.assetsDir = assetsDir;
        options.writableDir = writable;
        options.drawShares = false;  // the shared picture is never looked at, and drawing it is slow
        return options;
    }
    // The settings store syncs every flush to disk: in memory, where the
    // machine has it, a million phases take minutes instead of hours.
    engine::ScratchDirectory writable_{"tiara-storm", engine::ScratchDirectory::Place::Memory};
    std::FILE* devNull_;
    sim::TraceWriter trace_;
    sim::Session session_;
};

std::string tapLine(const double p[2]) { return format("tap %.0f %.0f", p[0], p[1], 0); }

// The chooser's page, where the chooser shows.
int chooserPage(const Player& p) {
    const engine::Scene* scene = p.scene();
    auto* chooser =
        scene && !scene->children().empty() ? dynamic_cast<LevelSelection*>(scene->children().front()) : nullptr;
    // Page 1 stands in when the chooser or its pager is not there. Pages count from 1, in step
    // with ScreenInfo's activity, which navigate compares them with.
    return chooser && chooser->pager() ? chooser->pager()->currentPage() : 1;
}

// From whatever shows to the screen, the way a child gets there: play on the
// title, paging and choosing on the chooser, the back key in an activity.
void navigate(Player& p, const ScreenInfo& target) {
    // From the title to the spa takes two hops: play leads to the chooser, then paging and a tap
    // choose the activity. The cap of eight ends the loop when the game does not follow. Nothing
    // is reported here, so the caller must check which screen shows.
    for (int hop = 0; hop < 8 && p.screen() != target.screenClass; ++hop) {
        const std::string screen = p.screen();
        if (screen == "HomeScreen") {
            p.play("wait 1.2");
            p.play(tapLine(kPlay));
            p.play("wait 1.6");
            p.play("wait 4.2");  // the strip flies in
        } else if (screen == "LevelSelection" && target.screen == Screen::Title) {
            p.play("wait 1.2");  // the back key wakes
            p.play("back");
            p.play("wait 1.2");
        } else if (screen == "LevelSelection") {
            // The page is read once and then counted, one drag a page: from page 1 to activity 3
            // takes two drags to the left. The second loop reads the page anew and goes back if
            // the first went too far. Landing in the wrong activity only costs further hops, as
            // the next one leaves it by the back key.
            for (int page = chooserPage(p); page < target.activity; ++page) {
                p.play("drag 700 384 300 384 0.2");
                p.play("wait 0.5");
            }
            for (int page = chooserPage(p); page > target.activity; --page) {
                p.play("drag 300 384 700 384 0.2");
                p.play("wait 0.5");
            }
            p.play(tapLine(kChooserCentre));
            p.play("wait 2.5");
            p.play("wait 1.2");  // the activity's back key wakes
        } else {
            p.play("wait 1.2");
            p.play("back");
            p.play("wait 1.2");
            p.play("wait 4.2");
        }
    }
}

// A point on something the screen shows, or anywhere.
struct Aim {
    double x, y;
};

Aim aimAtScreen(const Player& p, Random& rng) {
    // Three aims in ten go anywhere, the others at a node. The braces matter: they fix that x is
    // drawn before y, while function arguments may be evaluated in either order, and the same seed
    // could then give another storm.
    if (rng.below(10) < 3 || !p.scene()) return {rng.between(0, kW), rng.between(0, kH)};
    std::vector<engine::Rect> targets;
    sim::forEachNode(*p.scene(), [&targets](const engine::Node& node) {
        if (!node.isVisible()) return;
        const engine::Rect box = node.worldBoundingBox();
        const float w = box.size.width, h = box.size.height;
        // Leaves out specks under 4 units and whatever is wider than 921.6 or higher than 691.2,
        // such as a full-screen background, which would draw aims away from the smaller nodes.
        if (w < 4 || h < 4 || w > kW * 0.9 || h > kH * 0.9) return;
        const float cx = box.origin.x + w / 2, cy = box.origin.y + h / 2;
        // Only the centre has to be on the screen. A box may still hang over the edge, which is
        // why the chosen point is clamped below.
        if (cx < 0 || cx > kW || cy < 0 || cy > kH) return;
        targets.push_back(box);
    });
    if (targets.empty()) return {rng.between(0, kW), rng.between(0, kH)};
    const engine::Rect& box = targets[size_t(rng.below(int(targets.size())))];
    const double x = std::clamp(double(box.origin.x) + rng.unit() * box.size.width, 0.0, kW);
    const double y = std::clamp(double(box.origin.y) + rng.unit() * box.size.height, 0.0, kH);
    return {x, y};
}

struct Finger {
    int id;
    double x, y;
};

// Keeps track of which fingers are down and whether the app is paused, so that the lines it writes
// fit together. It borrows the player and the random source, which must outlive it. Call rest()
// before dropping it, or fingers stay down and the next storm knows nothing of them.
class Storm {
public:
    Storm(Player& p, Random& rng) : p_(p), rng_(rng) {}

    // One step of the storm; returns true when it was a touch phase.
    bool step() {
        const int roll = rng_.below(100);
        if (paused_) return pausedStep(roll);
        // down() fails only with five fingers held and move() only with none, so the fallback
        // makes these first three branches a touch phase every time. The cancel branch has no such
        // guarantee: with no finger held it plays nothing and returns false.
        if (roll < 22) return down() || move();
        if (roll < 56) return move() || down();
        if (roll < 72) return lift("up") || down();
        if (roll < 76) return lift("cancel") || move();
        // The comma runs the action and then returns false: waits, the back key, pause and host
        // callbacks do not count towards the phases.
        if (roll < 88) return waitAWhile(), false;
        if (roll < 89) return rng_.below(3) == 0 ? (p_.play("back"), false) : move();
        if (roll < 91) return p_.play("pause"), paused_ = true, false;
        return hostCallback(), false;
    }

    // Every finger lifts, the app is in the foreground, the view unscaled,
    // and everything under way has time to end.
    void rest() {
        while (!fingers_.empty()) lift("up");
        if (paused_) p_.play("resume");
        paused_ = false;
        p_.play("host ScaleMyView 99");
        p_.play("wait 6");
    }

private:
    // Of 100 rolls 25 resume, 20 move, 20 lift and 35 wait. A move or lift with no finger held
    // plays nothing and returns false.
    bool pausedStep(int roll) {
        // Away: fingers may still lift or slide, time may pass; no new finger.
        if (roll < 25) return p_.play("resume"), paused_ = false, false;
        if (roll < 45) return move();
        if (roll < 65) return lift(rng_.below(3) ? "up" : "cancel");
        waitAWhile();
        return false;
    }

    bool down() {
        if (int(fingers_.size()) >= kMaxFingers) return false;
        int id;
        // Draws again until the id is free. At most four are held at this point, so at least six
        // of the ten will do.
        do id = rng_.below(10);
        while (std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; }));
        const Aim aim = aimAtScreen(p_, rng_);
        fingers_.push_back({id, aim.x, aim.y});
        p_.play(format("down %.1f %.1f %d", aim.x, aim.y, id));
        return true;
    }
    bool move() {
        if (fingers_.empty()) return false;
        Finger& f = fingers_[size_t(rng_.below(int(fingers_.size())))];
        // One move in five jumps to a new aim; the others slide by up to 60 units along each axis,
        // kept inside the design area.
        if (rng_.below(5) == 0) {
            const Aim aim = aimAtScreen(p_, rng_);
            f.x = aim.x, f.y = aim.y;
        } else {
            f.x = std::clamp(f.x + rng_.between(-60, 60), 0.0, kW);
            f.y = std::clamp(f.y + rng_.between(-60, 60), 0.0, kH);
        }
        p_.play(format("move %.1f %.1f %d", f.x, f.y, f.id));
        return true;
    }
    bool lift(const char* how) {
        if (fingers_.empty()) return false;
        const size_t i = size_t(rng_.below(int(fingers_.size())));
        // A copy, not a reference: the erase below shifts or ends the element, and the line still
        // needs its last point and id.
        const Finger f = fingers_[i];
        fingers_.erase(fingers_.begin() + long(i));
        p_.play(std::string(how) + format(" %.1f %.1f %d", f.x, f.y, f.id));
        return true;
    }
    void waitAWhile() {
        // One wait in eight is long, 1 to 4 seconds, so that slow animations can end; the others
        // last from about one frame (0.02 s) to 36.
        const double seconds = rng_.below(8) == 0 ? rng_.between(1, 4) : rng_.between(0.02, 0.6);
        p_.play(format("wait %.2f", seconds, 0, 0));
    }
    void hostCallback() {
        const char* name = kHostCallbacks[rng_.below(4)];
        std::string line = std::string("host ") + name;
        if (std::string(name) == "ScaleMyView") {
            const char* text = kHostileTexts[rng_.below(int(std::size(kHostileTexts)))];
            // The empty text sends the bare callback, with no blank after the name.
            if (*text) line += std::string(" ") + text;
        }
        p_.play(line);
    }

    Player& p_;
    Random& rng_;
    std::vector<Finger> fingers_;
    bool paused_ = false;
};

// Does the screen that shows still answer? Plays the child's taps and
// returns what failed, or "".
std::string check(Player& p) {
    // Meant to run after rest(), with no finger down and the app resumed. It plays through the
    // same player, so its taps end up in the replay script, and it leaves the game on another
    // screen when it succeeds.
    const std::string screen = p.screen();
    if (p.inTransition()) return "still in a scene transition after the rest";
    if (screen == "HomeScreen") {
        p.comment("check: play leads on to the chooser");
        p.play(tapLine(kPlay));
        p.play("wait 1.6");
        return p.screen() == "LevelSelection" ? "" : "the title's play button did not lead on";
    }
    if (screen == "LevelSelection") {
        // A drag cancelled by the host leaves the strip between pages until
        // the next touch snaps it back: the child may need a second tap.
        for (int attempt = 0; attempt < 2; ++attempt) {
            p.comment("check: the chooser's centred activity can be chosen");
            p.play(tapLine(kChooserCentre));
            p.play("wait 2.5");
            // Whichever activity opens will do, as the storm may have left the chooser on another
            // page.
            if (isActivity(p.screen())) return "";
        }
        return "no activity could be chosen on the chooser";
    }
    if (isActivity(screen)) {
        // The settings button works as a toggle, and 2 is the value of the shared variable while
        // the row is unfolded. Without this extra tap the one below would fold an open row, and a
        // working screen would be reported as a fault.
        if (Menu_Open_Close == 2) {
            p.comment("the row was left open: fold it first");
            p.play(tapLine(kSettings));
            p.play("wait 1.5");
        }
        p.comment("check: the settings button unfolds the row");
        p.play(tapLine(kSettings));
        p.play("wait 1.2");
        if (Menu_Open_Close != 2) return "the settings button did not unfold the row in " + screen;
        p.comment("check: the row's menu button leaves for the chooser");
        p.play(tapLine(kMenuButton));
        p.play("wait 0.3");
        return p.screen() == "LevelSelection" ? "" : "the menu button did not leave " + screen + " for the chooser";
    }
    return "an unexpected screen shows: " + screen;
}

}  // namespace

Session playSession(const ScreenInfo& target, uint64_t seed, int phases, const std::string& assetsDir) {
    resetSharedState();  // a fresh process for tiara-sim: the shared variables start anew
    Session result;
    result.seed = seed;
    Random rng(seed);
    // The frame size is the first draw from the seed, ahead of the storm, so one number settles
    // the whole session. 1024 by 768 stands in the table twice and comes up about two times in
    // seven.
    const auto& frame = kFrames[rng.below(int(std::size(kFrames)))];
    Player p(assetsDir);
    p.play("seed " + std::to_string(seed));
    if (frame[0] != 1024 || frame[1] != 768)
        p.play("frame " + std::to_string(frame[0]) + " " + std::to_string(frame[1]));
    p.play("wait 1.5");

    // Storms on the screen until the phases are played; whenever one leaves
    // the screen (or has played its share), a rest, the check on the screen
    // that shows, and the way back.
    constexpr int kSegments = 2;
    for (int segment = 0; result.phases < phases && result.fault.empty(); ++segment) {
        navigate(p, target);
        if (p.screen() != target.screenClass) {
            result.fault =
                "the session did not reach " + std::string(target.screenClass) + " (" + p.screen() + " shows)";
            break;
        }
        // Measured anew in each segment, once the screen has been reached, so growth is judged
        // within one visit.
        const size_t atStart = p.nodes();
        if (segment == 0) result.nodesAtStart = atStart;
        size_t most = atStart;
        p.comment("storm on " + std::string(target.screenClass));
        Storm storm(p, rng);
        // Half the phases, but at least one, so that a budget of 1 still gets played. A budget of
        // 5 gives shares of 2 and so three segments of 2, 2 and 1; leaving the screen early adds
        // more.
        const long long share = std::max<long long>(phases / kSegments, 1);
        for (long long played = 0; played < share && result.phases < phases;) {
            const bool phase = storm.step();
            // Comes before the counting, so the step that left the screen is not counted as a
            // phase.
            if (p.screen() != target.screenClass) break;  // it left the screen: check the one that shows
            if (!phase) continue;
            ++played, ++result.phases;
            // Counting walks the node tree, so it is done only at every twentieth phase. The count
            // at the end is added below, if the screen still shows.
            if (result.phases % 20 == 0) most = std::max(most, p.nodes());
        }
        if (p.screen() == target.screenClass) {
            result.nodesAtEnd = p.nodes();
            most = std::max(most, result.nodesAtEnd);
        }
        result.nodesMax = std::max(result.nodesMax, most);
        p.comment("rest");
        storm.rest();
        size_t rested = 0;
        // Asked again, because the rest itself can leave the screen, for instance when a lifted
        // finger presses a button. rested then stays 0 and the test for leftover nodes cannot
        // fire.
        if (p.screen() == target.screenClass) {
            rested = p.nodes();
            // The sizes are unsigned, so a count below the start must not be subtracted: it would
            // wrap to a huge growth.
            result.growthAfterRest = std::max(result.growthAfterRest, rested > atStart ? rested - atStart : 0);
        }
        if (most > atStart + kNodeSlack)
            result.fault = "the node count grew from " + std::to_string(atStart) + " to " + std::to_string(most) +
                           " on " + target.screenClass;
        else if (rested > atStart + kRestSlack)
            result.fault = "the storm left " + std::to_string(rested - atStart) + " nodes behind on " +
                           target.screenClass + " after its rest";
        // The first fault stands: after a node fault the screen is not tapped any further.
        if (result.fault.empty()) result.fault = check(p);
    }
    // Looked at last, so that a fault in the game is reported ahead of a line the script parser or
    // the session would not take.
    if (result.fault.empty() && !p.badLine.empty())
        result.fault = "the storm wrote a line tiara-sim refuses: " + p.badLine;
    result.script = std::move(p.script);
    return result;
}

std::string usage() {
    const Options defaults;
    return "usage: tiara-storm --assets DIR [--screen NAME|all] [--phases N] [--session N] [--seed S] [--out DIR]\n"
           "       tiara-storm --assets DIR --screen NAME [--session N] --print SEED\n"
           "Plays seeded touch storms on a screen (title, chooser, bath, pool, spa, party, or all) until N\n"
           "touch phases were played on it (default " +
           std::to_string(kCampaignPhases) + "), sessions of --session phases (default " +
           std::to_string(defaults.phasesPerSession) +
           ") with\n"
           "seeds S, S+1, ... (default " +
           std::to_string(defaults.firstSeed) +
           "). Each failing session is written to DIR (default storm-failures) as a\n"
           "script that replays with tiara-sim. --print writes the one session of that seed to standard output.\n"
           "Exit status 0 when no session failed.\n";
}

// The heading is written as # lines, which the script parser skips. The fault has to stay on one
// line, since a second one would be read as a command.
std::string replayScript(const ScreenInfo& screen, const Session& session) {
    std::string text = "# Touch storm on the " + std::string(screen.name) + " screen, seed " +
                       std::to_string(session.seed) + ".\n# Fault: " + session.fault +
                       "\n# Replay: tiara-sim --assets build/assets/pack THIS_FILE (the trace shows what the "
                       "checks at the end got)\n";
    for (const std::string& line : session.script) text += line + "\n";
    return text;
}

Figures runStorm(const ScreenInfo& screen, const Options& options) {
    Figures figures;
    uint64_t seed = options.firstSeed;
    // A session that leaves its screen at once plays no phase; the cap keeps
    // such a run from going on for ever.
    while (figures.phases < options.phases && figures.sessions < options.phases) {
        // The last session gets only what is left: 2500 phases at 1000 a session make budgets of
        // 1000, 1000 and 500.
        const int budget = int(std::min<long long>(options.phasesPerSession, options.phases - figures.phases));
        Session s = playSession(screen, seed, budget, options.assetsDir);
        figures.lastSeed = seed++;
        if (figures.sessions == 0) figures.nodesAtStartFirst = s.nodesAtStart;
        ++figures.sessions;
        figures.phases += s.phases;
        // 0 means that no storm of this session ended on its screen; the figure of an earlier
        // session is then kept.
        if (s.nodesAtEnd) figures.nodesAtEndLast = s.nodesAtEnd;
        figures.nodesMax = std::max(figures.nodesMax, s.nodesMax);
        figures.growthAfterRest = std::max(figures.growthAfterRest, s.growthAfterRest);
        if (s.fault.empty()) continue;
        ++figures.faults;
        std::string where;
        if (!options.failureDir.empty()) {
            std::error_code ignored;
            std::filesystem::create_directories(options.failureDir, ignored);
            where = options.failureDir + "/storm-" + screen.name + "-seed" + std::to_string(s.seed) + ".sim";
            // Screen and seed make the name, so running the same seed again replaces its file. The
            // stream is a temporary and closes at the end of the statement.
            std::ofstream(where) << replayScript(screen, s);
        }
        figures.failures.push_back(std::string(screen.name) + " seed " + std::to_string(s.seed) + ": " + s.fault +
                                   (where.empty() ? "" : " (" + where + ")"));
    }
    return figures;
}

}  // namespace storm
