#pragma once
// A node tree as the trace's NODE objects, and the screen class that names a scene.

#include <functional>
#include <string>

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace sim {

// One JSON object for the node and, nested, its children in drawing order.
std::string dumpNode(const engine::Node& node);

// The class of the scene's screen layer ("HomeScreen"): the scene's own class
// when the game derived one, else its first layer child's, else "Scene".
std::string screenClassOf(const engine::Scene* scene);

// Calls `fn` for the node and every node below it; a transition's two scenes
// count as its children.
void forEachNode(const engine::Node& root, const std::function<void(const engine::Node&)>& fn);

}  // namespace sim
