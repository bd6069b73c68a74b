/*
 * Loads pictures by name and packs them onto shared atlas pages, so that pictures drawn together
 * can come from one texture. A request reads only the PNG header; the pixels are decoded later, by
 * decode or decodeAll, and can be released and decoded again. Requests and expectations pile up
 * until the take functions hand them out, and placeTogether turns such lists into pages, while
 * placeLate finds room for a single latecomer. User counts and pins decide what may be evicted or
 * dropped. The cache owns textures and pages; everything else holds plain pointers, which die with
 * removal.
 */
#include "engine/TextureCache.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <numeric>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

namespace {
// True when the name is new to the list.
bool remember(std::vector<std::string>& names, const std::string& name) {
    if (std::find(names.begin(), names.end(), name) != names.end()) return false;
    names.push_back(name);
    return true;
}

// --- Page layout -----------------------------------------------------------------

struct Footprint {
    int width, height;
};

// A picture with its frame of edge pixels.
Footprint footprintOf(const Texture* t) { return {t->width + 2 * kAtlasBorder, t->height + 2 * kAtlasBorder}; }

constexpr int kWhiteFootprint = kAtlasWhiteSide + 2 * kAtlasBorder;

// On a shared page: within its side, and beside or under the white square
// that opens the first row. A picture of nearly a page's side both ways
// (2041 to 2046 pixels) fits neither way and gets a page of its own.
bool fitsAPage(const Texture* t) {
    const Footprint f = footprintOf(t);
    return f.width <= kAtlasPageSide && f.height <= kAtlasPageSide &&
           (f.width + kWhiteFootprint <= kAtlasPageSide || f.height + kWhiteFootprint <= kAtlasPageSide);
}

struct Corner {
    int x, y;
};

// The corners go to the pictures; the row values are the cursor where the layout stopped, kept on
// the page so that placeOnLastRow can go on from there.
struct Layout {
    std::vector<Corner> corners;  // top-left of each picture's footprint, in the items' order
    int rowX = 0, rowY = 0, rowHeight = 0;
};

// Rows left to right, top to bottom, tallest pictures first; the white square
// opens the first row. False when the pictures do not fit width x height.
bool layOut(const std::vector<Texture*>& items, int width, int height, Layout* out) {
    // Indices are sorted instead of the pictures, so each corner can be stored under its picture's
    // place in items whatever the packing order was.
    std::vector<size_t> order(items.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (items[a]->height != items[b]->height) return items[a]->height > items[b]->height;
        return items[a]->width > items[b]->width;
    });
    if (kWhiteFootprint > width || kWhiteFootprint > height) return false;
    std::vector<Corner> corners(items.size());
    // Packing starts to the right of the white square, and the first row is at least as high as
    // that square even if its pictures are lower.
    int x = kWhiteFootprint, y = 0, rowHeight = kWhiteFootprint;
    for (size_t i : order) {
        const Footprint f = footprintOf(items[i]);
        // A row that is full is closed for good: at width 64 with x at 50, a footprint 20 wide
        // starts the next row at x 0.
        if (x + f.width > width) {
            y += rowHeight;
            x = 0;
            rowHeight = 0;
        }
        // The width is tested again because a new row does not help a footprint wider than the
        // page. On failure out is left untouched.
        if (f.width > width || y + f.height > height) return false;
        corners[i] = {x, y};
        x += f.width;
        rowHeight = std::max(rowHeight, f.height);
    }
    if (out) *out = {std::move(corners), x, y, rowHeight};
    return true;
}

