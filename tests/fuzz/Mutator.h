#pragma once
// Deterministic robustness drivers: a seed corpus of small valid inputs and a
// fixed-seed mutation loop that feeds every mutant to the real reader. The
// same seed gives the same mutants on every machine, so a failure replays.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fuzz {

using Bytes = std::string;

class Mutator {
public:
    explicit Mutator(uint64_t seed) : state_(seed) {}

    // One to four random edits of `input`: bit flips, byte sets, truncations,
    // insertions, deletions, duplicated blocks, blown-up length fields and
    // blown-up decimal numbers.
    Bytes mutate(const Bytes& input);

    uint64_t next();
    // A number in [0, n); 0 when n is 0.
    size_t below(size_t n) { return n == 0 ? 0 : size_t(next() % n); }

private:
    void editOnce(Bytes& data);
    uint64_t state_;
};

// Feeds every seed, then `iterations` mutants of randomly chosen seeds (a
// mutant may be mutated again), to `feed`. The input being fed is kept in
// `current` so that a crash report can show it (see lastInput()).
void runMutations(const std::vector<Bytes>& corpus, int iterations, uint64_t seed,
                  const std::function<void(const Bytes&)>& feed);

// The input runMutations fed last, for messages of a failing check.
const Bytes& lastInput();
// Printable form of an input: printable ASCII as is, the rest as \xNN, cut at `limit`.
std::string printable(const Bytes& input, size_t limit = 200);

Bytes readFile(const std::string& path);
// The files in `dir` whose names end with `suffix`, sorted by name.
std::vector<Bytes> filesIn(const std::string& dir, const std::string& suffix);

}  // namespace fuzz
