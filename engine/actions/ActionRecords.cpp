// Action trees as records: making and composing them, and the one routine
// that starts and steps them.
#include "actions/ActionRecords.h"
#include "actions/LeafStep.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "core/Node.h"
#include "nodes/ProgressBar.h"
#include "nodes/Sprite.h"

namespace engine {

namespace {

// A block starts on a cache line; the allocator's own alignment is less.
constexpr size_t kLine = 64;
constexpr size_t kMallocAlign = alignof(std::max_align_t);
// A repeat-forever of a zero-duration child runs it once a frame; one whose
// child keeps finishing at once stops after this many rounds in a frame.
constexpr unsigned kMostRoundsAFrame = 1000;

using Kind = RecordKind;
using R = ActionRecords;
using leaves::finishes;
using leaves::updateLeaf;

constexpr uint32_t kWords[] = {
    sizeof(PairRecord) / 8,      // Move
    sizeof(PairRecord) / 8,      // Scale
    sizeof(PairRecord) / 8,      // Skew
    sizeof(RotateToRecord) / 8,  // RotateTo
    sizeof(RotateByRecord) / 8,  // RotateBy
    sizeof(JumpRecord) / 8,      // Jump
    sizeof(FadeRecord) / 8,      // Fade
    sizeof(TintRecord) / 8,      // Tint
    sizeof(ProgressRecord) / 8,  // Progress
    sizeof(ClockRecord) / 8,     // Delay
    sizeof(AnimateRecord) / 8,   // Animate
    sizeof(RecordHead) / 8,      // Instant
    sizeof(BoxRecord) / 8,       // Sequence
    sizeof(BoxRecord) / 8,       // Spawn
    sizeof(RepeatRecord) / 8,    // Repeat
    sizeof(BoxRecord) / 8,       // RepeatForever
    sizeof(EaseRecord) / 8,      // Ease
};

bool hasExtra(Kind kind) { return kind == Kind::Instant || kind == Kind::Animate; }

float applyCurve(Curve c, float p, float t) {
    switch (c) {
        case Curve::BounceIn: return ease::bounceIn(t);
        case Curve::BounceOut: return ease::bounceOut(t);
        case Curve::ElasticOut: return ease::elasticOut(t, p);
        case Curve::BackIn: return ease::backIn(t);
        case Curve::BackOut: return ease::backOut(t);
        case Curve::BackInOut: return ease::backInOut(t);
        case Curve::In: return std::pow(t, p);
        case Curve::Out: return std::pow(t, 1 / p);
        case Curve::InOut: t *= 2; return t < 1 ? 0.5f * std::pow(t, p) : 1 - 0.5f * std::pow(2 - t, p);
    }
    return t;
}

// A short stack on the machine's, longer ones on the heap.
template <class T>
class SmallStack {
public:
    void push(const T& v) {
        if (size_ == capacity_) grow();
        data_[size_++] = v;
    }
    T& top() { return data_[size_ - 1]; }
    void pop() { --size_; }
    bool empty() const { return size_ == 0; }

private:
    [[gnu::noinline]] void grow() {
        auto bigger = std::make_unique<T[]>(capacity_ * 2);
        std::copy(data_, data_ + size_, bigger.get());
        heap_ = std::move(bigger);
        data_ = heap_.get();
        capacity_ *= 2;
    }
    static constexpr size_t kLocal = 16;
    T local_[kLocal];
    T* data_ = local_;
    size_t size_ = 0;
    size_t capacity_ = kLocal;
    std::unique_ptr<T[]> heap_;
};

// A tree as it runs: its records, their cold words and extras, and its target.
struct Run {
    Action& action;
    std::byte* words;
    ColdWord* cold;
    ActionExtra* extras;
    explicit Run(Action& a) : action(a), words(R::records(a)), cold(R::cold(a)), extras(R::extras(a)) {}
    RecordHead& at(uint32_t w) const { return *reinterpret_cast<RecordHead*>(words + size_t(w) * R::kWord); }
    template <class Rec>
    Rec& as(uint32_t w) const {
        return static_cast<Rec&>(at(w));
    }
    uint32_t span(uint32_t w) const {
        const RecordHead& h = at(w);
        return R::isBox(h.kind) ? static_cast<const BoxRecord&>(h).span : kWords[size_t(h.kind)];
    }
};

// --- Leaves -------------------------------------------------------------------

// Takes the start values of the leaf at w, as it is reached.
void startLeaf(const Run& run, uint32_t w, Node* target) {
    RecordHead& h = run.at(w);
    h.setDone(false);
    if (h.kind == Kind::Instant) return;
    run.as<ClockRecord>(w).elapsed = 0;
    const bool relative = h.flags & kRecordRelative;
    const ColdWord& given = run.cold[w];
    switch (h.kind) {
        case Kind::Move: {
            auto& r = run.as<PairRecord>(w);
            r.from = target->position();
            r.to = relative ? r.from + given.vec : given.vec;
            break;
        }
        case Kind::Scale: {
            auto& r = run.as<PairRecord>(w);
            r.from = {target->scaleX(), target->scaleY()};
            r.to = relative ? Vec2(r.from.x * given.vec.x, r.from.y * given.vec.y) : given.vec;
            break;
        }
        case Kind::Skew: {
            auto& r = run.as<PairRecord>(w);
            r.from = {target->skewX(), target->skewY()};
            r.to = relative ? r.from + given.vec : given.vec;
            break;
        }
        case Kind::RotateTo: {
            // Whole turns do not count, and the shorter way round is taken.
            auto& r = run.as<RotateToRecord>(w);
            r.from = std::fmod(target->rotation(), 360.0f);
            r.diff = std::fmod(r.to - r.from, 360.0f);
            if (r.diff > 180) r.diff -= 360;
            if (r.diff < -180) r.diff += 360;
            break;
        }
        case Kind::RotateBy: run.as<RotateByRecord>(w).from = target->rotation(); break;
        case Kind::Jump: {
            auto& r = run.as<JumpRecord>(w);
            r.from = target->position();
            r.delta = relative ? given.vec : given.vec - r.from;
            break;
        }
        case Kind::Fade: run.as<FadeRecord>(w).from = target->opacity(); break;
        case Kind::Tint: run.as<TintRecord>(w).from = target->color(); break;
        case Kind::Progress: {
            auto& r = run.as<ProgressRecord>(w);
            r.bar = dynamic_cast<ProgressBar*>(target);
            r.start = (h.flags & kRecordHasFrom) ? given.value : (r.bar ? r.bar->percentage() : 0);
            break;
        }
        case Kind::Animate: {
            auto& r = run.as<AnimateRecord>(w);
            r.sprite = dynamic_cast<Sprite*>(target);
            if (!r.sprite) break;
            ActionExtra& extra = run.extras[given.extra];
            extra.original = r.sprite->picture();
            const auto& frames = extra.animation->frames;
            if (!frames.empty() && r.sprite->picture() != frames.front()) r.sprite->setPicture(frames.front());
            break;
        }
        default: break;
    }
}

// A timed record's value for t: the eases it passes through bend t in turn,
// the leaf under them takes it.
[[gnu::always_inline]] inline void updateAt(const Run& run, uint32_t w, Node* target, float t) {
    while (run.at(w).kind == Kind::Ease) {
        const auto& e = run.as<EaseRecord>(w);
        t = t == 1 ? 1 : applyCurve(Curve(e.curve), run.cold[w].value, t);
        w += kWords[size_t(Kind::Ease)];
    }
    updateLeaf(run.at(w), run.cold + w, run.extras, target, t);
}

// The clock of a timed record: lands exactly on the end value once, and
// returns the time left over when it finishes.

[[gnu::always_inline]] inline float stepClock(const Run& run, uint32_t w, double& elapsed, Node* target, float dt) {
    RecordHead& h = run.at(w);
    if (h.done()) return dt;
    const float duration = std::max(0.0f, h.duration);
    elapsed += dt;
    if (finishes(duration, elapsed)) {
        const double left = std::max(0.0, elapsed - duration);
        elapsed = duration;
        h.setDone(true);
        updateAt(run, w, target, 1);
        return float(left);
    }
    updateAt(run, w, target, float(elapsed / duration));
    return 0;
}

// --- Starting -------------------------------------------------------------------

// Starts the subtree at `root` in pre-order, as each record is reached: a
// sequence starts only its first step (the others start when it reaches
// them), every other container all it holds.
void startTree(const Run& run, uint32_t root, Node* target) {
    struct Skip {
        uint32_t from, to;  // past a sequence's first step, on to its end
    };
    SmallStack<Skip> skips;
    const uint32_t end = root + run.span(root);
    uint32_t w = root;
    while (w < end) {
        while (!skips.empty() && skips.top().from == w) {
            w = skips.top().to;
            skips.pop();
        }
        if (w >= end) break;
        RecordHead& h = run.at(w);
        switch (h.kind) {
            case Kind::Sequence: {
                auto& box = run.as<BoxRecord>(w);
                const uint32_t first = w + kWords[size_t(Kind::Sequence)];
                box.current = first;
                h.setDone(box.span == first - w);
                if (!h.done()) skips.push({first + run.span(first), w + box.span});
                w = first;
                break;
            }
            case Kind::Spawn:
                h.setDone(run.as<BoxRecord>(w).span == kWords[size_t(Kind::Spawn)]);
                w += kWords[size_t(Kind::Spawn)];
                break;
            case Kind::Repeat: {
                auto& box = run.as<RepeatRecord>(w);
                box.current = 0;
                h.setDone(box.times == 0);
                w += kWords[size_t(Kind::Repeat)];
                break;
            }
            case Kind::RepeatForever: w += kWords[size_t(Kind::RepeatForever)]; break;
            case Kind::Ease:
                run.as<EaseRecord>(w).elapsed = 0;
                h.setDone(false);
                w += kWords[size_t(Kind::Ease)];
                break;
            default:
                startLeaf(run, w, target);
                w += kWords[size_t(h.kind)];
                break;
        }
    }
}

// --- The running clocks -------------------------------------------------------------

double& elapsedOf(const Run& run, uint32_t w) {
    return run.at(w).kind == Kind::Ease ? run.as<EaseRecord>(w).elapsed : run.as<ClockRecord>(w).elapsed;
}

// Notes the timed records a step would reach, in the order it reaches them,
// if the step finishes none of them: then every one of them is given the
// whole dt and nothing else changes. Notes none when a step would do more
// (fire a callback, move past a finished step) or there are too many.
void noteRunning(const Run& run) {
    Action& action = run.action;
    R::runningCount(action) = 0;
    if (action.isDone() || !action.isRunning()) return;
    // A record's word and whether it is a spawn's child (a finished record
    // in a spawn is passed over), packed in one word: the top is read back
    // right after it is pushed, and a value written in two parts is read
    // back only once both writes have landed, where one word is handed on
    // from its write at once.
    struct Visit {
        uint32_t packed;
        Visit() = default;
        Visit(uint32_t at, bool inSpawn) : packed(at << 1 | uint32_t(inSpawn)) {}
        uint32_t wordAt() const { return packed >> 1; }
        bool inSpawn() const { return packed & 1; }
    };
    SmallStack<Visit> todo;
    SmallStack<uint32_t> children;
    todo.push({0, false});
    unsigned count = 0;
    while (!todo.empty()) {
        const Visit v = todo.top();
        todo.pop();
        const uint32_t w = v.wordAt();
        const RecordHead& h = run.at(w);
        if (h.done()) {
            if (v.inSpawn()) continue;
            return;
        }
        switch (h.kind) {
            case Kind::Sequence: {
                const auto& box = run.as<BoxRecord>(w);
                if (box.current >= w + box.span) return;
                todo.push({box.current, false});
                break;
            }
            case Kind::Spawn: {
                // Pushed last to first, so they are visited first to last.
                const uint32_t end = w + run.as<BoxRecord>(w).span;
                bool any = false;
                for (uint32_t c = w + kWords[size_t(Kind::Spawn)]; c < end; c += run.span(c)) {
                    children.push(c);
                    any = any || !run.at(c).done();
                }
                if (!any) return;
                while (!children.empty()) {
                    todo.push({children.top(), true});
                    children.pop();
                }
                break;
            }
            case Kind::Repeat:
            case Kind::RepeatForever: todo.push({w + kWords[size_t(h.kind)], false}); break;
            case Kind::Ease:
                if (!(h.flags & kRecordInterval)) {
                    todo.push({w + kWords[size_t(Kind::Ease)], false});
                    break;
                }
                [[fallthrough]];
            default:
                if (h.kind == Kind::Instant || count == R::kMostRunning) return;
                R::running(action)[count++] = w;
                break;
        }
    }
    R::runningCount(action) = uint8_t(count);
}

// The step when none of the running clocks finishes: each is stepped by dt
// as the walk would, in the order the walk reaches them. False, having
// changed nothing, when one of them would finish.
[[gnu::always_inline]] inline bool stepRunning(const Run& run, float dt) {
    Action& action = run.action;
    const unsigned n = R::runningCount(action);
    const uint32_t* running = R::running(action);
    for (unsigned k = 0; k < n; ++k) {
        const uint32_t w = running[k];
        if (finishes(std::max(0.0f, run.at(w).duration), elapsedOf(run, w) + dt)) return false;
    }
    Node* const target = action.target();
    for (unsigned k = 0; k < n; ++k) stepClock(run, running[k], elapsedOf(run, running[k]), target, dt);
    return true;
}

// --- Stepping -------------------------------------------------------------------

// A container being stepped, waiting for the child it stepped.
struct Frame {
    uint32_t at;     // the container's word
    uint32_t child;  // spawn: the child stepped; repeat forever: rounds this frame
    float dt;        // spawn: what each child is given
    float left;      // spawn: what the longest of those finishing leaves over
    bool all;        // spawn: every child is done
};

// Steps the tree by dt, leaf by leaf, with an explicit stack of the
// containers on the way down. Time left over by a step that finished goes on
// to what follows it. A callback that stops the tree ends the step: every
// container on the way up gives back no time.
float stepTree(const Run& run, float dt) {
    Action& action = run.action;
    Node* const target = action.target();
    SmallStack<Frame> stack;
    uint32_t w = 0;  // the record to step next, given `in`
    float in = dt;
    for (;;) {
        float out;  // what the record at w gave back
        RecordHead& h = run.at(w);
        switch (h.kind) {
            case Kind::Sequence: {
                auto& box = run.as<BoxRecord>(w);
                if (h.done()) {
                    out = in;
                    break;
                }
                if (box.current >= w + box.span) {
                    h.setDone(true);
                    out = in;
                    break;
                }
                stack.push({w, 0, 0, 0, false});
                w = box.current;
                continue;
            }
            case Kind::Spawn: {
                if (h.done()) {
                    out = in;
                    break;
                }
                const uint32_t end = w + run.as<BoxRecord>(w).span;
                uint32_t c = w + kWords[size_t(Kind::Spawn)];
                while (c < end && run.at(c).done()) c += run.span(c);
                if (c >= end) {
                    h.setDone(true);
                    out = in;
                    break;
                }
                stack.push({w, c, in, in, true});
                w = c;
                continue;
            }
            case Kind::Repeat:
                if (h.done()) {
                    out = in;
                    break;
                }
                stack.push({w, 0, 0, 0, false});
                w += kWords[size_t(Kind::Repeat)];
                continue;
            case Kind::RepeatForever:
                stack.push({w, 1, 0, 0, false});
                w += kWords[size_t(Kind::RepeatForever)];
                continue;
            case Kind::Ease:
                if (h.flags & kRecordInterval) {
                    out = stepClock(run, w, run.as<EaseRecord>(w).elapsed, target, in);
                    break;
                }
                // An ease of anything but a timed action passes its steps on.
                stack.push({w, 0, 0, 0, false});
                w += kWords[size_t(Kind::Ease)];
                continue;
            case Kind::Instant:
                if (!h.done()) {
                    h.setDone(true);  // first, so the callback may stop the tree or run it again
                    if (const auto& fn = run.extras[run.cold[w].extra].fn) fn(target);
                }
                out = in;
                break;
            default: out = stepClock(run, w, run.as<ClockRecord>(w).elapsed, target, in); break;
        }

        // Give `out` back up until a container steps another child.
        for (;;) {
            if (stack.empty()) return out;
            Frame& f = stack.top();
            RecordHead& p = run.at(f.at);
            const bool stopped = !action.isRunning();
            bool next = false;  // `w` and `in` say what to step now
            switch (p.kind) {
                case Kind::Sequence: {
                    auto& box = run.as<BoxRecord>(f.at);
                    if (stopped || !run.at(box.current).done()) {
                        out = 0;
                        break;
                    }
                    box.current += run.span(box.current);
                    if (box.current < f.at + box.span) {
                        // Start values of the next step are taken now, when the sequence reaches it.
                        startTree(run, box.current, target);
                        w = box.current;
                        in = out;
                        next = true;
                    } else {
                        p.setDone(true);
                    }
                    break;
                }
                case Kind::Spawn: {
                    if (stopped) {
                        out = 0;
                        break;
                    }
                    if (run.at(f.child).done())
                        f.left = std::min(f.left, out);
                    else
                        f.all = false;
                    const uint32_t end = f.at + run.as<BoxRecord>(f.at).span;
                    uint32_t c = f.child + run.span(f.child);
                    while (c < end && run.at(c).done()) c += run.span(c);
                    if (c < end) {
                        f.child = c;
                        w = c;
                        in = f.dt;
                        next = true;
                    } else if (!f.all) {
                        out = 0;
                    } else {
                        p.setDone(true);
                        out = f.left;
                    }
                    break;
                }
                case Kind::Repeat: {
                    auto& box = run.as<RepeatRecord>(f.at);
                    const uint32_t first = f.at + kWords[size_t(Kind::Repeat)];
                    if (stopped || !run.at(first).done()) {
                        out = 0;
                        break;
                    }
                    if (++box.current >= box.times) {
                        p.setDone(true);
                        break;
                    }
                    startTree(run, first, target);
                    if (run.at(first).duration > 0 && out <= 0) {
                        out = 0;
                        break;
                    }
                    w = first;
                    in = out;
                    next = true;
                    break;
                }
                case Kind::RepeatForever: {
                    const uint32_t first = f.at + kWords[size_t(Kind::RepeatForever)];
                    if (stopped || !run.at(first).done()) {
                        out = 0;
                        break;
                    }
                    startTree(run, first, target);
                    // A zero-duration child runs once a frame; a longer one carries its leftover.
                    if (run.at(first).duration <= 0 || out <= 0 || f.child >= kMostRoundsAFrame) {
                        out = 0;
                        break;
                    }
                    ++f.child;
                    w = first;
                    in = out;
                    next = true;
                    break;
                }
                case Kind::Ease: p.setDone(run.at(f.at + kWords[size_t(Kind::Ease)]).done()); break;
                default: break;
            }
            if (next) break;
            stack.pop();
        }
    }
}

// Moves (or copies) a tree's records, cold words and extras into `into` at
// word `at` and extra `extra`, renumbering its extras.
void copyTree(const Action& from, Action& into, uint32_t at, uint32_t extra, bool move) {
    std::memcpy(R::records(into) + size_t(at) * R::kWord, R::records(from), size_t(R::words(from)) * R::kWord);
    ColdWord* cold = R::cold(into) + at;
    std::memcpy(cold, R::cold(from), size_t(R::words(from)) * sizeof(ColdWord));
    ActionExtra* extras = R::extras(from);
    for (uint32_t i = 0; i < R::extraCount(from); ++i) {
        ActionExtra& to = R::extras(into)[extra + i];
        if (move) {
            to.fn = std::move(extras[i].fn);
            to.animation = std::move(extras[i].animation);
        } else {
            to.fn = extras[i].fn;
            to.animation = extras[i].animation;
        }
    }
    if (extra == 0) return;
    const Run run(into);
    for (uint32_t w = at, end = at + R::words(from); w < end; w += kWords[size_t(run.at(w).kind)])
        if (hasExtra(run.at(w).kind)) run.cold[w].extra += extra;
}

}  // namespace

uint32_t ActionRecords::wordsOf(RecordKind kind) { return kWords[size_t(kind)]; }

Action* ActionRecords::allocate(uint32_t words, uint32_t extras) {
    auto* memory = static_cast<std::byte*>(::operator new(blockSize(words, extras) + kLine - kMallocAlign));
    const size_t shift = (kLine - reinterpret_cast<uintptr_t>(memory) % kLine) % kLine;
    auto* a = new (memory + shift) Action(words, extras);
    a->shift_ = uint8_t(shift);
    static_assert(sizeof(Action) <= kHeader);
    std::memset(records(*a), 0, size_t(words) * 2 * kWord);
    for (uint32_t i = 0; i < extras; ++i) new (&ActionRecords::extras(*a)[i]) ActionExtra();
    return a;
}

void ActionRecords::free(Action* a) {
    ActionExtra* extras = ActionRecords::extras(*a);
    for (uint32_t i = 0; i < a->extras_; ++i) extras[i].~ActionExtra();
    std::byte* memory = reinterpret_cast<std::byte*>(a) - a->shift_;
    a->~Action();
    ::operator delete(static_cast<void*>(memory));
}

ActionPtr ActionRecords::leaf(RecordKind kind, float duration, uint8_t flags, uint32_t extras) {
    Action* a = allocate(kWords[size_t(kind)], extras);
    head(*a, 0) = {kind, flags, 0, duration};
    return ActionPtr(a);
}

ActionPtr ActionRecords::box(RecordKind kind, float duration, std::vector<ActionPtr> children, uint32_t times,
                             uint16_t curve, float param) {
    children.erase(std::remove(children.begin(), children.end(), nullptr), children.end());
    const uint32_t own = kWords[size_t(kind)];
    uint32_t words = own, extras = 0;
    for (const auto& c : children) {
        words += c->words_;
        extras += c->extras_;
    }
    Action* a = allocate(words, extras);
    ActionPtr made(a);
    auto& b = at<BoxRecord>(*a, 0);
    b.kind = kind;
    b.duration = duration;
    b.curve = curve;
    b.span = words;
    if (kind == RecordKind::Repeat) at<RepeatRecord>(*a, 0).times = times;
    if (kind == RecordKind::Ease) {
        cold(*a)[0].value = param;
        // Only a timed action has a time to bend: an ease of a sequence, a
        // spawn, a repeat or a callback (or of an ease of one) passes its
        // steps on unchanged.
        if (!children.empty() && children.front()->words_ > 0) {
            const RecordHead& child = head(*children.front(), 0);
            if (child.kind < RecordKind::Instant || (child.kind == RecordKind::Ease && (child.flags & kRecordInterval)))
                b.flags |= kRecordInterval;
        }
    }
    uint32_t w = own, e = 0;
    for (const auto& c : children) {
        copyTree(*c, *a, w, e, true);
        w += c->words_;
        e += c->extras_;
    }
    return made;
}

// --- Action ---------------------------------------------------------------------

Action::~Action() = default;

void Action::operator delete(Action* action, std::destroying_delete_t) { ActionRecords::free(action); }

ActionPtr Action::clone() const {
    Action* copy = ActionRecords::allocate(words_, extras_);
    copyTree(*this, *copy, 0, 0, false);
    copy->tag_ = tag_;
    return ActionPtr(copy);
}

float Action::duration() const { return ActionRecords::head(*this, 0).duration; }

void Action::start(Node* target) {
    target_ = target;
    const Run run(*this);
    startTree(run, 0, target);
    done_ = run.at(0).done();
    noteRunning(run);
}

float Action::step(float dt) {
    if (done_) return dt;
    if (!target_) return 0;
    const Run run(*this);
    if (runningCount_ && stepRunning(run, dt)) return 0;
    const float left = stepTree(run, dt);
    done_ = run.at(0).done();
    noteRunning(run);
    return left;
}

}  // namespace engine
