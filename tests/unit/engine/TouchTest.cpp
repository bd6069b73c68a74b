// Touch conversion and dispatch, menus and the back key.
#include "EngineTestFixture.h"
#include "TestNodes.h"
#include "nodes/Menu.h"

using namespace engine;

namespace {

// A targeted delegate that claims every touch.
class Claimer : public Layer {
public:
    // Touches are switched on in the body, after the member initialisers, so priority_ and
    // swallows_ hold their values before registerWithTouchDispatcher() can read them.
    Claimer(JournalPtr journal, std::string name, int priority, bool swallows)
        : journal_(std::move(journal)), name_(std::move(name)), priority_(priority), swallows_(swallows) {
        setTouchEnabled(true);
    }
    // Replaces the layer's own registration, so this node is asked touch by touch through
    // touchBegan() instead of getting touch sets as JournalLayer does. The priority and the
    // swallow flag from the constructor decide its place in the queue and what those behind it
    // still see.
    void registerWithTouchDispatcher() override {
        Engine::current().touches().addTargetedDelegate(this, priority_, swallows_);
    }
    // The order matters: the journal line comes first, then the callback, and claims is read last.
    // A callback may therefore change other nodes in the middle of a dispatch, or even flip claims
    // for the touch being handled.
    bool touchBegan(Touch* t) override {
        note("began", t);
        if (onBegan) onBegan();
        return claims;
    }
    void touchMoved(Touch* t) override { note("moved", t); }
    void touchEnded(Touch* t) override { note("ended", t); }
    void touchCancelled(Touch* t) override { note("cancelled", t); }
    // Runs inside touchBegan(), while the dispatcher is still delivering the touch. The tests'
    // lambdas capture locals by reference, so it must not run after the test body has ended.
    std::function<void()> onBegan;
    // The answer touchBegan() gives. With false the delegate is still asked about a touch, but
    // gets no moved or ended call for it.
    bool claims = true;

private:
    void note(const char* what, Touch* t) {
        (void)t;
        // The pointer is used without a null check, unlike in JournalLayer, so a Claimer has to be
        // given a real journal.
        journal_->push_back(name_ + " " + what);
    }
    JournalPtr journal_;
    std::string name_;
    int priority_;
    bool swallows_;
};

TEST_F(EngineTest, ExactFitMapsTheWholeFrameOntoTheDesignCanvas) {
    director().setFrameSize({1920, 1080});
    struct Case {
        Vec2 view, design;
    };
    // The axes scale separately, 1024/1920 across and 768/1080 down, and y is flipped because the
    // view counts from the top. For {480, 810}: x = 480 * 1024/1920 = 256 and y = 768 - 810 *
    // 768/1080 = 768 - 576 = 192.
    const Case cases[] = {
        {{960, 540}, {512, 384}}, {{0, 0}, {0, 768}}, {{1920, 1080}, {1024, 0}}, {{480, 810}, {256, 192}}};
    for (const Case& c : cases) {
        const Vec2 gl = director().convertToGL(c.view);
        EXPECT_NEAR(gl.x, c.design.x, 1e-3);
        EXPECT_NEAR(gl.y, c.design.y, 1e-3);
        // The way back starts from the table's design point and not from gl, so an error in one
        // direction cannot cancel an error in the other.
        const Vec2 back = director().convertToView(c.design);
        EXPECT_NEAR(back.x, c.view.x, 1e-3);
        EXPECT_NEAR(back.y, c.view.y, 1e-3);
    }
    // A Touch is built from a view point, and location() gives it on the design canvas, the same
    // conversion as the first table row.
    Touch t(0, {960, 540}, &director());
    EXPECT_NEAR(t.location().x, 512, 1e-3);
    EXPECT_NEAR(t.location().y, 384, 1e-3);
}

class TouchDispatchTest : public EngineTest {
protected:
    JournalPtr journal = makeJournal();
    JournalLayer* screen = nullptr;
    Scene* scene = nullptr;
    // journalScene() fills in screen before the scene runs. The journal is cleared last, so the
    // lines written on entering do not show up in the tests' expected journals.
    void SetUp() override {
        scene = runScene(journalScene(journal, "screen", &screen));
        screen->setTouchEnabled(true);
        writePicture("button.png", 100, 60);
        journal->clear();
    }
    // A menu at the window centre with one 100 x 60 item there.
    Menu* addMenu(MenuItemImage** itemOut = nullptr, Node* parent = nullptr) {
        auto item = MenuItemImage::create("button.png", "", [this](Node*) { journal->push_back("item activated"); });
        // Taken before the item is moved into the menu, since the unique_ptr is empty afterwards.
        // The pointer stays good for as long as the item lives in the tree.
        MenuItemImage* raw = item.get();
        auto menu = Menu::createWith(std::move(item));
        if (itemOut) *itemOut = raw;
        return (parent ? parent : screen)->addChild(std::move(menu));
    }
};

// The 100 x 60 item at (512, 384) covers x 462 to 562 and y 354 to 414. The first tap is inside
// and leaves no screen lines, the second is outside and reaches the layer behind the menu.
TEST_F(TouchDispatchTest, TheMenuSwallowsTouchesOnItsItemsAndLetsTheRestThrough) {
    addMenu();
    tap({512, 384});
    EXPECT_EQ(*journal, (Journal{"item activated"}));
    journal->clear();
    tap({100, 100});
    EXPECT_EQ(*journal, (Journal{"screen began 1", "screen ended 1"}));
}

// At -150 the pager is asked before the menu. The move to x 515 stays on the item, so the release
// activates it, and the missing screen lines show that the menu still swallowed the touch.
TEST_F(TouchDispatchTest, ANonSwallowingDelegateAheadOfTheMenuSeesTheTouchAndTheMenuStillGetsIt) {
    addMenu();
    screen->addChild(std::make_unique<Claimer>(journal, "pager", -150, false));
    touchDown({512, 384});
    touchMove({515, 384});
    touchUp({515, 384});
    EXPECT_EQ(*journal, (Journal{"pager began", "pager moved", "pager ended", "item activated"}));
}

// The delegates are added as 5, 5, -5, so the lowest number goes first and equal ones keep their
// order of adding. "second at 5" declines and has no ended line. The screen, which takes touches
// as a set, comes after the targeted delegates.
TEST_F(TouchDispatchTest, TargetedDelegatesGoByPriorityThenByOrderOfRegistration) {
    auto* late = screen->addChild(std::make_unique<Claimer>(journal, "second at 5", 5, false));
    screen->addChild(std::make_unique<Claimer>(journal, "third at 5", 5, false));
    screen->addChild(std::make_unique<Claimer>(journal, "first at -5", -5, false));
    late->claims = false;
    touchDown({1, 1});
    touchUp({1, 1});
    EXPECT_EQ(*journal, (Journal{"first at -5 began", "second at 5 began", "third at 5 began", "screen began 1",
                                 "first at -5 ended", "third at 5 ended", "screen ended 1"}));
}

TEST_F(TouchDispatchTest, ASwallowingClaimerKeepsItsTouchFromEveryoneAfterIt) {
    screen->addChild(std::make_unique<Claimer>(journal, "swallower", 1, true));
    screen->addChild(std::make_unique<Claimer>(journal, "later", 2, false));
    touchDown({1, 1});
    touchMove({2, 2});
    touchUp({2, 2});
    EXPECT_EQ(*journal, (Journal{"swallower began", "swallower moved", "swallower ended"}));
}

TEST_F(TouchDispatchTest, AllAtOnceDelegatesGetTheUnswallowedTouchesAsOneSet) {
    auto* claimer = screen->addChild(std::make_unique<Claimer>(journal, "claimer", 1, true));
    // Swallowing applies to claimed touches only. The claimer is asked once for each of the two
    // touches, declines both, and the screen then gets them together as one set of 2.
    claimer->claims = false;
    engine().touches().handleTouches(TouchPhase::Began, {{1, {10, 10}}, {2, {20, 20}}});
    engine().touches().handleTouches(TouchPhase::Ended, {{1, {10, 10}}, {2, {20, 20}}});
    EXPECT_EQ(*journal, (Journal{"claimer began", "claimer began", "screen began 2", "screen ended 2"}));
    EXPECT_EQ(engine().touches().liveTouchCount(), 0u);
}

TEST_F(TouchDispatchTest, ChangesDuringADispatchWaitUntilItEnds) {
    auto* first = screen->addChild(std::make_unique<Claimer>(journal, "first", -10, false));
    JournalLayer* other = scene->addChild(std::make_unique<JournalLayer>(journal, "other"));
    // Drops any lifecycle lines written when "other" joined the running scene.
    journal->clear();
    first->onBegan = [&] {
        other->setTouchEnabled(true);    // registered during the dispatch: not for this touch
        screen->setTouchEnabled(false);  // removed during it: not called again
    };
    touchDown({1, 1});
    EXPECT_EQ(*journal, (Journal{"first began"}));
    // Without this the second touchDown would run the switching lambda again.
    first->onBegan = nullptr;
    touchUp({1, 1});
    touchDown({5, 5});
    // "other" gets an ended call for a touch whose beginning it missed: set delegates are told of
    // a touch by being registered at that moment, not by having claimed it.
    EXPECT_EQ(*journal, (Journal{"first began", "first ended", "other ended 1", "first began", "other began 1"}));
}

TEST_F(TouchDispatchTest, ADelegateDestroyedDuringADispatchIsNeverCalled) {
    auto* first = screen->addChild(std::make_unique<Claimer>(journal, "first", -10, false));
    auto* victim = scene->addChild(std::make_unique<Claimer>(journal, "victim", 0, false));
    // detachFromParent() hands over ownership and reset() destroys the node at once, in the middle
    // of the dispatch. The victim, next in line at priority 0, must then be skipped without being
    // touched.
    first->onBegan = [&] { victim->detachFromParent().reset(); };
    touchDown({1, 1});
    touchUp({1, 1});
    EXPECT_EQ(*journal, (Journal{"first began", "screen began 1", "first ended", "screen ended 1"}));
}

TEST_F(TouchDispatchTest, AMenuTakesATouchOnlyWhenItAndAllItsAncestorsAreVisibleAndEnabled) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        // What they change is passed in as arguments.
        void (*change)(Menu*, MenuItem*, Node* holder);
    };
    const Case cases[] = {
        {"menu disabled", [](Menu* m, MenuItem*, Node*) { m->setEnabled(false); }},
        {"menu touches off", [](Menu* m, MenuItem*, Node*) { m->setTouchEnabled(false); }},
        {"menu hidden", [](Menu* m, MenuItem*, Node*) { m->setVisible(false); }},
        {"an ancestor hidden", [](Menu*, MenuItem*, Node* holder) { holder->setVisible(false); }},
        {"item disabled", [](Menu*, MenuItem* i, Node*) { i->setEnabled(false); }},
        {"item hidden", [](Menu*, MenuItem* i, Node*) { i->setVisible(false); }},
    };
    // Each row changes its nodes for good, so it gets a fresh holder, menu and item. The holder is
    // removed and a frame stepped before the next row, or an old menu could still be there to
    // answer the tap.
    for (const Case& c : cases) {
        Node* holder = screen->addChild(Node::create());
        MenuItemImage* item = nullptr;
        Menu* menu = addMenu(&item, holder);
        c.change(menu, item, holder);
        journal->clear();
        tap({512, 384});
        EXPECT_EQ(*journal, (Journal{"screen began 1", "screen ended 1"})) << c.what;
        holder->removeFromParent();
        step();
    }
}

