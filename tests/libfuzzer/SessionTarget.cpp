// Whole sessions played on the game: the input's bytes are read as commands
// (ten fingers going down, moving, lifting and cancelled, waits,
// the back key, background and foreground, the host's callbacks with texts
// taken from the input) and played through the simulator's session from the
// launch on. The sanitizers and the engine's own checks are the oracle; the
// game must also never leave a finger known to the engine once all lifted.

#include <cstdint>
#include <cstdio>
#include <string>

#include "FuzzSupport.h"
#include "Session.h"
#include "SharedState.h"
#include "TraceWriter.h"
#include "input/Touch.h"

namespace {

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool done() const { return pos_ >= size_; }
    uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    double coordinate(double span) { return (byte() << 8 | byte()) * span / 65535.0; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// Places a child goes first, so short inputs reach the chooser and the activities.
const double kPlaces[][2] = {{335, 269}, {512, 384}, {975, 700}, {875, 700}, {675, 700}, {775, 700}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace fuzz_target;
    using Kind = sim::Command::Kind;
    if (size > 4096) return 0;  // long enough for any visit; longer only slows the search
    resetSharedState();
    static std::FILE* devNull = std::fopen("/dev/null", "w");
    sim::TraceWriter trace(devNull);
    sim::SessionOptions options;
    options.assetsDir = ASSET_PACK;
    options.writableDir = scratchDir() + "session";
    options.drawShares = false;  // as shots are left out: drawing would start GL for every input
    sim::Session session(trace, options);

    Reader in(data, size);
    int commands = 0;
    while (!in.done() && commands++ < 600) {
        sim::Command c;
        const uint8_t op = in.byte();
        switch (op % 16) {
            case 0:
            case 1:
            case 2:
            case 3: {  // a touch phase of one finger
                static const Kind phases[] = {Kind::Down, Kind::Move, Kind::Up, Kind::Cancel};
                c.kind = phases[op % 4];
                c.finger = in.byte() % 10;
                c.x1 = in.coordinate(1024);
                c.y1 = in.coordinate(768);
                break;
            }
            case 4:
            case 5: {  // a tap where a child goes
                const auto& place = kPlaces[in.byte() % std::size(kPlaces)];
                c.kind = Kind::Tap;
                c.x1 = place[0], c.y1 = place[1];
                break;
            }
            case 6:
            case 7:
                c.kind = Kind::Wait;
                c.seconds = in.byte() / 50.0;  // up to about 5 s
                break;
            case 8: c.kind = Kind::Back; break;
            case 9: c.kind = Kind::Pause; break;
            case 10: c.kind = Kind::Resume; break;
            case 11:
            case 12: {
                c.kind = Kind::Host;
                static const char* const names[] = {"isAdColonyAdAvailable", "AdColonyVideoShown", "saveShareCallback",
                                                    "ScaleMyView"};
                c.name = names[in.byte() % 4];
                for (int n = in.byte() % 24; n > 0 && !in.done(); --n) c.text.push_back(char(in.byte()));
                break;
            }
            case 13: {
                c.kind = Kind::Drag;
                c.x1 = in.coordinate(1024), c.y1 = in.coordinate(768);
                c.x2 = in.coordinate(1024), c.y2 = in.coordinate(768);
                c.seconds = in.byte() / 200.0;
                break;
            }
            default:
                c.kind = Kind::Wait;
                c.seconds = 1.0 / 60;
                break;
        }
        session.run(c);
    }
    // Every finger lifts and the app is in the foreground: nothing may stay down.
    session.run([] {
        sim::Command c;
        c.kind = Kind::Resume;
        return c;
    }());
    for (int f = 0; f < 10; ++f) {
        sim::Command up;
        up.kind = Kind::Up;
        up.finger = f;
        session.run(up);
    }
    FUZZ_CHECK(engine::Engine::current().touches().liveTouchCount() == 0);
    return 0;
}