// Power-of-two sides up to a page's, smallest area first (squarer first).
const std::vector<Footprint>& pageSizes() {
    static const std::vector<Footprint> sizes = [] {
        std::vector<Footprint> all;
        for (int w = 16; w <= kAtlasPageSide; w *= 2)
            for (int h = 16; h <= kAtlasPageSide; h *= 2) all.push_back({w, h});
        // Equal areas are ordered by their longer side: 64 x 64 comes before 32 x 128, though both
        // cover 4096. The first size in which a layout succeeds is therefore the smallest that
        // will do.
        std::stable_sort(all.begin(), all.end(), [](Footprint a, Footprint b) {
            const long areaA = long(a.width) * a.height, areaB = long(b.width) * b.height;
            if (areaA != areaB) return areaA < areaB;
            return std::max(a.width, a.height) < std::max(b.width, b.height);
        });
        return all;
    }();
    return sizes;
}

// Onto the page's last row, or a new row under it; false when there is no room.
bool placeOnLastRow(AtlasPage* page, Texture* t) {
    // A single page is exactly as large as its one picture and has no row to continue. The picture
    // passed in must not be on a page already, since nothing here takes it off the old one.
    if (page->single) return false;
    const Footprint f = footprintOf(t);
    int x = page->rowX, y = page->rowY;
    // On a page 512 wide with rowX at 500, a footprint 20 wide moves to x 0 under the current row.
    // The page's row values change only once the new row is known to fit, so a refusal leaves the
    // page as it was.
    if (x + f.width > page->width || y + f.height > page->height) {
        x = 0;
        y = page->rowY + page->rowHeight;
        if (f.width > page->width || y + f.height > page->height) return false;
        page->rowY = y;
        page->rowHeight = 0;
    }
    page->rowX = x + f.width;
    page->rowHeight = std::max(page->rowHeight, f.height);
    t->page = page;
    // The position is that of the picture itself, inside its border, while the room counts the
    // border too. Mixing the two up would shift the picture or let neighbours overlap.
    t->x = x + kAtlasBorder;
    t->y = y + kAtlasBorder;
    t->roomWidth = f.width;
    t->roomHeight = f.height;
    t->uploaded = false;
    page->members.push_back(t);
    return true;
}

// Into the place of a picture nobody shows, the smallest that is large enough.
template <class Pinned>
bool takeUnusedPlace(AtlasPage* page, Texture* t, Pinned isPinned) {
    // Only pictures without users and without a pin can be evicted, and the room must be large
    // enough both ways; among those the smallest area wins, which saves the larger places for
    // larger pictures.
    if (page->single) return false;
    const Footprint f = footprintOf(t);
    Texture* best = nullptr;
    for (Texture* other : page->members)
        if (other->users == 0 && !isPinned(other) && other != t && other->roomWidth >= f.width && other->roomHeight >= f.height &&
            (!best || long(other->roomWidth) * other->roomHeight < long(best->roomWidth) * best->roomHeight))
            best = other;
    if (!best) return false;
    t->page = page;
    t->x = best->x;
    t->y = best->y;
    // The whole room is taken over, not just the part needed: a 30 x 30 footprint put into a 64 x
    // 64 room keeps 64 x 64, so a larger picture can use the place again later.
    t->roomWidth = best->roomWidth;
    t->roomHeight = best->roomHeight;
    t->uploaded = false;
    // The newcomer takes the old picture's entry among the members. The evicted one stays in the
    // cache without a page and has to be placed again before it can be drawn from an atlas.
    std::replace(page->members.begin(), page->members.end(), best, t);
    best->page = nullptr;
    best->uploaded = false;
    return true;
}
}  // namespace

TextureCache::TextureCache() = default;

TextureCache::~TextureCache() {
    // The renderer frees its own GL names; nothing is told here.
    releaseHook_ = nullptr;
}

// Keeps the order of first request and lists each picture once, however often it is asked for
// between two takes.
void TextureCache::remember(Texture* t) {
    if (std::find(requestedSinceMark_.begin(), requestedSinceMark_.end(), t) == requestedSinceMark_.end())
        requestedSinceMark_.push_back(t);
}

Texture* TextureCache::get(const std::string& picture) {
    Texture* t = load(picture);
    remember(t);
    return t;
}