TEST_F(TouchDispatchTest, MenuTouchesCanBeSwitchedBackOn) {
    // Switching off and on has to restore the old precedence too: a journal without screen lines
    // shows that the menu is again ahead of the screen and swallows the touch.
    Menu* menu = addMenu();
    menu->setTouchEnabled(false);
    menu->setTouchEnabled(true);
    tap({512, 384});
    EXPECT_EQ(*journal, (Journal{"item activated"}));
}

TEST_F(TouchDispatchTest, TheSelectionFollowsTheFingerAndOnlyTheItemUnderItOnReleaseIsActivated) {
    MenuItemImage* item = nullptr;
    Menu* menu = addMenu(&item);
    touchDown({512, 384});
    EXPECT_TRUE(item->isSelected());
    EXPECT_EQ(menu->state(), Menu::State::Tracking);
    touchMove({800, 384});  // off the item: nothing selected, the menu keeps the touch
    EXPECT_FALSE(item->isSelected());
    touchUp({800, 384});
    // The empty journal proves two things: a release off the item does not activate it, and the
    // screen did not receive the touch the menu had taken.
    EXPECT_TRUE(journal->empty());
    EXPECT_EQ(menu->state(), Menu::State::Waiting);
}

TEST_F(TouchDispatchTest, TheItemShowsItsSelectedPictureWhilePressed) {
    writePicture("button-down.png", 100, 60);
    auto itemPtr = MenuItemImage::create("button.png", "button-down.png");
    MenuItemImage* item = itemPtr.get();
    screen->addChild(Menu::createWith(std::move(itemPtr)));
    EXPECT_EQ(item->contentSize(), Size(100, 60));
    touchDown({512, 384});
    EXPECT_FALSE(item->normalImage()->isVisible());
    EXPECT_TRUE(item->selectedImage()->isVisible());
    touchUp({512, 384});
    EXPECT_TRUE(item->normalImage()->isVisible());
    EXPECT_FALSE(item->selectedImage()->isVisible());
}

