/*
 * Hands text to the host through the current engine and reports success by whether an answer came
 * back; a void call that worked answers with empty text, so only has_value counts.
 */
#include "platform/jni/HostLogSink.h"

#include "host/Engine.h"

namespace engine {

bool HostLogSink::line(const std::string& text) {
    if (!Engine::exists()) return false;
    return Engine::current().host().request({kRole, "log", "(Ljava/lang/String;)V", {text}, {}, {}}).has_value();
}

bool HostLogSink::messageBox(const std::string& title, const std::string& text) {
    if (!Engine::exists()) return false;
    return Engine::current()
        .host()
        .request({kRole, "messageBox", "(Ljava/lang/String;Ljava/lang/String;)V", {title, text}, {}, {}})
        .has_value();
}

}  // namespace engine