// Finds or creates the entry without counting it as requested for the screen; get adds that,
// expect deliberately does not. The result is never null: a missing or unreadable picture gets an
// entry too, just without a source to decode.
Texture* TextureCache::load(const std::string& picture) {
    // Noted before the lookup, so names that are already cached are recorded as well.
    engine::remember(requested_, picture);
    auto it = textures_.find(picture);
    if (it != textures_.end()) return it->second.get();

    auto texture = std::make_unique<Texture>();
    texture->name = picture;
    const std::string path = Engine::exists() ? Engine::current().files().fullPathFor(picture) : picture;
    int w = 0, h = 0;
    const bool readable = !path.empty() && readPngSize(path, w, h);
    if (readable && !pictureSizeAllowed(uint64_t(w), uint64_t(h))) {
        // Found, but its pixels would not fit a texture (or a damaged header
        // says so): shown as nothing, and never decoded.
        log("picture %s is %d x %d pixels, too large to show", picture.c_str(), w, h);
    } else if (readable) {
        // The path is set only for a picture that can be shown. Without a path or embedded data
        // decodePixels refuses, which is what keeps oversized pictures from being decoded.
        texture->path = path;
        texture->width = w;
        texture->height = h;
    } else if (engine::remember(missing_, picture)) {
        // Logged once per name, however often it is asked for again; a file
        // that is there but is no picture is still one to supply anew.
        if (path.empty()) log("missing picture: %s", picture.c_str());
        else log("unreadable picture: %s", picture.c_str());
    }
    Texture* raw = texture.get();
    // Failures are cached like successes: until removeAll drops the entry, later requests get the
    // same object and do not look at the disk again.
    textures_[picture] = std::move(texture);
    return raw;
}

void TextureCache::expect(const std::vector<std::string>& pictures, Texture* shownBy) {
    for (const std::string& picture : pictures) {
        if (picture.empty()) continue;
        // Not among what the build shows, so the shown pictures keep their places.
        Texture* t = load(picture);
        // Each expected picture is listed once, and the first picture named as showing it stays.
        // An entry made with a null shownBy takes the first real one given later; a further call
        // with another changes nothing.
        auto known = std::find_if(expectedSinceMark_.begin(), expectedSinceMark_.end(),
                                  [&](const Expected& e) { return e.picture == t; });
        if (known == expectedSinceMark_.end()) expectedSinceMark_.push_back({t, shownBy});
        else if (!known->shownBy) known->shownBy = shownBy;
    }
}

// File names and memory keys share one map, so a key already in use returns its entry and the data
// passed in is not looked at.
Texture* TextureCache::getFromMemory(const std::string& key, const unsigned char* png, size_t size) {
    auto it = textures_.find(key);
    if (it != textures_.end()) {
        remember(it->second.get());
        return it->second.get();
    }
    auto texture = std::make_unique<Texture>();
    texture->name = key;
    int w = 0, h = 0;
    if (readPngSizeMemory(png, size, w, h) && pictureSizeAllowed(uint64_t(w), uint64_t(h))) {
        texture->width = w;
        texture->height = h;
        // The compressed bytes are copied, so the caller's buffer may go after the call and the
        // picture can still be decoded, again and again if its pixels are released.
        texture->embedded.assign(png, png + size);
    } else {
        log("unreadable picture data: %s", key.c_str());
        texture->width = texture->height = 0;
    }
    Texture* raw = texture.get();
    textures_[key] = std::move(texture);
    remember(raw);
    return raw;
}

// Reads only the texture it is given and writes only to the outputs, which lets decodeAll run it
// on several threads at once. Embedded data goes before a path.
bool TextureCache::decodePixels(const Texture& t, int& width, int& height, std::vector<uint8_t>& rgba) {
    if (!t.embedded.empty()) return decodePngMemory(t.embedded.data(), t.embedded.size(), width, height, rgba);
    if (t.path.empty()) return false;
    return decodePng(t.path, width, height, rgba);
}

