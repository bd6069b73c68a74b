/*
 * Turns a node tree into nested JSON and offers the same walk to other callers through a callback.
 * dumpNode writes one node's fields and then calls itself for the sorted children, so the text
 * nests as the tree does; forEachNode visits a parent before its children, in the order children()
 * gives them. Both go on to the two scenes of a transition after the ordinary children.
 */
#include "NodeDump.h"

#include "Json.h"
#include "host/Director.h"
#include "nodes/Layer.h"
#include "nodes/Menu.h"
#include "nodes/ParticleSystem.h"
#include "nodes/ProgressBar.h"
#include "nodes/Sprite.h"

namespace sim {
namespace {

// The picture the node shows, or "" when it shows none.
std::string pictureOf(const engine::Node& node) {
    // A menu item and a progress bar show their picture through an inner sprite that may be null.
    // The result is then empty, and dumpNode writes null for the picture.
    if (auto* item = dynamic_cast<const engine::MenuItemImage*>(&node))
        return item->normalImage() ? item->normalImage()->picture() : std::string();
    if (auto* bar = dynamic_cast<const engine::ProgressBar*>(&node))
        return bar->sprite() ? bar->sprite()->picture() : std::string();
    if (auto* sprite = dynamic_cast<const engine::Sprite*>(&node)) return sprite->picture();
    return {};
}

// The order is x, y, width, height: a box of 20 by 10 at (5, 7.5) gives [5,7.5,20,10].
std::string rectJson(const engine::Rect& r) {
    return "[" + formatNumber(r.origin.x) + "," + formatNumber(r.origin.y) + "," + formatNumber(r.size.width) + "," +
           formatNumber(r.size.height) + "]";
}

}  // namespace

std::string dumpNode(const engine::Node& node) {
    JsonObject json;
    json.string("class", node.className());
    const std::string picture = pictureOf(node);
    if (picture.empty())
        json.null("picture");
    else
        json.string("picture", picture);
    json.integer("tag", node.tag())
        .number("x", node.positionX())
        .number("y", node.positionY())
        .number("ax", node.anchorPoint().x)
        .number("ay", node.anchorPoint().y)
        .number("w", node.contentSize().width)
        .number("h", node.contentSize().height)
        .number("sx", node.scaleX())
        .number("sy", node.scaleY())
        .number("rot", node.rotation())
        .number("skx", node.skewX())
        .number("sky", node.skewY())
        .integer("opacity", node.opacity())
        .boolean("visible", node.isVisible())
        .integer("z", node.zOrder())
        .raw("box", rectJson(node.boundingBox()))
        .raw("world", rectJson(node.worldBoundingBox()));
    if (auto* bar = dynamic_cast<const engine::ProgressBar*>(&node)) json.number("percentage", bar->percentage());
    if (auto* particles = dynamic_cast<const engine::ParticleSystem*>(&node))
        json.string("particle", particles->file()).boolean("active", particles->isActive());

    std::string children = "[";
    // The text starts as "[", so a length above 1 means that a child is already in it and a comma
    // is due. The null check is for a transition that lacks one of its scenes.
    const auto addChild = [&](const engine::Node* child) {
        if (!child) return;
        if (children.size() > 1) children += ',';
        children += dumpNode(*child);
    };
    for (const engine::Node* child : node.sortedChildren()) addChild(child);
    // A transition draws the two scenes it holds; show them as its children.
    if (auto* transition = dynamic_cast<const engine::TransitionScene*>(&node)) {
        addChild(transition->outgoing());
        addChild(transition->incoming());
    }
    children += "]";
    // Added raw because the array is already finished JSON; string() would turn it into one quoted
    // text.
    json.raw("children", children);
    return json.str();
}

void forEachNode(const engine::Node& root, const std::function<void(const engine::Node&)>& fn) {
    fn(root);
    for (const engine::Node* child : root.children()) forEachNode(*child, fn);
    if (auto* transition = dynamic_cast<const engine::TransitionScene*>(&root)) {
        if (transition->outgoing()) forEachNode(*transition->outgoing(), fn);
        if (transition->incoming()) forEachNode(*transition->incoming(), fn);
    }
}

// Looks only at direct children, and the first Layer among them names a plain scene. A null scene
// and a scene without a layer both give "Scene".
std::string screenClassOf(const engine::Scene* scene) {
    if (!scene) return "Scene";
    std::string own = scene->className();
    if (own != "Scene") return own;
    for (const engine::Node* child : scene->children())
        if (dynamic_cast<const engine::Layer*>(child)) return child->className();
    return own;
}

}  // namespace sim
