// The scene tree: placement, bounding boxes, drawing order, and ownership.
#include "EngineTestFixture.h"
#include "TestNodes.h"
#include "actions/Action.h"
#include "render/RenderQueue.h"
#include "nodes/Sprite.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>

using namespace engine;

namespace {

// Checks the scene tree from several sides: where nodes lie, in what order they draw, how they
// enter and leave a running scene, and how they are laid out in memory. Drawing tests walk a tree
// with visit() into a RenderQueue and read the quads back, using texture names to tell sprites
// apart. Lifetime tests put journal layers into the running scene and compare the recorded calls,
// with step() marking the end of a frame, when removed nodes are destroyed. Rectangles are
// compared with a small tolerance because rotation and skew leave rounding errors.
void expectRect(const Rect& r, float x, float y, float w, float h, const std::string& what) {
    EXPECT_NEAR(r.origin.x, x, 1e-3) << what;
    EXPECT_NEAR(r.origin.y, y, 1e-3) << what;
    EXPECT_NEAR(r.size.width, w, 1e-3) << what;
    EXPECT_NEAR(r.size.height, h, 1e-3) << what;
}

using NodeTest = EngineTest;

TEST_F(NodeTest, BoundingBoxFollowsAnchorScaleRotationAndSkew) {
    struct Case {
        const char* what;
        Vec2 anchor;
        float sx, sy, rotation, skewX, skewY;
        Rect expected;  // content 100 x 50 at position (200, 300)
    };
    // The anchor is the point that stays at (200, 300). Scaling by 2 and 0.5 about the centre
    // gives 200 x 25, starting at 200 - 100 and 300 - 12.5. A skew of 45 degrees shifts the far
    // edge by the other side's length, as tan 45 is 1: along x the width grows by the height, 100
    // + 50.
    const Case cases[] = {
        {"anchor at the centre", {0.5f, 0.5f}, 1, 1, 0, 0, 0, {150, 275, 100, 50}},
        {"anchor bottom-left", {0, 0}, 1, 1, 0, 0, 0, {200, 300, 100, 50}},
        {"anchor top-right", {1, 1}, 1, 1, 0, 0, 0, {100, 250, 100, 50}},
        {"scaled about the anchor", {0.5f, 0.5f}, 2, 0.5f, 0, 0, 0, {100, 287.5f, 200, 25}},
        {"mirrored by a negative scale", {0, 0}, -1, 1, 0, 0, 0, {100, 300, 100, 50}},
        {"rotated 90 clockwise about the anchor", {0.5f, 0.5f}, 1, 1, 90, 0, 0, {175, 250, 50, 100}},
        // Clockwise: the content's +x axis turns to -y, so a bottom-left anchor hangs below.
        {"rotated 90 about the bottom-left", {0, 0}, 1, 1, 90, 0, 0, {200, 200, 50, 100}},
        {"skewed 45 along x", {0, 0}, 1, 1, 0, 45, 0, {200, 300, 150, 50}},
        {"skewed 45 along y", {0, 0}, 1, 1, 0, 0, 45, {200, 300, 100, 150}},
    };
    for (const Case& c : cases) {
        auto n = Node::create();
        n->setContentSize({100, 50});
        n->setPosition(200, 300);
        n->setAnchorPoint(c.anchor);
        n->setScale(c.sx, c.sy);
        n->setRotation(c.rotation);
        n->setSkewX(c.skewX);
        n->setSkewY(c.skewY);
        expectRect(n->boundingBox(), c.expected.origin.x, c.expected.origin.y, c.expected.size.width,
                   c.expected.size.height, c.what);
    }
}

TEST_F(NodeTest, RotationIsClockwise) {
    auto n = Node::create();
    n->setRotation(90);
    const Vec2 p = n->convertToWorldSpace({10, 0});
    // With y pointing up, a clockwise quarter turn takes +x to -y.
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_NEAR(p.y, -10, 1e-4);
}

TEST_F(NodeTest, LayersArePlacedByTheirCornerAndScaleAboutTheirCentre) {
    auto layer = Layer::create();
    EXPECT_EQ(layer->contentSize(), Size(1024, 768));
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    layer->setPosition(10, 20);
    expectRect(layer->boundingBox(), 10, 20, 1024, 768, "unscaled layer");
    layer->setScale(0.5f);
    // Scaling keeps the centre in place although the position names the corner, so each edge moves
    // in by a quarter of the full size.
    expectRect(layer->boundingBox(), 10 + 256, 20 + 192, 512, 384, "half-size layer");
}

TEST_F(NodeTest, WorldBoundingBoxAndSpaceConversionsComposeTheParents) {
    auto parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2);
    Node* child = parent->addChild(Node::create());
    child->setContentSize({10, 10});
    child->setPosition(5, 5);
    expectRect(child->boundingBox(), 5, 5, 10, 10, "in the parent");
    // The parent doubles and then shifts: 100 + 2 * 5 = 110, and 10 becomes 20. The conversion
    // below undoes it: (120 - 110) / 2 = 5.
    expectRect(child->worldBoundingBox(), 110, 110, 20, 20, "in the world");
    const Vec2 local = child->convertToNodeSpace({120, 120});
    EXPECT_NEAR(local.x, 5, 1e-4);
    EXPECT_NEAR(local.y, 5, 1e-4);
}