// Counts attempts, not successes: a picture that turns out to be damaged has been counted and
// reported to the watch as well.
void TextureCache::noteDecoded(const Texture& t) {
    ++picturesDecoded_;
    if (decodeWatch_) decodeWatch_(t, isPreparing());
}

bool TextureCache::decode(Texture* t) {
    if (!t) return false;
    if (t->decoded) return true;
    if (!t->hasPixels()) return false;
    noteDecoded(*t);
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    // The size must match what the header said at loading, because the place on the page was
    // measured from it. A file replaced by one of another size in the meantime counts as
    // unreadable.
    if (!decodePixels(*t, w, h, rgba) || w != t->width || h != t->height) {
        log("unreadable picture: %s", t->name.c_str());
        t->path.clear();  // not tried again
        t->embedded.clear();
        return false;
    }
    t->rgba = std::move(rgba);
    t->decoded = true;
    return true;
}

void TextureCache::decodeAll(const std::vector<Texture*>& pictures) {
    std::vector<Texture*> work;
    // Pictures already decoded or without a source are left out, and one listed twice is decoded
    // once.
    for (Texture* t : pictures)
        if (t && !t->decoded && t->hasPixels() && std::find(work.begin(), work.end(), t) == work.end())
            work.push_back(t);
    struct Result {
        bool ok = false;
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
    };
    std::vector<Result> results(work.size());
    // Workers draw the next index from this counter and write only to the result with that index.
    // The results are allocated beforehand and never resized meanwhile, so no lock is needed.
    std::atomic<size_t> next{0};
    auto decodeSome = [&] {
        for (size_t i = next++; i < work.size(); i = next++) {
            Result& r = results[i];
            r.ok = decodePixels(*work[i], r.width, r.height, r.rgba);
        }
    };
    // The calling thread decodes too, so one core is left for it and the helpers are limited to
    // half the pictures, and to three below. Five pictures on eight cores get two helpers, twenty
    // get three, and a single one gets none. An unknown core count is reported as 0 and also means
    // no helpers.
    const size_t helpers = std::min<size_t>(work.size() / 2, std::max(1u, std::thread::hardware_concurrency()) - 1);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < std::min<size_t>(helpers, 3); ++i) threads.emplace_back(decodeSome);
    decodeSome();
    // The threads use this function's local variables, so all must have ended before the results
    // are read or the function returns.
    for (std::thread& t : threads) t.join();
    // Back on the engine thread: the pixels move in, and failures are logged.
    for (size_t i = 0; i < work.size(); ++i) {
        Texture* t = work[i];
        Result& r = results[i];
        noteDecoded(*t);
        if (r.ok && r.width == t->width && r.height == t->height) {
            t->rgba = std::move(r.rgba);
            t->decoded = true;
        } else {
            log("unreadable picture: %s", t->name.c_str());
            t->path.clear();
            t->embedded.clear();
        }
    }
}

// The source stays, so decode can bring the pixels back. The swap gives the memory back, where
// clear() would keep the capacity.
void TextureCache::releasePixels(Texture* t) {
    if (!t) return;
    std::vector<uint8_t>().swap(t->rgba);
    t->decoded = false;
}

// Retired textures count as well, since their pixels take memory until dropRetired removes them.
// Embedded PNG data is not included.
size_t TextureCache::decodedBytes() const {
    size_t bytes = 0;
    for (const auto& entry : textures_) bytes += entry.second->rgba.size();
    for (const auto& t : retired_) bytes += t->rgba.size();
    return bytes;
}

