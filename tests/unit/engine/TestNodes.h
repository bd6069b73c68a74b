#pragma once
// Small nodes for the engine tests: they write what happens to them into a journal.

#include <memory>
#include <string>
#include <vector>

#include "host/Engine.h"
#include "nodes/Layer.h"

using Journal = std::vector<std::string>;
// Shared, so a layer that outlives the test body (the engine ends after it) can still write.
using JournalPtr = std::shared_ptr<Journal>;
inline JournalPtr makeJournal() { return std::make_shared<Journal>(); }

// A layer that notes its lifecycle, touches, back key and timer calls.
class JournalLayer : public engine::Layer {
public:
    JournalLayer(JournalPtr journal, std::string name) : journal_(std::move(journal)), name_(std::move(name)) {}
    ~JournalLayer() override { note("destroyed"); }

    void onEnter() override {
        note("enter");
        Layer::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        note("entered");
        Layer::onEnterTransitionDidFinish();
    }
    void onExit() override {
        note("exit");
        Layer::onExit();
    }
    void touchesBegan(const engine::TouchSet& t) override { note("began " + std::to_string(t.size())); }
    void touchesMoved(const engine::TouchSet& t) override { note("moved " + std::to_string(t.size())); }
    void touchesEnded(const engine::TouchSet& t) override { note("ended " + std::to_string(t.size())); }
    void touchesCancelled(const engine::TouchSet& t) override { note("cancelled " + std::to_string(t.size())); }
    void keyBackClicked() override { note("back"); }

    void tick() { note("tick"); }
    void other() { note("other"); }

    void note(const std::string& what) {
        if (journal_) journal_->push_back(name_ + " " + what);
    }

private:
    JournalPtr journal_;
    std::string name_;
};

// A scene holding one journal layer.
inline std::unique_ptr<engine::Scene> journalScene(const JournalPtr& journal, const std::string& name,
                                                   JournalLayer** layerOut = nullptr) {
    auto scene = engine::Scene::create();
    JournalLayer* layer = scene->addChild(std::make_unique<JournalLayer>(journal, name));
    if (layerOut) *layerOut = layer;
    return scene;
}
