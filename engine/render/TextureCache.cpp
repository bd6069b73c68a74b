#include "render/TextureCache.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <numeric>
#include <thread>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "render/Graphics.h"
#include "storage/Files.h"
#include "core/Log.h"
#include "render/HalfSize.h"
#include "render/MemoryAhead.h"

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

// A picture with its frame of edge pixels (art at a scale above 1: even sides, see atlasBorderOf).
Footprint footprintOf(const Texture* t) {
    const int border = atlasBorderOf(*t), even = t->scale > 1 ? 1 : 0;
    return {(t->width + 2 * border + even) & ~even, (t->height + 2 * border + even) & ~even};
}
// Where a picture's place may start: on an even pixel for art at a scale above 1.
int startFor(const Texture* t, int at) { return t->scale > 1 ? (at + 1) & ~1 : at; }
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

struct Layout {
    std::vector<Corner> corners;  // top-left of each picture's footprint, in the items' order
    int rowX = 0, rowY = 0, rowHeight = 0;
};

// Rows left to right, top to bottom, tallest pictures first; the white square
// opens the first row. False when the pictures do not fit width x height.
bool layOut(const std::vector<Texture*>& items, int width, int height, Layout* out) {
    std::vector<size_t> order(items.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (items[a]->height != items[b]->height) return items[a]->height > items[b]->height;
        return items[a]->width > items[b]->width;
    });
    if (kWhiteFootprint > width || kWhiteFootprint > height) return false;
    std::vector<Corner> corners(items.size());
    int x = kWhiteFootprint, y = 0, rowHeight = kWhiteFootprint;
    for (size_t i : order) {
        const Footprint f = footprintOf(items[i]);
        if (startFor(items[i], x) + f.width > width) {
            y += rowHeight;
            x = 0;
            rowHeight = 0;
        }
        const int px = startFor(items[i], x), py = startFor(items[i], y);
        if (f.width > width || py + f.height > height) return false;
        corners[i] = {px, py};
        x = px + f.width;
        rowHeight = std::max(rowHeight, py - y + f.height);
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
        std::stable_sort(all.begin(), all.end(), [](Footprint a, Footprint b) {
            const long areaA = long(a.width) * a.height, areaB = long(b.width) * b.height;
            if (areaA != areaB) return areaA < areaB;
            return std::max(a.width, a.height) < std::max(b.width, b.height);
        });
        return all;
    }();
    return sizes;
}

// A page holds art of one scale, so that the half sizes of a page of art at
// scale 2 are there (or not) for all its pictures alike.
bool takesScaleOf(const AtlasPage* page, const Texture* t) {
    return page->members.empty() || page->members.front()->scale == t->scale;
}

// The page's sides cut to the least powers of two that hold what lies on it,
// every place where it is (texture coordinates on powers of two stay exact,
// so a picture draws the same on the smaller page).
void shrinkToContent(AtlasPage* page) {
    if (page->single) return;
    int right = kWhiteFootprint, bottom = kWhiteFootprint;
    for (const Texture* t : page->members) {
        right = std::max(right, t->x - atlasBorderOf(*t) + t->roomWidth);
        bottom = std::max(bottom, t->y - atlasBorderOf(*t) + t->roomHeight);
    }
    while (page->width / 2 >= right) page->width /= 2;
    while (page->height / 2 >= bottom) page->height /= 2;
}

// Onto the page's last row, or a new row under it; false when there is no room.
bool placeOnLastRow(AtlasPage* page, Texture* t) {
    if (page->single || !takesScaleOf(page, t)) return false;
    const Footprint f = footprintOf(t);
    int x = startFor(t, page->rowX), y = startFor(t, page->rowY);
    if (x + f.width > page->width || y + f.height > page->height) {
        x = 0;
        y = startFor(t, page->rowY + page->rowHeight);
        if (f.width > page->width || y + f.height > page->height) return false;
        page->rowY = y;
        page->rowHeight = 0;
    }
    page->rowX = x + f.width;
    page->rowHeight = std::max(page->rowHeight, y - page->rowY + f.height);
    t->page = page;
    t->x = x + atlasBorderOf(*t);
    t->y = y + atlasBorderOf(*t);
    t->roomWidth = f.width;
    t->roomHeight = f.height;
    t->uploaded = false;
    page->members.push_back(t);
    return true;
}