TEST_F(NodeTest, ChildrenDrawByZThenByOrderOfAdding) {
    auto parent = Node::create();
    Node* a = parent->addChild(Node::create(), 1);
    Node* b = parent->addChild(Node::create(), -1);
    Node* c = parent->addChild(Node::create(), 1);
    Node* d = parent->addChild(Node::create(), 0);
    EXPECT_EQ(parent->sortedChildren(), (std::vector<Node*>{b, d, a, c}));
    // Sorting for drawing leaves the plain child list in order of adding.
    EXPECT_EQ(parent->children(), (std::vector<Node*>{a, b, c, d}));
    parent->reorderChild(a, 1);  // reordering counts as arriving now
    EXPECT_EQ(parent->sortedChildren(), (std::vector<Node*>{b, d, c, a}));
}

TEST_F(NodeTest, VisitQueuesNegativeZBelowTheParentAndSkipsHiddenSubtrees) {
    writePicture("p.png", 4, 4);
    writePicture("under.png", 4, 4);
    writePicture("over.png", 4, 4);
    auto parent = Sprite::create("p.png");
    Sprite* over = parent->addChild(Sprite::create("over.png"), 2);
    parent->addChild(Sprite::create("under.png"), -1);
    Sprite* hidden = parent->addChild(Sprite::create("over.png"), 3);
    // Its z would draw it last; hiding it must also drop the child added below, which is itself
    // visible.
    hidden->setVisible(false);
    hidden->addChild(Sprite::create("p.png"));
    RenderQueue queue;
    parent->visit(queue, Affine::identity(), 1);
    std::vector<std::string> order;
    for (const Quad& q : queue.quads()) order.push_back(q.texture->name);
    EXPECT_EQ(order, (std::vector<std::string>{"under.png", "p.png", "over.png"}));
    (void)over;
}

// The drawing order is kept between frames; every add, removal and reorder must show in the next walk.
TEST_F(NodeTest, TheDrawingOrderFollowsAddsRemovalsAndReordersBetweenWalks) {
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"}) writePicture(name, 4, 4);
    auto parent = Node::create();
    // Walks the same parent with a fresh queue and returns the first letter of each picture in
    // drawing order, so "ba" means b lies under a.
    auto drawn = [&parent] {
        RenderQueue queue;
        parent->visit(queue, Affine::identity(), 1);
        std::string order;
        for (const Quad& q : queue.quads()) order += q.texture->name.substr(0, 1);
        return order;
    };
    Sprite* a = parent->addChild(Sprite::create("a.png"), 1);
    parent->addChild(Sprite::create("b.png"), 0);
    EXPECT_EQ(drawn(), "ba");
    Sprite* c = parent->addChild(Sprite::create("c.png"), 0);
    EXPECT_EQ(drawn(), "bca");
    parent->reorderChild(a, -1);
    EXPECT_EQ(drawn(), "abc");
    parent->removeChild(c);
    EXPECT_EQ(drawn(), "ab");
    parent->reorderChild(a, 0);  // same z as b now, and arrived later
    EXPECT_EQ(drawn(), "ba");
    parent->addChild(Sprite::create("d.png"), -5);
    EXPECT_EQ(drawn(), "dba");
    // Ends the frame, so the removed c is destroyed within the test.
    step();
}

// What the walk without kept transforms drew: each level's transform after its parent's.
Affine placedFromTheTop(const Node* node, const Affine& top = Affine::identity()) {
    std::vector<const Node*> chain;
    // Inserting at the front turns the climb from the node into a list that starts at the root.
    for (const Node* n = node; n; n = n->parent()) chain.insert(chain.begin(), n);
    Affine world = top;
    // The order of multiplication matters to the last bit, since float products grouped
    // differently round differently. It must go from the root down, as the comparison below is
    // bitwise.
    for (const Node* n : chain) world = world.after(n->nodeToParentTransform());
    return world;
}