void TextureCache::removeAll() {
    dropRetired();
    for (auto it = textures_.begin(); it != textures_.end();) {
        Texture* t = it->second.get();
        // Pinned: the running screen may still swap it in.
        if (t->users > 0 || isPinned(t)) {
            ++it;
            continue;
        }
        // Every pointer to the texture has to go before the erase destroys it: first the page's,
        // then those in the two lists.
        unplace(t);
        requestedSinceMark_.erase(std::remove(requestedSinceMark_.begin(), requestedSinceMark_.end(), t),
                                  requestedSinceMark_.end());
        expectedSinceMark_.erase(std::remove_if(expectedSinceMark_.begin(), expectedSinceMark_.end(),
                                                [&](const Expected& e) { return e.picture == t; }),
                                 expectedSinceMark_.end());
        // An expectation outlives the picture it was to replace; with nothing to follow,
        // placeTogether puts it among the rest.
        for (Expected& e : expectedSinceMark_)
            if (e.shownBy == t) e.shownBy = nullptr;
        it = textures_.erase(it);
    }
}

// --- Atlas pages ---------------------------------------------------------------------

std::vector<Texture*> TextureCache::takeRequestedSinceMark() {
    // The swap empties the list, and that is what sets the new mark: the next take returns only
    // what was requested after this one.
    std::vector<Texture*> taken;
    taken.swap(requestedSinceMark_);
    return taken;
}

std::vector<TextureCache::Expected> TextureCache::takeExpectedSinceMark() {
    std::vector<Expected> taken;
    taken.swap(expectedSinceMark_);
    return taken;
}

void TextureCache::pinPrepared(const std::vector<AtlasPage*>& pages) {
    // Pins are generation numbers, so a new preparation needs no walk over the old ones. Going
    // from generation 4 to 5 raises oldestPinned_ to at least 4, and the maximum keeps it from
    // ever moving back.
    ++pinGeneration_;
    oldestPinned_ = std::max(oldestPinned_, pinGeneration_ - 1);
    for (AtlasPage* page : pages)
        for (Texture* t : page->members) t->pinnedFor = pinGeneration_;
}

// The freed place does not go back to the page's row cursor; only takeUnusedPlace reuses room
// inside a page. A page that loses its last picture is destroyed here, so a caller must not use
// its pointer afterwards.
void TextureCache::unplace(Texture* t) {
    AtlasPage* page = t->page;
    if (!page) return;
    page->members.erase(std::remove(page->members.begin(), page->members.end(), t), page->members.end());
    t->page = nullptr;
    t->uploaded = false;
    if (page->members.empty()) dropPage(page);
}

void TextureCache::dropPage(AtlasPage* page) {
    // The members are detached first, because the erase below destroys the page they point to. The
    // pictures themselves stay in the cache.
    for (Texture* t : page->members) {
        t->page = nullptr;
        t->uploaded = false;
    }
    page->members.clear();
    // A page without a GL name has nothing for the hook to release.
    if (releaseHook_ && page->glName) releaseHook_(page->glName);
    pages_.erase(std::remove_if(pages_.begin(), pages_.end(), [&](const auto& p) { return p.get() == page; }),
                 pages_.end());
}