// `t` takes the place `from` holds on its page, and its entry among the page's pictures.
void takePlaceOf(Texture* t, Texture* from) {
    t->page = from->page;
    t->x = from->x;
    t->y = from->y;
    t->roomWidth = from->roomWidth;
    t->roomHeight = from->roomHeight;
    std::replace(t->page->members.begin(), t->page->members.end(), from, t);
    from->page = nullptr;
}

// Into the place of a picture nobody shows, the smallest that is large enough.
template <class Pinned>
bool takeUnusedPlace(AtlasPage* page, Texture* t, Pinned isPinned) {
    if (page->single || !takesScaleOf(page, t)) return false;
    const Footprint f = footprintOf(t);
    Texture* best = nullptr;
    for (Texture* other : page->members)
        if (other->users == 0 && !isPinned(other) && other != t && other->roomWidth >= f.width &&
            other->roomHeight >= f.height &&
            (!best || long(other->roomWidth) * other->roomHeight < long(best->roomWidth) * best->roomHeight))
            best = other;
    if (!best) return false;
    takePlaceOf(t, best);
    t->uploaded = false;
    best->uploaded = false;
    return true;
}
}  // namespace

// A few threads that decode pictures, so that a screen's pictures come
// together on the cores there are while frames go on.
class PictureWorkers {
public:
    PictureWorkers() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
        return;  // a web page without threads does each task as it is posted
#endif
        const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < std::min(cores - 1, 6u); ++i) threads_.emplace_back([this] { work(); });
    }
    ~PictureWorkers() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }
    void post(std::function<void()> task) {
        if (threads_.empty()) {
            task();
            return;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            tasks_.push_back(std::move(task));
        }
        wake_.notify_one();
    }

private:
    void work() {
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [&] { return stopping_ || !tasks_.empty(); });
                if (tasks_.empty()) return;  // stopping, and nothing left
                task = std::move(tasks_.front());
                tasks_.pop_front();
            }
            task();
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

// Pixels held on their way to the GPU, for the memory figures.
std::atomic<size_t> pageBytesHeld{0}, decodedBytesHeld{0};

// Page-sized pixels straight from the system, zeroed by it and handed back
// whole when let go, so a page's 16 MiB never linger in the allocator.
class PageBuffer {
public:
    explicit PageBuffer(size_t bytes) : size_(bytes) {
        void* p = bytes ? mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0) : MAP_FAILED;
        data_ = p == MAP_FAILED ? nullptr : static_cast<uint8_t*>(p);
        if (data_) pageBytesHeld += size_;
    }
    ~PageBuffer() {
        if (!data_) return;
        munmap(data_, size_);
        pageBytesHeld -= size_;
    }
    PageBuffer(const PageBuffer&) = delete;
    PageBuffer& operator=(const PageBuffer&) = delete;
    uint8_t* data() const { return data_; }
    size_t size() const { return size_; }

private:
    uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

// One page being put together: a task a picture. A page of its own is its
// picture's pixels as decoded; a shared page comes as pieces, each picture
// framed in its own place (and that place's half size), which go up to the
// page's texture one by one as they come, so that no whole copy of a shared
// page is ever held.
struct PagePixels {
    std::unique_ptr<PageBuffer> half;  // a page of its own: its half size, when asked for
    std::vector<uint8_t> single;       // a page of its own: the picture's pixels as decoded
    ~PagePixels() {
        pageBytesHeld -= single.size();
        for (const PagePiece& piece : ready) pageBytesHeld -= piece.bytes();
    }
    bool shared = false;
    std::vector<std::string> names;  // the pictures assembled, in the order of their tasks
    std::unique_ptr<std::atomic<bool>[]> ok;
    std::atomic<int> left{0};          // tasks, the half size's bands included
    std::atomic<int> picturesLeft{0};  // the half size is made once none is
    std::mutex mutex;
    std::condition_variable done;
    std::vector<PagePiece> ready;  // a shared page's pieces framed and not taken yet (under `mutex`)
    bool finished = false;         // finishAssembly ran (engine thread only)
    // Rows (of the page, of its half size) on the GPU whose pixels were given
    // back, and pieces taken (engine thread only).
    int rowsGone = 0, halfRowsGone = 0, piecesGone = 0;

    const uint8_t* pixels() const { return single.data(); }
    // Its half size can be made (and, once the tasks are done, is there): a
    // page of its own whose picture could not be read has none.
    bool halfReady() const { return half && !single.empty(); }
    void taskDone() {
        if (left.fetch_sub(1) == 1) {
            std::lock_guard<std::mutex> lock(mutex);
            done.notify_all();
        }
    }
    void wait() {
        std::unique_lock<std::mutex> lock(mutex);
        done.wait(lock, [&] { return left.load() == 0; });
    }
    void add(PagePiece piece) {
        pageBytesHeld += piece.bytes();
        std::lock_guard<std::mutex> lock(mutex);
        ready.push_back(std::move(piece));
    }
};