// Transforms are kept between walks; every change above a sprite must still
// move it, to the same bits as working them out afresh.
TEST_F(NodeTest, ADrawnSpriteFollowsEveryChangeAboveIt) {
    writePicture("p.png", 8, 4);
    struct Case {
        const char* what;
        std::function<void(Node& top, Node& middle, Sprite& leaf, Node& other)> change;
    };
    const Case cases[] = {
        {"the top moved", [](Node& top, Node&, Sprite&, Node&) { top.setPosition(31.3f, -7.1f); }},
        {"the middle scaled and rotated",
         [](Node&, Node& middle, Sprite&, Node&) {
             middle.setScale(1.7f, 0.3f);
             middle.setRotation(33);
         }},
        {"the leaf skewed", [](Node&, Node&, Sprite& leaf, Node&) { leaf.setSkewX(12); }},
        {"the top moved while the middle was hidden",
         [](Node& top, Node& middle, Sprite&, Node&) {
             // The walk passes over the hidden middle while the top has already turned, so
             // whatever is kept below the middle is out of date when it is shown again.
             middle.setVisible(false);
             top.setRotation(-21);
             RenderQueue whileHidden;
             top.visit(whileHidden, Affine::identity(), 1);
         }},
        {"the leaf moved to another parent",
         [](Node&, Node&, Sprite& leaf, Node& other) {
             // Detaching hands over the same object, so the test's leaf pointer stays good under
             // the new parent.
             std::unique_ptr<Node> owned = leaf.detachFromParent();
             other.addChild(std::move(owned));
         }},
        {"the middle drawn under another transform",
         [](Node&, Node& middle, Sprite&, Node&) {
             // This walk starts at the middle with a foreign transform. What it leaves behind must
             // not be used when the next walk comes from the top, although no node was changed.
             RenderQueue elsewhere;
             middle.visit(elsewhere, Affine{2, 0, 0, 2, 100, 50}, 1);
         }},
    };
    for (const Case& c : cases) {
        auto top = Node::create();
        top->setPosition(10, 20);
        Node* middle = top->addChild(Node::create());
        middle->setPosition(5, 5);
        middle->setRotation(10);
        Node* other = top->addChild(Node::create(), 1);
        other->setPosition(-40, 3);
        other->setScale(2);
        Sprite* leaf = middle->addChild(Sprite::create("p.png"));
        leaf->setPosition(3, 4);
        RenderQueue queue;
        // Fills the kept transforms first; without this walk there would be nothing stale to
        // catch.
        top->visit(queue, Affine::identity(), 1);
        c.change(*top, *middle, *leaf, *other);
        // Undoes the hiding case; in the other cases it is already visible.
        middle->setVisible(true);
        RenderQueue again;
        top->visit(again, Affine::identity(), 1);
        // Only the leaf has a picture, so one quad is expected wherever it hangs.
        ASSERT_EQ(again.quads().size(), 1u) << c.what;
        const Affine expected = placedFromTheTop(leaf);
        const Quad& q = again.quads()[0];
        EXPECT_EQ(q.corners[0], expected.apply({0, 0})) << c.what;
        // Corner 3 is the one opposite corner 0, at the picture's full 8 x 4 size.
        EXPECT_EQ(q.corners[3], expected.apply({8, 4})) << c.what;
        const Affine& kept = leaf->drawTransform();
        // Compares bits, not values: even 0 against -0 would fail here, which a float comparison
        // lets through.
        EXPECT_EQ(std::memcmp(&kept, &expected, sizeof kept), 0) << c.what;
    }
    step();
}

TEST_F(NodeTest, OpacityCascadesOnlyWhenAsked) {
    writePicture("p.png", 4, 4);
    auto parent = Sprite::create("p.png");
    parent->setOpacity(128);
    parent->addChild(Sprite::create("p.png"));
    RenderQueue plain;
    parent->visit(plain, Affine::identity(), 1);
    ASSERT_EQ(plain.quads().size(), 2u);
    // The parent's 128 must not dim the child until cascading is switched on.
    EXPECT_FLOAT_EQ(plain.quads()[1].color.a, 1);
    parent->setCascadeOpacityEnabled(true);
    RenderQueue cascaded;
    parent->visit(cascaded, Affine::identity(), 1);
    EXPECT_NEAR(cascaded.quads()[1].color.a, 128 / 255.0, 1e-6);
}

TEST_F(NodeTest, ClassNameIsTheMostDerivedClassWithoutTheEngineNamespace) {
    EXPECT_EQ(Node::create()->className(), "Node");
    EXPECT_EQ(Sprite::create()->className(), "Sprite");
    JournalLayer layer(nullptr, "x");
    EXPECT_EQ(layer.className(), "JournalLayer");
}

