#pragma once
// Calls into the web page's host: a call's role and method name the page's
// own function (tiaraHost[role][method] in web/tiara-host.js), which gets the
// arguments as text and answers with text. A role or method the page lacks,
// or one that throws, is no answer: that call does nothing.

#include "host/HostChannel.h"

namespace web {

class WebHostChannel : public engine::HostChannel {
public:
    void call(const engine::HostCall& call) override { (void)request(call); }
    std::optional<std::string> request(const engine::HostCall& call) override;
};

}  // namespace web