namespace {
// The whole memory pages within [from, to) of the block go back to the
// system; reading them again gives zeros.
void giveBack(uint8_t* data, size_t from, size_t to) {
    if (!data) return;
    static const uintptr_t pageSize = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t start = (uintptr_t(data) + from + pageSize - 1) & ~(pageSize - 1);
    const uintptr_t end = (uintptr_t(data) + to) & ~(pageSize - 1);
    if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
}
}  // namespace

void copyFramed(const uint8_t* rgba, int width, int height, uint8_t* out, int stride, int x, int y, int border) {
    const size_t rowBytes = size_t(width) * 4;
    for (int row = -border; row < height + border; ++row) {
        const uint8_t* src = rgba + size_t(std::clamp(row, 0, height - 1)) * rowBytes;
        uint8_t* dst = out + (size_t(y + row) * size_t(stride) + size_t(x)) * 4;
        std::memcpy(dst, src, rowBytes);
        for (int b = 1; b <= border; ++b) {
            std::memcpy(dst - 4 * b, src, 4);
            std::memcpy(dst + rowBytes + 4 * size_t(b - 1), src + rowBytes - 4, 4);
        }
    }
}

TextureCache::TextureCache(FileSystem* files) : files_(files) {}

TextureCache::~TextureCache() {
    // The renderer frees its own GL names; nothing is told here.
    renderer_ = nullptr;
    // Tasks still queued finish before their pages' pixels go.
    workers_.reset();
}

PictureWorkers& TextureCache::workers() {
    if (!workers_) workers_ = std::make_unique<PictureWorkers>();
    return *workers_;
}

// The half size goes in this many bands, each a task of its own.
constexpr int kHalfSizeBands = 4;

namespace {
// A picture framed in its place on a shared page, and that place's half size
// when asked for (its place starts on even pixels and has even sides then,
// so its half size is the page's half size there).
PagePiece framedPiece(const uint8_t* rgba, int width, int height, int x, int y, int roomWidth, int roomHeight,
                      int border, bool withHalfSize) {
    PagePiece piece;
    piece.x = x;
    piece.y = y;
    piece.width = roomWidth;
    piece.height = roomHeight;
    piece.rgba.assign(size_t(roomWidth) * size_t(roomHeight) * 4, 0);
    if (rgba) copyFramed(rgba, width, height, piece.rgba.data(), roomWidth, border, border, border);
    if (withHalfSize) {
        piece.half.resize(size_t(roomWidth / 2) * size_t(roomHeight / 2) * 4);
        makeHalfSize(piece.rgba.data(), roomWidth, roomHeight, piece.half.data());
    }
    return piece;
}
}  // namespace