TEST_F(NodeTest, RemovedChildIsDetachedAtOnceAndDestroyedAtTheEndOfTheFrame) {
    JournalPtr journal = makeJournal();
    JournalLayer* layer = nullptr;
    runScene(journalScene(journal, "L", &layer));
    Scene* scene = director().runningScene();
    journal->clear();
    layer->removeFromParent();
    EXPECT_EQ(scene->childrenCount(), 0u);
    // The layer can still be read here because it is destroyed only at the end of the frame; after
    // step() the pointer is dead.
    EXPECT_EQ(layer->parent(), nullptr);
    EXPECT_EQ(*journal, (Journal{"L exit"}));
    step();
    EXPECT_EQ(*journal, (Journal{"L exit", "L destroyed"}));
}

TEST_F(NodeTest, AddingToARunningParentEntersTheWholeSubtree) {
    JournalPtr journal = makeJournal();
    runScene(Scene::create());
    auto outer = std::make_unique<JournalLayer>(journal, "outer");
    outer->addChild(std::make_unique<JournalLayer>(journal, "inner"));
    director().runningScene()->addChild(std::move(outer));
    // Two passes, both parent first: the whole subtree gets its enter before any node gets its
    // entered. No step is needed.
    EXPECT_EQ(*journal, (Journal{"outer enter", "inner enter", "outer entered", "inner entered"}));
}

// Entering walks a copy of the children: one that a sibling's entry took
// away (and destroyed) is not entered, one taken and put back enters once.
TEST_F(NodeTest, EnteringSkipsTheChildrenASiblingTookAway) {
    class Taker : public JournalLayer {
    public:
        using JournalLayer::JournalLayer;
        std::function<void()> onEnterDo;
        void onEnter() override {
            // The base call comes first, so the layer's own entry is in the journal before the
            // hook rearranges its siblings.
            JournalLayer::onEnter();
            if (onEnterDo) onEnterDo();
        }
    };
    JournalPtr journal = makeJournal();
    runScene(Scene::create());
    auto parent = Node::create();
    auto* taker = parent->addChild(std::make_unique<Taker>(journal, "taker"));
    Node* gone = parent->addChild(std::make_unique<JournalLayer>(journal, "gone"));
    Node* back = parent->addChild(std::make_unique<JournalLayer>(journal, "back"));
    // Set after all three exist, since the hook needs the siblings' addresses.
    taker->onEnterDo = [&] {
        // Destroys the node on the spot, unlike removeFromParent(), so a walk still holding its
        // address must not touch it. From here on gone dangles.
        gone->detachFromParent().reset();
        // Saved first, because a detached node has no parent to ask.
        Node* p = back->parent();
        p->addChild(back->detachFromParent());
    };
    director().runningScene()->addChild(std::move(parent));
    EXPECT_EQ(std::count(journal->begin(), journal->end(), "gone enter"), 0);
    EXPECT_EQ(std::count(journal->begin(), journal->end(), "gone destroyed"), 1);
    // It could be entered both by being added again and by the walk reaching it; just one of them
    // may count.
    EXPECT_EQ(std::count(journal->begin(), journal->end(), "back enter"), 1);
    EXPECT_TRUE(back->isRunning());
}

TEST_F(NodeTest, DetachHandsOwnershipBack) {
    JournalPtr journal = makeJournal();
    JournalLayer* layer = nullptr;
    runScene(journalScene(journal, "L", &layer));
    std::unique_ptr<Node> owned = layer->detachFromParent();
    ASSERT_EQ(owned.get(), layer);
    EXPECT_FALSE(layer->isRunning());
    step(2);
    // Two frame ends have passed without a destruction, as the unique_ptr now decides the
    // lifetime.
    EXPECT_EQ(journal->back(), "L exit");  // still alive: the caller owns it
    owned.reset();
    EXPECT_EQ(journal->back(), "L destroyed");
}

TEST_F(NodeTest, ChildrenByTagAndRemoveAll) {
    auto parent = Node::create();
    Node* tagged = parent->addChild(Node::create(), 0, 42);
    parent->addChild(Node::create());
    EXPECT_EQ(parent->getChildByTag(42), tagged);
    // An unknown tag gives null rather than an error.
    EXPECT_EQ(parent->getChildByTag(7), nullptr);
    parent->removeChildByTag(42);
    EXPECT_EQ(parent->childrenCount(), 1u);
    parent->removeAllChildren();
    EXPECT_EQ(parent->childrenCount(), 0u);
    step();
}

}  // namespace

