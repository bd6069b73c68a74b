#pragma once
// Calls into the host (on Android: static Java methods found through JNI).
// The engine knows nothing of the host's classes: a call names a role, and
// the channel maps roles to classes.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct HostCall {
    std::string role;               // which host class, e.g. "activity", "bridge"
    std::string method;             // static method name
    std::string signature;          // JNI signature, e.g. "(Ljava/lang/String;)V"
    std::vector<std::string> args;  // string arguments, in order
    // When set: the static method returns an object on which this instance
    // method (no arguments) is then called.
    std::string instanceMethod;
    std::string instanceSignature;
};

class HostChannel {
public:
    virtual ~HostChannel() = default;
    // Results are ignored; a call the host cannot answer does nothing.
    virtual void call(const HostCall& call) = 0;
    // The same call, telling what came back: the result as text ("true" or
    // "false", a number, a string; "" for a method returning nothing), or
    // nothing when the host could not answer (no such class or method, or it
    // threw). A channel that only makes calls answers "" to every one.
    virtual std::optional<std::string> request(const HostCall& c) {
        call(c);
        return std::string();
    }
};

class NullHostChannel : public HostChannel {
public:
    void call(const HostCall&) override {}
};

// Remembers every call, for tests and the simulator.
class RecordingHostChannel : public HostChannel {
public:
    std::vector<HostCall> calls;
    void call(const HostCall& c) override { calls.push_back(c); }
};

}  // namespace engine
