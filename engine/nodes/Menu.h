#pragma once
// Menus of image items. A menu claims a touch that starts on one of its
// enabled, visible items (priority -128, swallowing); the item shows its
// selected picture while the finger is on it and is activated on release.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "nodes/Layer.h"
#include "nodes/Sprite.h"

namespace engine {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Node* sender)>;
    explicit MenuItem(Callback cb = {}) : callback_(std::move(cb)) {}

    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    virtual void activate();
    bool isSelected() const { return selected_; }
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    void setCallback(Callback cb) { callback_ = std::move(cb); }
    // The item's box in world space, for hit tests.
    Rect rect() const;

private:
    Callback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

class MenuItemImage : public MenuItem {
public:
    MenuItemImage(const std::string& normal, const std::string& selected, Callback cb);
    // A missing selected picture keeps the normal one while pressed.
    static std::unique_ptr<MenuItemImage> create(const std::string& normal, const std::string& selected,
                                                 Callback cb = {});
    template <class T>
    static std::unique_ptr<MenuItemImage> create(const std::string& normal, const std::string& selected, T* target,
                                                 void (T::*fn)(Node*)) {
        return create(normal, selected, [target, fn](Node* sender) { (target->*fn)(sender); });
    }

    // Swaps the normal picture; the item's size follows it.
    void setNormalPicture(const std::string& picture);
    void setSelectedPicture(const std::string& picture);
    Sprite* normalImage() const { return normal_; }
    Sprite* selectedImage() const { return selectedImage_; }

    void selected() override;
    void unselected() override;

private:
    Sprite* normal_ = nullptr;
    Sprite* selectedImage_ = nullptr;
};

class Menu : public Layer {
public:
    enum class State { Waiting, Tracking };

    Menu();
    static std::unique_ptr<Menu> create(std::vector<std::unique_ptr<MenuItem>> items = {});
    template <class... I>
    static std::unique_ptr<Menu> createWith(std::unique_ptr<I>... items) {
        std::vector<std::unique_ptr<MenuItem>> v;
        (v.push_back(std::move(items)), ...);
        return create(std::move(v));
    }

    MenuItem* addItem(std::unique_ptr<MenuItem> item, int z = 0, int tag = kNoTag);
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    State state() const { return state_; }
    MenuItem* selectedItem() const { return selectedItem_; }

    void registerWithTouchDispatcher() override;
    bool touchBegan(Touch*) override;
    void touchMoved(Touch*) override;
    void touchEnded(Touch*) override;
    void touchCancelled(Touch*) override;

protected:
    // A touch being tracked is lost when touches go off: unselect, back to waiting.
    void touchesWereDropped() override;
    // The enabled, visible item under the touch, or null.
    MenuItem* itemForTouch(Touch* touch) const;
    void setState(State s) { state_ = s; }
    void setSelectedItem(MenuItem* item) { selectedItem_ = item; }

private:
    State state_ = State::Waiting;
    MenuItem* selectedItem_ = nullptr;
    bool enabled_ = true;
};

}  // namespace engine