// Nodes of many sizes, made and destroyed in a mixed order (each destroyed
// cell is made again at once): every live node starts on a line, keeps its
// own bytes, and none overlaps another, whatever size it was made as.
template <size_t kBytes>
struct Padded : Node {
    // Sets the size of the class, so each kBytes asks for memory of a different size. The fill
    // byte marks the owner: a neighbour writing into this block would show up in intact().
    unsigned char pad[kBytes];
    explicit Padded(unsigned char fill) { std::memset(pad, fill, sizeof pad); }
    bool intact(unsigned char fill) const {
        return std::all_of(std::begin(pad), std::end(pad), [fill](unsigned char b) { return b == fill; });
    }
};

TEST_F(NodeTest, NodesOfEverySizeStartOnALineAndNeverShareBytes) {
    struct Live {
        std::unique_ptr<Node> node;
        size_t size;
        unsigned char fill;
        // Keeps the check for the concrete Padded type, which the Node pointer no longer knows.
        std::function<bool()> intact;
    };
    std::vector<Live> live;
    auto make = [&live](int kind, unsigned char fill) {
        // Size and check are taken while the real type is known. The check holds the raw address,
        // which stays right when the vector shifts its entries, as only the unique_ptr moves and
        // not the node.
        auto add = [&](auto node) {
            auto* raw = node.get();
            const size_t size = sizeof(*raw);
            live.push_back({std::move(node), size, fill, [raw, fill] { return raw->intact(fill); }});
        };
        switch (kind % 5) {
            case 0: add(std::make_unique<Padded<1>>(fill)); break;
            case 1: add(std::make_unique<Padded<100>>(fill)); break;
            case 2: add(std::make_unique<Padded<700>>(fill)); break;
            case 3: add(std::make_unique<Padded<1000>>(fill)); break;  // past the largest cells
            default: add(std::make_unique<Padded<3000>>(fill)); break;
        }
    };
    for (int i = 0; i < 600; ++i) {
        // i * 7 % 11 runs through 0 to 10 in mixed order, and make() reduces that to its five
        // kinds, so sizes alternate irregularly.
        make(i * 7 % 11, static_cast<unsigned char>(i));
        // Each third pass destroys one node at a shifting position, leaving holes for later nodes
        // to fill; 400 of the 600 remain.
        if (i % 3 == 2) live.erase(live.begin() + (i * 13) % long(live.size()));
    }
    std::vector<const Live*> byAddress;
    for (const Live& l : live) {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(l.node.get()) % 64, 0u);
        EXPECT_TRUE(l.intact()) << "a node of " << l.size << " bytes lost its own";
        // These point into live, which must not grow or shrink from here on.
        byAddress.push_back(&l);
    }
    // Once sorted by address, comparing each node's end with the next one's start is enough to
    // find an overlap.
    std::sort(byAddress.begin(), byAddress.end(), [](auto* a, auto* b) { return a->node.get() < b->node.get(); });
    for (size_t i = 1; i < byAddress.size(); ++i) {
        const auto* end = reinterpret_cast<const char*>(byAddress[i - 1]->node.get()) + byAddress[i - 1]->size;
        EXPECT_LE(end, reinterpret_cast<const char*>(byAddress[i]->node.get()));
    }
}

#if !defined(__SANITIZE_ADDRESS__)
TEST_F(NodeTest, NodesMadeOneAfterTheOtherLieSideBySide) {
    // Whatever is made between them (here each one's action) goes elsewhere.
    // Cells of their size that earlier tests freed are taken first.
    struct Prop : Sprite {
        // All props share one type and size, so they compete for the same kind of cell.
        Prop() : Sprite("prop.png") {}
        char more[456];
    };
    std::vector<std::unique_ptr<Prop>> props;
    for (int i = 0; i < 64; ++i) {
        props.push_back(std::make_unique<Prop>());
        // Allocates an action between two nodes, which would push them apart if both drew on the
        // same memory.
        props.back()->runAction(repeatForever(rotateBy(1, 90)));
    }
    // Rounds the size up to whole lines of 64 bytes: 1000 would give 1063 / 64 = 16 lines, or
    // 1024.
    const auto cell = std::ptrdiff_t((sizeof(Prop) + 63) / 64 * 64);
    size_t adjacent = 0;
    for (size_t i = 1; i < props.size(); ++i)
        adjacent += reinterpret_cast<char*>(props[i].get()) - reinterpret_cast<char*>(props[i - 1].get()) == cell;
    // 64 props have 63 gaps, and 48 of them must be exactly one cell forward. The slack allows for
    // props placed in cells freed earlier.
    EXPECT_GE(adjacent, 48u);
}
#endif
