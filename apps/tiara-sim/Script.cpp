/*
 * Turns one line of script text into a Command or an error message, without running anything.
 * parseLine cuts off the comment, splits the rest into words and picks a branch by the first word;
 * the branch checks its arguments before the command is put into the result. A bad line returns
 * through fail() with a non-empty error, while a blank line returns a result with neither command
 * nor error set. No state is kept between calls, so each line is judged on its own.
 */
#include "Script.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace sim {
namespace {

// The carriage return counts as blank, so a line with a Windows ending parses like any other.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The words are views into the text of s and are valid only as long as that text lives.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> result;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && isBlank(s[i])) ++i;
        const size_t start = i;
        while (i < s.size() && !isBlank(s[i])) ++i;
        // After trailing blanks start equals i at the end of the text, and no empty word is
        // stored.
        if (i > start) result.push_back(s.substr(start, i - start));
    }
    return result;
}

// What follows the first word, without the blanks around it.
std::string_view restAfterFirstWord(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && !isBlank(s[i])) ++i;
    return trim(s.substr(i));
}

// Script numbers are design units or seconds; a million is far past either, and
// keeps every number a float can hold (the game's coordinates are floats).
constexpr double kMaxNumber = 1e6;

// The whole word must be consumed, so "12px" fails. The copy supplies the terminating zero that
// strtod needs and a view does not promise. errno is cleared first because strtod sets it on
// overflow but does not reset it on success. isfinite turns away "nan" and "inf", which strtod
// reads as numbers. out is written even when the result is false.
bool parseNumber(std::string_view word, double& out) {
    const std::string text(word);
    char* end = nullptr;
    errno = 0;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size() && errno == 0 && std::isfinite(out);
}

// Takes digits only, so a sign or a dot fails, and out keeps its value on failure. The largest
// 64-bit number has 20 digits, hence the length limit.
bool parseUnsigned(std::string_view word, uint64_t& out) {
    if (word.empty() || word.size() > 20) return false;
    uint64_t value = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return false;
        const uint64_t digit = uint64_t(c - '0');
        // Tested before the multiplication, because unsigned arithmetic would wrap silently. The
        // maximum is 18446744073709551615: after 1844674407370955161 a digit 5 still fits, but a 6
        // lowers the limit to 1844674407370955160 and is refused.
        if (value > (UINT64_MAX - digit) / 10) return false;
        value = value * 10 + digit;
    }
    out = value;
    return true;
}

ParsedLine fail(std::string message) {
    ParsedLine result;
    result.error = std::move(message);
    return result;
}

// A message quotes at most the start of a long word, so a damaged line of a
// megabyte gives a message of one line, not a megabyte.
constexpr size_t kMaxQuoted = 60;
std::string quoted(std::string_view word) {
    if (word.size() > kMaxQuoted) return "\"" + std::string(word.substr(0, kMaxQuoted)) + "...\"";
    return "\"" + std::string(word) + "\"";
}

struct NamedKind {
    std::string_view name;
    Command::Kind kind;
};
// Commands that take one point and, but for tap, an optional finger id.
constexpr NamedKind kPointCommands[] = {{"down", Command::Kind::Down},
                                        {"move", Command::Kind::Move},
                                        {"up", Command::Kind::Up},
                                        {"cancel", Command::Kind::Cancel},
                                        {"tap", Command::Kind::Tap}};
// Commands that take nothing.
constexpr NamedKind kBareCommands[] = {{"back", Command::Kind::Back},
                                       {"pause", Command::Kind::Pause},
                                       {"resume", Command::Kind::Resume},
                                       {"dump", Command::Kind::Dump}};

// Gives a pointer into the table or null, so parseLine can test for a match and keep the entry in
// one condition.
template <size_t N>
const NamedKind* lookUp(const NamedKind (&table)[N], std::string_view name) {
    for (const NamedKind& entry : table)
        if (entry.name == name) return &entry;
    return nullptr;
}

}  // namespace

// Sixty frames make a second, rounded to the nearest frame: 0.5 gives 30, 0.01 (0.6 frames) gives
// 1 and 0.008 (0.48 frames) gives 0.
long long framesFor(double seconds) { return std::llround(seconds * 60.0); }