void TextureCache::assemble(AtlasPage* page, bool withHalfSize) {
    // Pixels part given back (their rows or pieces went up) are put together
    // anew when they are wanted again.
    if (!page || hasPixelsFor(page)) return;
    auto pixels = std::make_shared<PagePixels>();
    std::vector<Texture*> work;
    for (Texture* t : page->members)
        if (t->hasPixels()) work.push_back(t);
    withHalfSize = withHalfSize && page->width % 2 == 0 && page->height % 2 == 0;
    pixels->shared = !page->single;
    if (pixels->shared) {
        // The white square for untextured quads: a piece of its own.
        constexpr int side = kAtlasWhiteSide + 2 * kAtlasBorder;
        const std::vector<uint8_t> white(size_t(side) * side * 4, 255);
        pixels->add(framedPiece(white.data(), side, side, 0, 0, side, side, 0, withHalfSize));
    } else if (!work.empty() && withHalfSize) {
        pixels->half = std::make_unique<PageBuffer>(size_t(page->width / 2) * size_t(page->height / 2) * 4);
        if (!pixels->half->data()) pixels->half.reset();  // the GPU makes it then
    }
    const int halfBands = pixels->half ? kHalfSizeBands : 0;
    pixels->ok = std::make_unique<std::atomic<bool>[]>(work.size());
    pixels->left = int(work.size()) + halfBands;
    pixels->picturesLeft = int(work.size());
    page->pending = pixels;
    page->rowsUploaded = 0;
    page->halfRowsUploaded = 0;
    page->piecesUploaded = 0;
    // A page of its own: its half size's bands, once its picture is decoded.
    auto halve = [pool = &workers(), halfBands, width = page->width,
                  height = page->height](const std::shared_ptr<PagePixels>& p) {
        for (int band = 0; band < halfBands; ++band)
            pool->post([p, band, halfBands, width, height] {
                const int rows = height / 2;
                if (p->halfReady())
                    makeHalfSize(p->pixels(), width, height, p->half->data(), rows * band / halfBands,
                                 rows * (band + 1) / halfBands);
                p->taskDone();
            });
    };
    if (work.empty()) halve(pixels);
    for (size_t i = 0; i < work.size(); ++i) {
        Texture* t = work[i];
        pixels->names.push_back(t->name);
        pixels->ok[i] = false;
        const int border = atlasBorderOf(*t);
        // Everything the task reads is its own copy: the picture may change pages meanwhile.
        workers().post([pixels, i, path = t->path, embedded = t->embedded, width = t->width, height = t->height,
                        x = t->x - border, y = t->y - border, roomWidth = t->roomWidth, roomHeight = t->roomHeight,
                        border, single = page->single, withHalfSize, halve] {
            Texture source;
            source.path = path;
            source.embedded = embedded;
            int w = 0, h = 0;
            std::vector<uint8_t> rgba;
            const bool ok = decodePixels(source, w, h, rgba) && w == width && h == height;
            const size_t decoded = rgba.size();
            decodedBytesHeld += decoded;
            if (ok && single) {
                pageBytesHeld += rgba.size();
                pixels->single = std::move(rgba);
            } else if (ok) {
                pixels->add(framedPiece(rgba.data(), w, h, x, y, roomWidth, roomHeight, border, withHalfSize));
            }
            std::vector<uint8_t>().swap(rgba);
            decodedBytesHeld -= decoded;
            pixels->ok[i] = ok;
            if (pixels->picturesLeft.fetch_sub(1) == 1) halve(pixels);
            pixels->taskDone();
        });
    }
}

bool TextureCache::isAssembled(const AtlasPage* page) const {
    return hasPixelsFor(page) && page->pending->left.load() == 0;
}

void TextureCache::waitForAssembly() {
    for (const auto* pages : {&pages_, &aheadPages_})
        for (const auto& page : *pages)
            if (page->pending) page->pending->wait();
}

const uint8_t* TextureCache::assembledPixels(AtlasPage* page) {
    if (!page || !page->pending || page->pending->shared) return nullptr;
    page->pending->wait();
    return page->pending->pixels();
}

const uint8_t* TextureCache::assembledHalfSize(AtlasPage* page) {
    if (!page || !page->pending || page->pending->shared) return nullptr;
    page->pending->wait();
    return page->pending->halfReady() ? page->pending->half->data() : nullptr;
}

bool TextureCache::comesInPieces(const AtlasPage* page) const { return page && page->pending && page->pending->shared; }

std::vector<PagePiece> TextureCache::takePieces(AtlasPage* page, size_t budget) {
    std::vector<PagePiece> taken;
    if (!comesInPieces(page)) return taken;
    PagePixels& p = *page->pending;
    if (!budget) p.wait();  // every piece, now
    size_t bytes = 0;
    {
        std::lock_guard<std::mutex> lock(p.mutex);
        auto it = p.ready.begin();
        for (; it != p.ready.end(); ++it) {
            // At least one piece a call, then as many as the budget takes.
            if (budget && !taken.empty() && bytes + it->bytes() > budget) break;
            bytes += it->bytes();
            taken.push_back(std::move(*it));
        }
        p.ready.erase(p.ready.begin(), it);
    }
    for (const PagePiece& piece : taken) pageBytesHeld -= piece.bytes();
    p.piecesGone += int(taken.size());
    page->piecesUploaded += int(taken.size());
    return taken;
}

bool TextureCache::allPiecesTaken(const AtlasPage* page) const {
    if (!comesInPieces(page)) return false;
    PagePixels& p = *page->pending;
    if (p.left.load() != 0) return false;
    std::lock_guard<std::mutex> lock(p.mutex);
    return p.ready.empty();
}

bool TextureCache::hasReadyPiece(const AtlasPage* page) const {
    if (!comesInPieces(page)) return false;
    PagePixels& p = *page->pending;
    std::lock_guard<std::mutex> lock(p.mutex);
    return !p.ready.empty();
}