TEST_F(TouchDispatchTest, AnItemWithoutASelectedPictureKeepsItsNormalOneAndCanSwapIt) {
    writePicture("wide.png", 200, 60);
    MenuItemImage* item = nullptr;
    addMenu(&item);
    // selectedImage() may be null, so code that switches pictures on a press has to allow for an
    // item with just the normal one.
    EXPECT_EQ(item->selectedImage(), nullptr);
    touchDown({512, 384});
    EXPECT_TRUE(item->normalImage()->isVisible());
    touchUp({512, 384});
    item->setNormalPicture("wide.png");
    EXPECT_EQ(item->normalImage()->picture(), "wide.png");
    EXPECT_EQ(item->contentSize(), Size(200, 60));
}

TEST_F(TouchDispatchTest, AMenuWhoseTouchesGoOffWhileTrackingIsReadyForTheNextTouch) {
    MenuItemImage* item = nullptr;
    Menu* menu = addMenu(&item);
    touchDown({512, 384});
    // Switching off in the middle of a touch has to drop the selection and return to Waiting at
    // once, since the menu would otherwise still be tracking when it is switched on again. The
    // release that follows neither activates the item nor reaches the screen.
    menu->setTouchEnabled(false);
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(menu->state(), Menu::State::Waiting);
    touchUp({512, 384});
    menu->setTouchEnabled(true);
    tap({512, 384});
    EXPECT_EQ(*journal, (Journal{"item activated"}));
}