std::vector<AtlasPage*> TextureCache::placeTogether(const std::vector<Texture*>& inDrawingOrder,
                                                    const std::vector<Expected>& expected) {
    // An expected picture follows the picture it shows in place of, so that
    // swapping it in stays within the page of the pictures drawn around it.
    std::vector<Texture*> items;
    auto add = [&](Texture* t) {
        if (t && t->hasPixels() && std::find(items.begin(), items.end(), t) == items.end()) items.push_back(t);
    };
    for (Texture* t : inDrawingOrder) {
        add(t);
        for (const Expected& e : expected)
            if (e.shownBy == t) add(e.picture);
    }
    std::vector<Texture*> rest;  // expected with nothing to follow: after the rest, where there is room
    for (const Expected& e : expected)
        if (e.picture && e.picture->hasPixels() && std::find(items.begin(), items.end(), e.picture) == items.end() &&
            std::find(rest.begin(), rest.end(), e.picture) == rest.end())
            rest.push_back(e.picture);
    // Everything is taken off its old page before a new one is opened, including pictures on
    // screen, which then need uploading again. Pages emptied by this are dropped, and their
    // pointers with them.
    for (Texture* t : items) unplace(t);
    for (Texture* t : rest) unplace(t);

    std::vector<AtlasPage*> made;
    auto open = [&](int width, int height, bool single) {
        auto page = std::make_unique<AtlasPage>();
        page->width = width;
        page->height = height;
        page->single = single;
        made.push_back(page.get());
        // Ownership moves to pages_, while made holds plain pointers; these stay valid when the
        // vector grows because the pages themselves do not move.
        pages_.push_back(std::move(page));
        return made.back();
    };
    // The smallest power-of-two page that takes the run of pictures; the
    // last page is a whole one, with room for pictures the screen shows late.
    auto close = [&](std::vector<Texture*>& run, bool last) {
        if (run.empty()) return;
        for (const Footprint size : pageSizes()) {
            if (last && (size.width < kAtlasPageSide || size.height < kAtlasPageSide)) continue;
            Layout layout;
            if (!layOut(run, size.width, size.height, &layout)) continue;
            AtlasPage* page = open(size.width, size.height, false);
            for (size_t i = 0; i < run.size(); ++i) {
                run[i]->page = page;
                run[i]->x = layout.corners[i].x + kAtlasBorder;
                run[i]->y = layout.corners[i].y + kAtlasBorder;
                run[i]->roomWidth = footprintOf(run[i]).width;
                run[i]->roomHeight = footprintOf(run[i]).height;
                run[i]->uploaded = false;
            }
            page->members = run;
            // With the cursor of the layout, late pictures continue the last row instead of
            // covering what is already there.
            page->rowX = layout.rowX;
            page->rowY = layout.rowY;
            page->rowHeight = layout.rowHeight;
            break;
        }
        run.clear();
    };

    // Pictures join the run while the run still fits one page and leaves a
    // fifth of it for pictures the screen swaps in later.
    std::vector<Texture*> run;
    long runArea = 0;
    // Dividing first keeps the numbers small: a side of 1024 gives 1048576 / 5 * 4 = 838860. The
    // sum of areas ignores the white square and the gaps between rows, which is why layOut is
    // asked as well.
    const long roomyArea = long(kAtlasPageSide) * kAtlasPageSide / 5 * 4;
    for (Texture* t : items) {
        if (!fitsAPage(t)) {
            // The page has exactly the picture's size, so there is no border and the position is
            // 0, 0. The current run stays open, and smaller pictures after this one can still join
            // it.
            AtlasPage* page = open(t->width, t->height, true);
            t->page = page;
            t->x = t->y = 0;
            t->uploaded = false;
            page->members.push_back(t);
            continue;
        }
        const long area = long(footprintOf(t).width) * footprintOf(t).height;
        run.push_back(t);
        if (runArea + area <= roomyArea && layOut(run, kAtlasPageSide, kAtlasPageSide, nullptr)) {
            runArea += area;
            continue;
        }
        // The picture that did not fit opens the next run. One that alone covers more than four
        // fifths of a page comes here even with an empty run; closing that does nothing, and
        // fitsAPage has already made sure it fits beside or under the white square.
        run.pop_back();
        close(run, false);
        run.push_back(t);
        runArea = area;
    }
    // Only a call for several pictures ends with a whole page. The calls for one picture, below
    // and in placeLate, get the smallest page and widen it themselves.
    close(run, inDrawingOrder.size() > 1);
    for (Texture* t : items) reportUnplaced(t);
    // The rest: onto these pages where there is room, else onto pages of their own.
    for (Texture* t : rest) {
        // The newest page is tried first.
        if (fitsAPage(t) &&
            std::any_of(made.rbegin(), made.rend(), [&](AtlasPage* page) { return placeOnLastRow(page, t); }))
            continue;
        for (AtlasPage* page : placeTogether({t})) {
            // Growing the page after the layout is harmless to the places already given, as they
            // are counted from the top-left corner. With a page side of 1024, a page of 64 x 32
            // becomes 512 x 512.
            if (!page->single) {
                // Room for the next ones.
                page->width = std::max(page->width, kAtlasPageSide / 2);
                page->height = std::max(page->height, kAtlasPageSide / 2);
            }
            made.push_back(page);
        }
    }
    return made;
}