void TextureCache::uploadedRows(AtlasPage* page, int rows, int halfRows) {
    if (!page || !page->pending || page->pending->shared) return;
    PagePixels& p = *page->pending;
    p.wait();
    const size_t rowBytes = size_t(page->width) * 4;
    const size_t upTo = std::min(size_t(std::max(rows, 0)) * rowBytes, size_t(page->height) * rowBytes);
    if (!p.single.empty()) giveBack(p.single.data(), 0, std::min(upTo, p.single.size()));
    if (p.half) giveBack(p.half->data(), 0, std::min(size_t(std::max(halfRows, 0)) * (rowBytes / 2), p.half->size()));
    p.rowsGone = std::max(p.rowsGone, rows);
    p.halfRowsGone = std::max(p.halfRowsGone, halfRows);
}

bool TextureCache::hasPixelsFor(const AtlasPage* page) {
    return page && page->pending && page->pending->rowsGone <= page->rowsUploaded &&
           page->pending->halfRowsGone <= page->halfRowsUploaded && page->pending->piecesGone <= page->piecesUploaded;
}

void TextureCache::finishAssembly(AtlasPage* page) {
    if (!page || !page->pending) return;
    std::shared_ptr<PagePixels> pixels = std::move(page->pending);
    pixels->wait();
    for (Texture* t : page->members) {
        auto at = std::find(pixels->names.begin(), pixels->names.end(), t->name);
        if (at == pixels->names.end() || !t->hasPixels()) continue;
        noteDecoded(*t, true);
        if (pixels->ok[size_t(at - pixels->names.begin())]) {
            t->uploaded = true;
        } else {
            log("unreadable picture: %s", t->name.c_str());
            t->path.clear();  // not tried again
            t->embedded.clear();
        }
    }
}

TextureCache::PixelsHeld TextureCache::pixelsHeld() { return {pageBytesHeld.load(), decodedBytesHeld.load()}; }

void TextureCache::returnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void TextureCache::keepLargeBlocksApart() {
#if defined(__GLIBC__)
    // A fixed threshold (glibc's moves up to 32 MiB once a large block is
    // freed) maps every block from 1 MiB up on its own, so texture storage
    // and decoded pictures go back to the system the moment they are freed
    // instead of lingering in the heap and the decoders' arenas.
    static const bool once = mallopt(M_MMAP_THRESHOLD, int(kLargeBlockBytes)) != 0;
    (void)once;
#endif
}

void TextureCache::remember(Texture* t) {
    if (std::find(requestedSinceMark_.begin(), requestedSinceMark_.end(), t) == requestedSinceMark_.end())
        requestedSinceMark_.push_back(t);
}

Texture* TextureCache::get(const std::string& picture) {
    Texture* t = load(picture);
    remember(t);
    return t;
}

Texture* TextureCache::load(const std::string& picture) {
    engine::remember(requested_, picture);
    auto it = textures_.find(picture);
    if (it != textures_.end()) return it->second.get();

    auto texture = std::make_unique<Texture>();
    texture->name = picture;
    const std::string path = files_ ? files_->fullPathFor(picture) : picture;
    int w = 0, h = 0;
    const bool readable = !path.empty() && readPngSize(path, w, h);
    if (readable && !pictureSizeAllowed(uint64_t(w), uint64_t(h))) {
        // Found, but its pixels would not fit a texture (or a damaged header
        // says so): shown as nothing, and never decoded.
        log("picture %s is %d x %d pixels, too large to show", picture.c_str(), w, h);
    } else if (readable) {
        texture->path = path;
        texture->width = w;
        texture->height = h;
        if (files_) texture->scale = files_->pictureScaleOf(path);
    } else if (engine::remember(missing_, picture)) {
        // Logged once per name, however often it is asked for again; a file
        // that is there but is no picture is still one to supply anew.
        if (path.empty())
            log("missing picture: %s", picture.c_str());
        else
            log("unreadable picture: %s", picture.c_str());
    }
    Texture* raw = texture.get();
    textures_[picture] = std::move(texture);
    return raw;
}

void TextureCache::expect(const std::vector<std::string>& pictures, Texture* shownBy) {
    for (const std::string& picture : pictures) {
        if (picture.empty()) continue;
        // Not among what the build shows, so the shown pictures keep their places.
        Texture* t = load(picture);
        auto known = std::find_if(expectedSinceMark_.begin(), expectedSinceMark_.end(),
                                  [&](const Expected& e) { return e.picture == t; });
        if (known == expectedSinceMark_.end())
            expectedSinceMark_.push_back({t, shownBy});
        else if (!known->shownBy)
            known->shownBy = shownBy;
    }
}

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