ParsedLine parseLine(std::string_view line) {
    // The mark ends the line wherever it stands, so neither a shot's file name nor the text for
    // ScaleMyView can contain one.
    const size_t comment = line.find('#');
    if (comment != std::string_view::npos) line = line.substr(0, comment);
    line = trim(line);
    ParsedLine result;
    if (line.empty()) return result;

    const std::vector<std::string_view> w = words(line);
    const std::string_view name = w[0];
    const size_t argc = w.size() - 1;
    Command c;

    // Numbers of a command: exactly `count` of them after the command's name.
    std::vector<double> numbers;
    // Returns an empty string on success and the message otherwise. The count is compared first,
    // which keeps w[i] within the words; after a success numbers holds exactly count values, so
    // the branches may index it without another check.
    const auto expectNumbers = [&](size_t count, const char* usage) -> std::string {
        if (argc != count) return std::string(name) + " takes " + usage;
        numbers.clear();
        for (size_t i = 1; i <= count; ++i) {
            double value = 0;
            if (!parseNumber(w[i], value)) return "not a number: " + quoted(w[i]);
            if (std::fabs(value) > kMaxNumber) return "number out of range (-1000000 to 1000000): " + quoted(w[i]);
            numbers.push_back(value);
        }
        return {};
    };
    const auto checkSeconds = [](double seconds) -> std::string {
        if (seconds < 0 || seconds > kMaxSeconds) return "time out of range (0 to 86400 seconds)";
        return {};
    };

    std::string error;
    if (name == "seed") {
        c.kind = Command::Kind::Seed;
        if (argc != 1) return fail("seed takes one whole number: seed N");
        if (!parseUnsigned(w[1], c.seed)) return fail("not a whole number: " + quoted(w[1]));
    } else if (name == "frame") {
        c.kind = Command::Kind::Frame;
        uint64_t width = 0, height = 0;
        if (argc != 2) return fail("frame takes a width and a height in pixels: frame W H");
        if (!parseUnsigned(w[1], width) || !parseUnsigned(w[2], height) || width == 0 || height == 0 ||
            width > uint64_t(kMaxFrameSide) || height > uint64_t(kMaxFrameSide))
            return fail("frame size must be whole pixels from 1 to 8192: " + quoted(line));
        c.width = int(width);
        c.height = int(height);
    } else if (name == "wait") {
        c.kind = Command::Kind::Wait;
        if (!(error = expectNumbers(1, "one time in seconds: wait T")).empty()) return fail(error);
        c.seconds = numbers[0];
        if (!(error = checkSeconds(c.seconds)).empty()) return fail(error);
    } else if (const NamedKind* point = lookUp(kPointCommands, name)) {
        c.kind = point->kind;
        const bool takesFinger = c.kind != Command::Kind::Tap;
        // "down 10 20 1" asks for three numbers and "down 10 20" for two. With any other count, or
        // a third number after tap, two are expected and the usage message comes back.
        const bool namesFinger = takesFinger && argc == 3;
        if (!(error = expectNumbers(namesFinger ? 3 : 2,
                                    takesFinger ? "a point and a finger: X Y [FINGER]" : "a point: X Y"))
                 .empty())
            return fail(error);
        c.x1 = numbers[0];
        c.y1 = numbers[1];
        if (namesFinger) {
            uint64_t finger = 0;
            // The word has already passed as a number, but so would 1.5 or 1e0; parsing it again
            // as digits only leaves whole fingers.
            if (!parseUnsigned(w[3], finger) || finger > uint64_t(kMaxFinger))
                return fail("finger must be a whole number from 0 to 9: " + quoted(w[3]));
            c.finger = int(finger);
        }
    } else if (name == "drag") {
        c.kind = Command::Kind::Drag;
        if (!(error = expectNumbers(5, "two points and a time: drag X1 Y1 X2 Y2 T")).empty()) return fail(error);
        c.x1 = numbers[0], c.y1 = numbers[1], c.x2 = numbers[2], c.y2 = numbers[3], c.seconds = numbers[4];
        if (!(error = checkSeconds(c.seconds)).empty()) return fail(error);
    } else if (const NamedKind* bare = lookUp(kBareCommands, name)) {
        c.kind = bare->kind;
        if (argc != 0) return fail(std::string(name) + " takes nothing after it");
    } else if (name == "host") {
        c.kind = Command::Kind::Host;
        if (argc == 0)
            return fail(
                "host needs a callback: isAdColonyAdAvailable, AdColonyVideoShown, "
                "saveShareCallback or ScaleMyView TEXT");
        c.name = std::string(w[1]);
        if (c.name == "ScaleMyView") {
            // Strips two words from the line instead of joining w, so the blanks inside the text
            // survive. With nothing after the callback's name the text is empty, which is
            // accepted.
            c.text = std::string(restAfterFirstWord(restAfterFirstWord(line)));
        } else if (c.name == "isAdColonyAdAvailable" || c.name == "AdColonyVideoShown" ||
                   c.name == "saveShareCallback") {
            if (argc != 1) return fail("host " + c.name + " takes nothing after it");
        } else {
            return fail("unknown host callback " + quoted(w[1]));
        }
    } else if (name == "shot") {
        c.kind = Command::Kind::Shot;
        // Takes the rest of the line, not just w[1], so "shot my view.png" names the file "my
        // view.png".
        c.name = std::string(restAfterFirstWord(line));
        if (c.name.empty()) return fail("shot needs a file name: shot FILE");
    } else {
        return fail("unknown command " + quoted(name));
    }
    result.command = std::move(c);
    return result;
}

}  // namespace sim
