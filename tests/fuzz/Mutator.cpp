/*
 * Feeds a callback with damaged variants of sample inputs, repeatable from a seed. The run first
 * passes every sample unchanged, then draws a base, applies a few random edits to a copy and hands
 * over the result. Each input is stored in one shared variable before the callback sees it, so a
 * failing input can still be fetched and printed afterwards. The file helpers load samples from a
 * folder in sorted order, which keeps the random picks stable between machines.
 */
#include "Mutator.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fuzz {

namespace {

Bytes theLastInput;

// Values that break length and count fields most often.
constexpr uint32_t kBlownUpLengths[] = {0, 1, 0x7f, 0x80, 0xff, 0xffff, 0x10000, 0x7fffffff, 0x80000000, 0xffffffff};
// Decimal texts that break number fields most often.
const char* const kBlownUpNumbers[] = {"0",      "-1",  "4294967296", "99999999999999999999", "1e309",
                                       "-1e309", "nan", "2147483648", "-2147483649",          "1e-400",
                                       ""};

// Stops at the end of the data, so it never grows the input. 0x80 is written as the bytes 00 00 00
// 80; the little-endian twin writes 80 00 00 00.
void putBigEndian(Bytes& data, size_t at, uint32_t v) {
    for (int i = 0; i < 4 && at + size_t(i) < data.size(); ++i) data[at + size_t(i)] = char((v >> (24 - 8 * i)) & 0xff);
}

void putLittleEndian(Bytes& data, size_t at, uint32_t v) {
    for (int i = 0; i < 4 && at + size_t(i) < data.size(); ++i) data[at + size_t(i)] = char((v >> (8 * i)) & 0xff);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// The state moves by a fixed step and the mixing works on a copy, so the whole sequence follows
// from the starting state. One extra or missing call shifts every later choice.
uint64_t Mutator::next() {
    // splitmix64: small, fast, and the same everywhere.
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// On empty data only the insertion has an effect; the size guards keep the other edits from
// indexing or drawing from an empty range.
void Mutator::editOnce(Bytes& data) {
    const size_t size = data.size();
    switch (below(9)) {
        case 0:  // flip one bit
            if (size) data[below(size)] ^= char(1u << below(8));
            break;
        case 1:  // set one byte to a random or a boundary value
            if (size) data[below(size)] = char(below(2) ? next() & 0xff : (below(2) ? 0x00 : 0xff));
            break;
        case 2:  // truncate
            data.resize(below(size + 1));
            break;
        case 3: {  // insert random bytes
            Bytes inserted(1 + below(16), '\0');
            for (char& c : inserted) c = char(next() & 0xff);
            data.insert(below(size + 1), inserted);
            break;
        }
        case 4:  // delete a run
            if (size) {
                const size_t at = below(size);
                // The run is at least one byte and at most what is left: at the last byte the
                // minimum is 1, so exactly one byte goes.
                data.erase(at, 1 + below(std::min<size_t>(size - at, 64)));
            }
            break;
        case 5:  // duplicate a block somewhere else (repeats tags, chunks, lines)
            if (size) {
                const size_t at = below(size);
                // The block is a copy, since the insertion below may move the bytes it came from.
                const Bytes block = data.substr(at, 1 + below(std::min<size_t>(size - at, 256)));
                data.insert(below(size + 1), block);
            }
            break;
        case 6:  // blow up a 32-bit length field, either byte order
            if (size >= 4) {
                // The last possible start is size - 4, so all four bytes fit.
                const size_t at = below(size - 3);
                const uint32_t v = kBlownUpLengths[below(std::size(kBlownUpLengths))];
                below(2) ? putBigEndian(data, at, v) : putLittleEndian(data, at, v);
            }
            break;
        case 7: {  // blow up a decimal number of a text format
            std::vector<size_t> starts;
            // Collects where each digit run begins. "1.5" gives 0 and 2: starting at 0 replaces
            // the whole "1.5", starting at 2 only the "5". A minus sign stays, so "-1" may become
            // "--1".
            for (size_t i = 0; i < size; ++i)
                if (isDigit(data[i]) && (i == 0 || !isDigit(data[i - 1]))) starts.push_back(i);
            if (starts.empty()) break;
            const size_t at = starts[below(starts.size())];
            size_t end = at;
            while (end < size && (isDigit(data[end]) || data[end] == '.')) ++end;
            data.replace(at, end - at, kBlownUpNumbers[below(std::size(kBlownUpNumbers))]);
            break;
        }
        default:  // swap two bytes
            if (size >= 2) std::swap(data[below(size)], data[below(size)]);
            break;
    }
}

Bytes Mutator::mutate(const Bytes& input) {
    Bytes data = input;
    // One to four edits, each working on the result of the one before.
    const size_t edits = 1 + below(4);
    for (size_t i = 0; i < edits; ++i) editOnce(data);
    return data;
}

void runMutations(const std::vector<Bytes>& corpus, int iterations, uint64_t seed,
                  const std::function<void(const Bytes&)>& feed) {
    for (const Bytes& input : corpus) {
        theLastInput = input;
        feed(input);
    }
    if (corpus.empty()) return;
    Mutator mutator(seed);
    Bytes previous = corpus.front();
    for (int i = 0; i < iterations; ++i) {
        // Mostly fresh mutants of a seed; now and then a mutant of the last
        // mutant, to reach inputs that are damaged in several places.
        const Bytes& base = mutator.below(4) == 0 ? previous : corpus[mutator.below(corpus.size())];
        // The base may be the previous mutant itself; that is fine because mutate copies it before
        // the next line overwrites it.
        theLastInput = mutator.mutate(base);
        previous = theLastInput;
        feed(theLastInput);
    }
}

const Bytes& lastInput() { return theLastInput; }

// The limit counts input bytes, not output characters. A backslash is escaped too, as \x5c, so it
// can't be confused with the start of an escape.
std::string printable(const Bytes& input, size_t limit) {
    std::string out;
    for (size_t i = 0; i < input.size() && i < limit; ++i) {
        // Unsigned, because a negative char would give a negative index into the hex digits.
        const unsigned char c = static_cast<unsigned char>(input[i]);
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += char(c);
        } else {
            static const char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    if (input.size() > limit) out += "...";
    return out;
}

// A file that cannot be opened gives an empty result, the same as an empty file.
Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

std::vector<Bytes> filesIn(const std::string& dir, const std::string& suffix) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        const std::string name = entry.path().filename().string();
        // The length check comes first, since the subtraction would wrap for a name shorter than
        // the suffix.
        if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            names.push_back(entry.path().string());
    }
    std::sort(names.begin(), names.end());
    std::vector<Bytes> files;
    for (const std::string& path : names) files.push_back(readFile(path));
    return files;
}

}  // namespace fuzz