bool TextureCache::decodePixels(const Texture& t, int& width, int& height, std::vector<uint8_t>& rgba) {
    if (!t.embedded.empty()) return decodePngMemory(t.embedded.data(), t.embedded.size(), width, height, rgba);
    if (t.path.empty()) return false;
    return decodePng(t.path, width, height, rgba);
}

void TextureCache::noteDecoded(const Texture& t, bool preparing) {
    ++picturesDecoded_;
    if (decodeWatch_) decodeWatch_(t, preparing);
}

bool TextureCache::decode(Texture* t) {
    if (!t) return false;
    if (t->decoded) return true;
    if (!t->hasPixels()) return false;
    noteDecoded(*t, isPreparing());
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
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

void TextureCache::releasePixels(Texture* t) {
    if (!t) return;
    std::vector<uint8_t>().swap(t->rgba);
    t->decoded = false;
}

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
        unplace(t);
        requestedSinceMark_.erase(std::remove(requestedSinceMark_.begin(), requestedSinceMark_.end(), t),
                                  requestedSinceMark_.end());
        expectedSinceMark_.erase(std::remove_if(expectedSinceMark_.begin(), expectedSinceMark_.end(),
                                                [&](const Expected& e) { return e.picture == t; }),
                                 expectedSinceMark_.end());
        for (Expected& e : expectedSinceMark_)
            if (e.shownBy == t) e.shownBy = nullptr;
        it = textures_.erase(it);
    }
}

// --- Atlas pages ---------------------------------------------------------------------

std::vector<Texture*> TextureCache::takeRequestedSinceMark() {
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
    ++pinGeneration_;
    oldestPinned_ = std::max(oldestPinned_, pinGeneration_ - 1);
    for (AtlasPage* page : pages)
        for (Texture* t : page->members) t->pinnedFor = pinGeneration_;
}

void TextureCache::unplace(Texture* t) {
    AtlasPage* page = t->page;
    if (!page) return;
    page->members.erase(std::remove(page->members.begin(), page->members.end(), t), page->members.end());
    t->page = nullptr;
    t->uploaded = false;
    if (page->members.empty()) dropPage(page);
}

void TextureCache::dropPage(AtlasPage* page) {
    for (Texture* t : page->members) {
        t->page = nullptr;
        t->uploaded = false;
    }
    page->members.clear();
    if (renderer_ && page->glName) renderer_->releasePage(page->glName);
    pages_.erase(std::remove_if(pages_.begin(), pages_.end(), [&](const auto& p) { return p.get() == page; }),
                 pages_.end());
}

std::vector<Texture*> TextureCache::placementItems(const std::vector<Texture*>& inDrawingOrder,
                                                   const std::vector<Expected>& expected, std::vector<Texture*>& rest) {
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
    // Expected with nothing to follow: after the rest, where there is room.
    rest.clear();
    for (const Expected& e : expected)
        if (e.picture && e.picture->hasPixels() && std::find(items.begin(), items.end(), e.picture) == items.end() &&
            std::find(rest.begin(), rest.end(), e.picture) == rest.end())
            rest.push_back(e.picture);
    return items;
}

std::vector<AtlasPage*> TextureCache::placeTogether(const std::vector<Texture*>& inDrawingOrder,
                                                    const std::vector<Expected>& expected) {
    return placeInto(pages_, inDrawingOrder, expected);
}