TEST_F(TouchDispatchTest, AnItemRemovedWhilePressedIsNotActivated) {
    MenuItemImage* item = nullptr;
    addMenu(&item);
    touchDown({512, 384});
    // The menu is still tracking this item. After the step the item is gone, so the release must
    // not go through a pointer kept from the press.
    item->removeFromParent();
    step();  // destroyed
    touchUp({512, 384});
    EXPECT_TRUE(journal->empty());
}

// One handler serves several items and tells them apart by the sender's tag.
TEST_F(TouchDispatchTest, ASharedTargetCallbackIsToldWhichTaggedItemWasTapped) {
    struct Target {
        std::vector<int> tags;
        // Items hold a plain pointer to the target, which is a local here, so no tap may follow
        // once the test body has ended.
        void chosen(Node* sender) { tags.push_back(sender->tag()); }
    } target;
    auto menu = Menu::create();
    for (int i = 0; i < 3; ++i) {
        MenuItem* item = menu->addItem(MenuItemImage::create("button.png", "", &target, &Target::chosen), 0, 1000 + i);
        item->setPosition(float(i - 1) * 200, 0);  // at x 312, 512 and 712 on the window
    }
    screen->addChild(std::move(menu));
    // The taps go right, then left: x 712 is i = 2 with tag 1002, and x 312 is i = 0 with tag
    // 1000.
    tap({712, 384});
    tap({312, 384});
    EXPECT_EQ(target.tags, (std::vector<int>{1002, 1000}));
}

TEST_F(TouchDispatchTest, TheMenuSitsAtTheWindowCentreAndItemsAtTheirOwnPositions) {
    MenuItemImage* item = nullptr;
    Menu* menu = addMenu(&item);
    EXPECT_EQ(menu->position(), Vec2(512, 384));
    // Item positions count from the menu's own, so -300 lands at 512 - 300 = 212 on the window.
    item->setPosition(-300, 0);
    tap({212, 384});
    EXPECT_EQ(*journal, (Journal{"item activated"}));
}

// --- Back key ------------------------------------------------------------------------------

TEST_F(TouchDispatchTest, TheBackKeyReachesKeypadEnabledRunningLayersInOrder) {
    // Added to the scene after screen but switched on before it, and it gets the key first. "deaf"
    // runs without having asked for the key, so it stays out of the journal.
    auto* second = scene->addChild(std::make_unique<JournalLayer>(journal, "second"));
    scene->addChild(std::make_unique<JournalLayer>(journal, "deaf"));
    auto loose = std::make_unique<JournalLayer>(journal, "loose");
    loose->setKeypadEnabled(true);  // not in the running scene
    second->setKeypadEnabled(true);
    screen->setKeypadEnabled(true);
    journal->clear();
    backKey();
    EXPECT_EQ(*journal, (Journal{"second back", "screen back"}));
    journal->clear();
    second->setKeypadEnabled(false);
    backKey();
    EXPECT_EQ(*journal, (Journal{"screen back"}));
}

TEST_F(TouchDispatchTest, ALayerSwitchingTheKeyOnDuringDeliveryWaitsForTheNextPress) {
    struct Passer : JournalLayer {
        using JournalLayer::JournalLayer;
        // Must be set before the first key press, as keyBackClicked() uses it unchecked.
        JournalLayer* next = nullptr;
        void keyBackClicked() override {
            note("back");
            setKeypadEnabled(false);
            next->setKeypadEnabled(true);
        }
    };
    auto* passer = scene->addChild(std::make_unique<Passer>(journal, "passer"));
    passer->next = screen;
    passer->setKeypadEnabled(true);
    journal->clear();
    // The first press reaches passer, which switches itself off and screen on. Screen has to wait
    // although it is enabled before the delivery ends; the second press goes to screen alone.
    backKey();
    EXPECT_EQ(*journal, (Journal{"passer back"}));
    backKey();
    EXPECT_EQ(*journal, (Journal{"passer back", "screen back"}));
}

}  // namespace
