#pragma once
// One simulated run of the game: the engine, the host's path into it, the
// frame counter that stamps the trace, and the commands of a script.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AssetWatch.h"
#include "Script.h"
#include "TraceWriter.h"
#include "host/Engine.h"
#include "host/HostGlue.h"
#include "storage/ScratchDirectory.h"

namespace engine {
class HeadlessContext;
}

namespace sim {

struct SessionOptions {
    std::string assetsDir;
    float assetsScale = 0;    // pixels to a design point; 0: the art directory's scale file says
    std::string writableDir;  // empty: a fresh temporary directory, removed at the end
    bool watchAssets = false;
    // A share saves the picture the activity shows (headless GL starts for
    // it); off, it saves a blank one, for runs that never look at it.
    bool drawShares = true;
    // Called once the game has started and after every frame (tests look at each frame).
    std::function<void(engine::Engine&)> onFrame;
};

class Session {
public:
    Session(TraceWriter& trace, const SessionOptions& options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Why the command cannot run at this point of the script, or "".
    std::string refusal(const Command& command) const;
    void run(const Command& command);
    bool isStarted() const { return glue_.isStarted(); }

    // Asset names asked for that the asset directory lacks (with watchAssets).
    std::vector<std::string> missingAssets();
    const std::string& writableDir() const { return writableDir_; }

private:
    void start();
    void stepFrame();
    void touch(engine::TouchPhase phase, double x, double y, int finger = 0);
    void hostCallback(const std::string& name, const std::string& text);
    void shot(const std::string& file);
    // Starts headless GL and the GL renderer (once); false where there is none.
    bool startDrawing();
    // The GL renderer started meanwhile becomes the engine's.
    void adoptRenderer();
    class DrawWhenAsked;

    // A temporary writable directory, removed once the engine is gone.
    std::optional<engine::ScratchDirectory> scratch_;
    // Declared before the engine so it outlives the engine's GL renderer.
    std::unique_ptr<engine::HeadlessContext> gl_;
    std::unique_ptr<engine::Renderer> startedRenderer_;  // until adoptRenderer
    bool drawingTried_ = false;
    bool drawingAvailable_ = false;
    bool drawShares_ = true;

    engine::Engine engine_;
    TraceWriter& trace_;
    std::optional<AssetWatch> watch_;
    std::function<void(engine::Engine&)> onFrame_;
    std::string writableDir_;
    int frameWidth_ = 1024, frameHeight_ = 768;
    unsigned long long frames_ = 0;
    engine::HostGlue glue_;
};

}  // namespace sim
