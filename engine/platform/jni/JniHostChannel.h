#pragma once
// Host calls as static Java methods: a call's role names a class, whose path
// this channel knows. Parameters may be Strings, booleans ("true"/"false"),
// ints and floats, each given as text. A call the host cannot answer (no VM, no such class or
// method, arguments that do not fit the signature, a Java exception) does
// nothing and leaves no exception pending; it is logged once per method.

#include <map>
#include <mutex>
#include <set>
#include <string>

#include "host/HostChannel.h"

namespace engine {

// A float argument or result as text: the shortest that reads back the same.
std::string hostFloatText(float v);
inline const char* hostBoolText(bool b) { return b ? "true" : "false"; }

class JniHostChannel : public HostChannel {
public:
    explicit JniHostChannel(std::map<std::string, std::string> classPathByRole) : paths_(std::move(classPathByRole)) {}

    // Points a role at another class ("" takes the role away).
    void setClassPath(const std::string& role, const std::string& javaPath);
    std::string classPath(const std::string& role) const;

    void call(const HostCall& call) override;
    std::optional<std::string> request(const HostCall& call) override;

private:
    void reportOnce(const HostCall& call, const char* problem);
    static bool hasClass(const std::string& path);
    std::optional<std::string> refuse(const HostCall& call, const char* problem);

    mutable std::mutex mutex_;  // the host may be called from a thread of its own
    std::map<std::string, std::string> paths_;
    std::set<std::string> reported_;
};

}  // namespace engine