std::vector<AtlasPage*> TextureCache::placeInto(std::vector<std::unique_ptr<AtlasPage>>& into,
                                                const std::vector<Texture*>& inDrawingOrder,
                                                const std::vector<Expected>& expected) {
    std::vector<Texture*> rest;
    const std::vector<Texture*> items = placementItems(inDrawingOrder, expected, rest);
    for (Texture* t : items) unplace(t);
    for (Texture* t : rest) unplace(t);

    std::vector<AtlasPage*> made;
    auto open = [&](int width, int height, bool single) {
        auto page = std::make_unique<AtlasPage>();
        page->width = width;
        page->height = height;
        page->single = single;
        made.push_back(page.get());
        into.push_back(std::move(page));
        return made.back();
    };
    // The smallest power-of-two page that takes the run of pictures; the
    // last page is laid out as a whole one (and cut to what it holds at the end).
    auto close = [&](std::vector<Texture*>& run, bool last) {
        if (run.empty()) return;
        for (const Footprint size : pageSizes()) {
            if (last && (size.width < kAtlasPageSide || size.height < kAtlasPageSide)) continue;
            Layout layout;
            if (!layOut(run, size.width, size.height, &layout)) continue;
            AtlasPage* page = open(size.width, size.height, false);
            for (size_t i = 0; i < run.size(); ++i) {
                run[i]->page = page;
                run[i]->x = layout.corners[i].x + atlasBorderOf(*run[i]);
                run[i]->y = layout.corners[i].y + atlasBorderOf(*run[i]);
                run[i]->roomWidth = footprintOf(run[i]).width;
                run[i]->roomHeight = footprintOf(run[i]).height;
                run[i]->uploaded = false;
            }
            page->members = run;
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
    const long roomyArea = long(kAtlasPageSide) * kAtlasPageSide / 5 * 4;
    for (Texture* t : items) {
        if (!fitsAPage(t)) {
            AtlasPage* page = open(t->width, t->height, true);
            t->page = page;
            t->x = t->y = 0;
            t->uploaded = false;
            page->members.push_back(t);
            continue;
        }
        const long area = long(footprintOf(t).width) * footprintOf(t).height;
        // A page holds art of one scale (its half sizes serve all its pictures alike).
        if (!run.empty() && run.front()->scale != t->scale) {
            close(run, false);
            runArea = 0;
        }
        run.push_back(t);
        if (runArea + area <= roomyArea && layOut(run, kAtlasPageSide, kAtlasPageSide, nullptr)) {
            runArea += area;
            continue;
        }
        run.pop_back();
        close(run, false);
        run.push_back(t);
        runArea = area;
    }
    close(run, inDrawingOrder.size() > 1);
    for (Texture* t : items) reportUnplaced(t);
    // The rest: onto these pages where there is room, else onto pages of their own.
    for (Texture* t : rest) {
        if (fitsAPage(t) &&
            std::any_of(made.rbegin(), made.rend(), [&](AtlasPage* page) { return placeOnLastRow(page, t); }))
            continue;
        for (AtlasPage* page : placeInto(into, {t}, {})) {
            if (!page->single) {
                // Room for the next ones.
                page->width = std::max(page->width, kAtlasPageSide / 2);
                page->height = std::max(page->height, kAtlasPageSide / 2);
            }
            made.push_back(page);
        }
    }
    for (AtlasPage* page : made) shrinkToContent(page);
    return made;
}

void TextureCache::reportUnplaced(const Texture* t) {
    if (!t->page && t->hasPixels() && engine::remember(unplaceable_, t->name))
        log("picture %s (%d x %d) finds no place on an atlas page", t->name.c_str(), t->width, t->height);
}

AtlasPage* TextureCache::placeLate(Texture* t, AtlasPage* near) {
    if (!t || t->page || !t->hasPixels()) return nullptr;
    if (fitsAPage(t) && near &&
        (placeOnLastRow(near, t) || takeUnusedPlace(near, t, [&](const Texture* other) { return isPinned(other); })))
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

Texture* TextureCache::twin(Texture* t) {
    auto it = t ? textures_.find(t->name) : textures_.end();
    if (it == textures_.end() || it->second.get() != t) return t;
    auto copy = std::make_unique<Texture>();
    copy->name = t->name;
    copy->path = t->path;
    copy->embedded = t->embedded;
    copy->width = t->width;
    copy->height = t->height;
    copy->scale = t->scale;
    Texture* raw = copy.get();
    retired_.push_back(std::move(it->second));
    it->second = std::move(copy);
    std::replace(requestedSinceMark_.begin(), requestedSinceMark_.end(), t, raw);
    for (Expected& e : expectedSinceMark_) {
        if (e.picture == t) e.picture = raw;
        if (e.shownBy == t) e.shownBy = raw;
    }
    return raw;
}

Texture* TextureCache::uploadedEarlierTwin(const Texture* t) const {
    for (const auto& earlier : retired_)
        if (earlier.get() != t && earlier->name == t->name && earlier->page && earlier->uploaded) return earlier.get();
    return nullptr;
}

void TextureCache::dropRetired() {
    for (auto it = retired_.begin(); it != retired_.end();) {
        // Pinned: the outgoing screen may still swap it in by name, and it
        // draws this one while its twin's page is on its way.
        if ((*it)->users > 0 || isPinned(it->get())) {
            ++it;
            continue;
        }
        unplace(it->get());
        it = retired_.erase(it);
    }
}

std::vector<AtlasPage*> TextureCache::placeAhead(const std::vector<PlannedPicture>& plan) {
    dropAhead();
    // Stand-ins for the pictures, as the cache would hold them: a picture
    // named twice is one picture.
    std::map<std::string, Texture*> byName;
    std::vector<Texture*> order, asPlanned(plan.size(), nullptr);
    for (size_t i = 0; i < plan.size(); ++i) {
        const PlannedPicture& p = plan[i];
        Texture*& known = byName[p.name];
        if (!known) {
            auto t = std::make_unique<Texture>();
            t->name = p.name;
            t->path = p.path;
            t->embedded = p.embedded;
            t->width = p.width;
            t->height = p.height;
            t->scale = p.scale;
            known = t.get();
            aheadPictures_.push_back(std::move(t));
        }
        asPlanned[i] = known;
        if (!p.expected) order.push_back(known);
    }
    std::vector<Expected> expected;
    for (size_t i = 0; i < plan.size(); ++i)
        if (plan[i].expected)
            expected.push_back({asPlanned[i], plan[i].shownBy >= 0 && size_t(plan[i].shownBy) < plan.size()
                                                  ? asPlanned[size_t(plan[i].shownBy)]
                                                  : nullptr});
    return placeInto(aheadPages_, order, expected);
}

void TextureCache::dropAhead() {
    for (const auto& page : aheadPages_) {
        for (Texture* t : page->members) t->page = nullptr;
        page->members.clear();
        if (renderer_ && page->glName) renderer_->releasePage(page->glName);
    }
    aheadPages_.clear();
    aheadPictures_.clear();
}

std::vector<AtlasPage*> TextureCache::adoptAhead(const std::vector<Texture*>& inDrawingOrder,
                                                 const std::vector<Expected>& expected) {
    std::map<std::string, Texture*> standIns;
    for (const auto& t : aheadPictures_)
        if (t->page) standIns[t->name] = t.get();
    std::vector<Texture*> rest;
    std::vector<Texture*> items = placementItems(inDrawingOrder, expected, rest);
    items.insert(items.end(), rest.begin(), rest.end());
    std::vector<Texture*> leftOver;
    for (Texture* t : items) {
        auto found = standIns.find(t->name);
        if (found == standIns.end() || found->second->width != t->width || found->second->height != t->height ||
            found->second->scale != t->scale) {
            leftOver.push_back(t);
            continue;
        }
        Texture* standIn = found->second;
        standIns.erase(found);
        unplace(t);
        takePlaceOf(t, standIn);
        t->uploaded = standIn->uploaded;
        if (!standIn->hasPixels()) {  // found unreadable ahead, and logged then
            t->path.clear();
            t->embedded.clear();
        }
    }
    // Stand-ins nobody took leave their places empty; pages none took go.
    std::vector<const Texture*> untaken;
    for (const auto& entry : standIns) untaken.push_back(entry.second);
    std::vector<AtlasPage*> made;
    for (auto& page : aheadPages_) {
        page->members.erase(std::remove_if(page->members.begin(), page->members.end(),
                                           [&](const Texture* t) {
                                               return std::find(untaken.begin(), untaken.end(), t) != untaken.end();
                                           }),
                            page->members.end());
        if (page->members.empty()) {
            if (renderer_ && page->glName) renderer_->releasePage(page->glName);
            continue;
        }
        made.push_back(page.get());
        pages_.push_back(std::move(page));
    }
    aheadPages_.clear();
    aheadPictures_.clear();
    // The pictures the plan did not name, in their order, on pages of their own.
    std::vector<Expected> leftExpected;
    std::vector<Texture*> leftDrawn;
    for (Texture* t : leftOver) {
        auto e = std::find_if(expected.begin(), expected.end(), [&](const Expected& x) { return x.picture == t; });
        if (e != expected.end() && std::find(inDrawingOrder.begin(), inDrawingOrder.end(), t) == inDrawingOrder.end())
            leftExpected.push_back({t, nullptr});
        else
            leftDrawn.push_back(t);
    }
    for (AtlasPage* page : placeTogether(leftDrawn, leftExpected)) made.push_back(page);
    return made;
}

void TextureCache::dropUnusedPages(const std::vector<AtlasPage*>& keep) {
    dropRetired();
    std::vector<AtlasPage*> unused;
    for (const auto& page : pages_)
        if (std::find(keep.begin(), keep.end(), page.get()) == keep.end() &&
            std::none_of(page->members.begin(), page->members.end(),
                         [&](const Texture* t) { return t->users > 0 || isPinned(t); }))
            unused.push_back(page.get());
    for (AtlasPage* page : unused) dropPage(page);
}

}  // namespace engine
