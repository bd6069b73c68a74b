#include "WebHostChannel.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <vector>

#include "storage/FloatChars.h"
#include "platform/jni/JniHostChannel.h"

// The page answers with a string allocated on the wasm heap (freed here), or
// null when it could not answer. The body is JavaScript: the formatter keeps
// out of it.
// clang-format off
EM_JS(char*, tiara_host_request,
      (const char* role, const char* method, const char* instanceMethod, const char* const* args, int count), {
          const text = [];
          for (let i = 0; i < count; ++i) text.push(UTF8ToString(HEAPU32[(args >> 2) + i]));
          const answer = Module.tiaraHostRequest(UTF8ToString(role), UTF8ToString(method),
                                                 UTF8ToString(instanceMethod), text);
          if (answer === null || answer === undefined) return 0;
          const size = lengthBytesUTF8(answer) + 1;
          const out = _malloc(size);
          stringToUTF8(answer, out, size);
          return out;
      });
// clang-format on

namespace engine {

// The JNI channel's float text, which the host roles share (the shortest
// text that reads back the same).
std::string hostFloatText(float v) { return shortestFloatText(v); }

}  // namespace engine

namespace web {

std::optional<std::string> WebHostChannel::request(const engine::HostCall& call) {
    std::vector<const char*> args;
    for (const std::string& a : call.args) args.push_back(a.c_str());
    char* answer = tiara_host_request(call.role.c_str(), call.method.c_str(), call.instanceMethod.c_str(), args.data(),
                                      int(args.size()));
    if (!answer) return std::nullopt;
    std::string text(answer);
    std::free(answer);
    return text;
}

}  // namespace web