void TextureCache::reportUnplaced(const Texture* t) {
    if (!t->page && t->hasPixels() && engine::remember(unplaceable_, t->name))
        log("picture %s (%d x %d) finds no place on an atlas page", t->name.c_str(), t->width, t->height);
}

// Returns a page only when a new one was made. Null can mean that the picture went onto an
// existing page, needed no place or found none; its page pointer tells which.
AtlasPage* TextureCache::placeLate(Texture* t, AtlasPage* near) {
    if (!t || t->page || !t->hasPixels()) return nullptr;
    // The nearby page comes first, since a picture there shares a texture with what is drawn
    // around it. It is also the only page on which an unused picture is evicted.
    if (fitsAPage(t) && near && (placeOnLastRow(near, t) || takeUnusedPlace(near, t, [&](const Texture* other) { return isPinned(other); })))
        return nullptr;
    if (fitsAPage(t))
        for (auto it = pages_.rbegin(); it != pages_.rend(); ++it)
            if (placeOnLastRow(it->get(), t)) return nullptr;
    // A page of its own that later pictures can join.
    std::vector<AtlasPage*> made = placeTogether({t});
    if (made.empty()) {
        reportUnplaced(t);
        return nullptr;
    }
    AtlasPage* page = made.front();
    if (!page->single && (page->width < kAtlasPageSide / 2 || page->height < kAtlasPageSide / 2)) {
        page->width = std::max(page->width, kAtlasPageSide / 2);
        page->height = std::max(page->height, kAtlasPageSide / 2);
    }
    return page;
}

// Puts a fresh copy in the cache under the same name, with the source and size but no pixels,
// place or users, so it can be placed anew while the screen still shows the original. Null, or a
// texture that is no longer the cache's entry for its name, comes back as it is.
Texture* TextureCache::twin(Texture* t) {
    auto it = t ? textures_.find(t->name) : textures_.end();
    if (it == textures_.end() || it->second.get() != t) return t;
    auto copy = std::make_unique<Texture>();
    copy->name = t->name;
    copy->path = t->path;
    copy->embedded = t->embedded;
    copy->width = t->width;
    copy->height = t->height;
    Texture* raw = copy.get();
    // The original must move to retired_ before the entry is overwritten, or it would be destroyed
    // while nodes still use it.
    retired_.push_back(std::move(it->second));
    it->second = std::move(copy);
    // The pending lists switch to the copy, so the next placement works on it and leaves the
    // original where it is.
    std::replace(requestedSinceMark_.begin(), requestedSinceMark_.end(), t, raw);
    for (Expected& e : expectedSinceMark_) {
        if (e.picture == t) e.picture = raw;
        if (e.shownBy == t) e.shownBy = raw;
    }
    return raw;
}

void TextureCache::dropRetired() {
    for (auto it = retired_.begin(); it != retired_.end();) {
        // A retired texture lives exactly as long as it has users at each call; a pin does not
        // hold it.
        if ((*it)->users > 0) {
            ++it;
            continue;
        }
        unplace(it->get());
        it = retired_.erase(it);
    }
}

void TextureCache::dropUnusedPages(const std::vector<AtlasPage*>& keep) {
    dropRetired();
    // Collected first and dropped afterwards, because dropPage erases from pages_ and would upset
    // the loop over it. One used or pinned picture is enough to keep a whole page.
    std::vector<AtlasPage*> unused;
    for (const auto& page : pages_)
        if (std::find(keep.begin(), keep.end(), page.get()) == keep.end() &&
            std::none_of(page->members.begin(), page->members.end(),
                         [&](const Texture* t) { return t->users > 0 || isPinned(t); }))
            unused.push_back(page.get());
    for (AtlasPage* page : unused) dropPage(page);
}

}  // namespace engine
