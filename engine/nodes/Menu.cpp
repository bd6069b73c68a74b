/*
 * Turns one finger's touch into a press on a menu item. touchBegan() picks the item under the
 * finger and moves state_ from Waiting to Tracking, touchMoved() passes the selection on as the
 * finger slides, and touchEnded() activates the item still selected, while touchCancelled() only
 * unselects it. selectedItem_ is a plain pointer kept between these calls, so the later handlers
 * look it up among the children before using it.
 */
#include "nodes/Menu.h"

namespace engine {

// --- MenuItem ----------------------------------------------------------------------

void MenuItem::activate() {
    // Calling an empty std::function throws, so an item without a callback stops here, as does one
    // disabled during the press.
    if (!enabled_ || !callback_) return;
    const Callback callback = callback_;  // the callback may replace itself
    callback(this);
}

Rect MenuItem::rect() const { return worldBoundingBox(); }

// --- MenuItemImage -------------------------------------------------------------------

MenuItemImage::MenuItemImage(const std::string& normal, const std::string& selected, Callback cb)
    : MenuItem(std::move(cb)) {
    setAnchorPoint({0.5f, 0.5f});
    auto normalSprite = Sprite::create(normal);
    normalSprite->setAnchorPoint({0, 0});
    normal_ = addChild(std::move(normalSprite));
    setContentSize(normal_->contentSize());
    setSelectedPicture(selected);
}

std::unique_ptr<MenuItemImage> MenuItemImage::create(const std::string& normal, const std::string& selected,
                                                     Callback cb) {
    return std::make_unique<MenuItemImage>(normal, selected, std::move(cb));
}

void MenuItemImage::setNormalPicture(const std::string& picture) {
    normal_->setPicture(picture);
    setContentSize(normal_->contentSize());
}

void MenuItemImage::setSelectedPicture(const std::string& picture) {
    if (picture.empty()) {
        // No pressed picture: the normal one stays while pressed.
        if (selectedImage_) removeChild(selectedImage_);
        // selected() and unselected() go by this pointer: null tells them to leave the normal
        // picture alone. If the item is pressed right now, that picture is hidden and has to be
        // shown again.
        selectedImage_ = nullptr;
        normal_->setVisible(true);
        return;
    }
    if (!selectedImage_) {
        auto sprite = Sprite::create();
        sprite->setAnchorPoint({0, 0});
        selectedImage_ = addChild(std::move(sprite));
    }
    selectedImage_->setPicture(picture);
    selectedImage_->setVisible(isSelected());
    normal_->setVisible(!isSelected());
}

void MenuItemImage::selected() {
    MenuItem::selected();
    if (!selectedImage_) return;
    normal_->setVisible(false);
    selectedImage_->setVisible(true);
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    if (!selectedImage_) return;
    normal_->setVisible(true);
    selectedImage_->setVisible(false);
}

// --- Menu ------------------------------------------------------------------------------

Menu::Menu() {
    const Size win = contentSize();
    setPosition(win.width / 2, win.height / 2);
    setTouchEnabled(true);
}

std::unique_ptr<Menu> Menu::create(std::vector<std::unique_ptr<MenuItem>> items) {
    auto menu = std::make_unique<Menu>();
    for (auto& item : items) menu->addItem(std::move(item));
    return menu;
}

MenuItem* Menu::addItem(std::unique_ptr<MenuItem> item, int z, int tag) { return addChild(std::move(item), z, tag); }

void Menu::registerWithTouchDispatcher() {
    if (TouchDispatcher* touches = engineTouches())
        touches->addTargetedDelegate(this, TouchDispatcher::kMenuPriority, true);
}

MenuItem* Menu::itemForTouch(Touch* touch) const {
    const Vec2 p = touch->location();
    const std::vector<Node*> children = sortedChildren();
    // Topmost first: the item drawn over another one takes the touch.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        // A hidden or disabled item does not block: the search goes on to the items beneath it.
        if (item && item->isVisible() && item->isEnabled() && item->rect().containsPoint(p)) return item;
    }
    return nullptr;
}

bool Menu::touchBegan(Touch* touch) {
    // While one touch is tracked a second is refused, so selectedItem_ belongs to a single finger.
    if (state_ != State::Waiting || !isVisible() || !enabled_) return false;
    for (const Node* p = parent(); p; p = p->parent())
        if (!p->isVisible()) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    state_ = State::Tracking;
    selectedItem_ = item;
    item->selected();
    return true;
}

namespace {
// An item removed while the finger was on it is forgotten, never touched.
MenuItem* ownItem(const Menu& menu, MenuItem* item) {
    // Only addresses are compared, so the item itself is not dereferenced; null matches no child
    // and gives null.
    for (Node* child : menu.children())
        if (child == item) return item;
    return nullptr;
}
}  // namespace

void Menu::touchMoved(Touch* touch) {
    if (state_ != State::Tracking) return;
    // Done first, so that unselected() is not called on a removed item. Sliding off every item
    // leaves null but keeps Tracking, so sliding back selects again.
    selectedItem_ = ownItem(*this, selectedItem_);
    MenuItem* item = itemForTouch(touch);
    if (item == selectedItem_) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = item;
    if (selectedItem_) selectedItem_->selected();
}

void Menu::touchEnded(Touch*) {
    // The release point is not tested again: the last touchBegan() or touchMoved() has decided the
    // item.
    MenuItem* item = ownItem(*this, selectedItem_);
    // Back to waiting first: the item's callback may leave the screen.
    state_ = State::Waiting;
    selectedItem_ = nullptr;
    if (item) {
        item->unselected();
        // Comes last, because the callback may remove the item or the menu; nothing here uses
        // either afterwards.
        item->activate();
    }
}

void Menu::touchCancelled(Touch*) {
    if (MenuItem* item = ownItem(*this, selectedItem_)) item->unselected();
    selectedItem_ = nullptr;
    state_ = State::Waiting;
}

void Menu::touchesWereDropped() {
    if (state_ == State::Tracking) touchCancelled(nullptr);
}

}  // namespace engine
