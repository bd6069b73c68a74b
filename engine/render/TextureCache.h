#pragma once
// Pictures by file name. The size comes from the PNG header (libpng); pixels
// are decoded only to be uploaded and are let go once they are. Pictures
// that show together sit side by side on atlas pages, so that one draw call
// covers many of them. Emptying the cache forgets pictures nobody shows; the
// ones still shown stay loaded.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "storage/Png.h"

namespace engine {

class FileSystem;
class Renderer;
struct AtlasPage;
struct PagePixels;
class PictureWorkers;

struct Texture {
    std::string name;
    std::string path;                     // empty when the file was not found (or could not be read)
    std::vector<unsigned char> embedded;  // a picture built in memory: its PNG bytes, to decode again
    int width = 0;                        // pixels
    int height = 0;
    // Pixels per design point: the scale of the art it comes from (2 for art
    // drawn at twice the design size). What it shows as, in design points:
    float scale = 1;
    float pointsWide() const { return float(width) / scale; }
    float pointsHigh() const { return float(height) / scale; }
    bool decoded = false;
    std::vector<uint8_t> rgba;  // width * height * 4, top row first, while decoded
    int users = 0;              // sprites showing it

    // Where it sits on its atlas page: its top-left pixel. Null page: not placed yet.
    AtlasPage* page = nullptr;
    int x = 0, y = 0;
    int roomWidth = 0, roomHeight = 0;  // the place it holds, frame included (a later picture may take it)
    bool uploaded = false;              // its pixels are on the page's GL texture
    int pinnedFor = 0;                  // the preparation that placed it (0: none); see pinPrepared

    bool hasPixels() const { return width > 0 && height > 0 && (!path.empty() || !embedded.empty()); }
};

// A node showing `from` shows `to` instead (a picture's twin on the incoming
// screen's pages); the users of each follow. Nothing when it shows another.
inline void moveShownTexture(Texture*& shown, Texture* from, Texture* to) {
    if (!from || !to || shown != from) return;
    --from->users;
    ++to->users;
    shown = to;
}

// One GL texture holding many pictures, each framed by a copy of its own
// edge pixels, so that filtering at a picture's edge reads what it would
// read from the picture alone. Power-of-two sides, the least that take what
// the page holds, of at most kAtlasPageSide;
// a picture larger than that has a page of its own, exactly its size.
struct AtlasPage {
    int width = 0, height = 0;
    bool single = false;  // one picture, no frame around it
    std::vector<Texture*> members;
    unsigned glName = 0;  // owned by the renderer; 0 until uploaded
    // Where the next picture may go: rows of pictures, top to bottom.
    int rowX = 0, rowY = 0, rowHeight = 0;
    // Its pixels while worker threads put them together and the renderer
    // takes them up (a page of its own a band of rows at a time, a shared
    // page a piece at a time); null once the page is whole.
    std::shared_ptr<PagePixels> pending;
    int rowsUploaded = 0;
    int halfRowsUploaded = 0;  // of its half size made on the CPU (see TextureCache::assemble)
    int piecesUploaded = 0;
};

// A picture framed in its place on a shared page (or the page's white
// square), on its way to the page's texture: its pixels (width x height, top
// row first, the place's top-left at x, y) and, when the page's half size is
// made on the CPU, that place's half size (the place then starts on even
// pixels and has even sides, so it is the page's half size there).
struct PagePiece {
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<uint8_t> rgba, half;
    size_t bytes() const { return rgba.size() + half.size(); }
};

// A picture of a screen named before the screen is asked for: what its
// preparation will place, found by building the screen where nothing of the
// build is seen (Director::prepareNext).
struct PlannedPicture {
    std::string name;
    std::string path;
    std::vector<unsigned char> embedded;
    int width = 0, height = 0;
    float scale = 1;        // of the art it comes from
    bool expected = false;  // swapped in while the screen shows, not drawn at its start
    int shownBy = -1;       // an expected picture: the planned picture it shows in place of
};

inline constexpr int kAtlasPageSide = 2048;
// Every picture on a page is framed by this many copies of its edge pixels.
inline constexpr int kAtlasBorder = 1;
// Art at a scale above 1 is framed by two, starts on an even pixel of its page
// and takes a place of even sides: on the page's half size (its mipmap) a
// picture at scale 2 is then the same picture at scale 1, framed by one.
inline int atlasBorderOf(const Texture& t) { return t.scale > 1 ? 2 : kAtlasBorder; }
// Each page holds a small white square at its top-left corner: untextured
// quads sample its centre and so batch with the page's pictures.
inline constexpr int kAtlasWhiteSide = 4;
inline constexpr float kAtlasWhiteCentre = kAtlasBorder + kAtlasWhiteSide / 2.0f;

// The picture (top row first) with a frame of its own edge pixels, into
// `out` (`stride` pixels a row) with its top-left pixel at (x, y).
void copyFramed(const uint8_t* rgba, int width, int height, uint8_t* out, int stride, int x, int y, int border);

class TextureCache {
public:
    // Pictures are found through `files` (names as given without one).
    explicit TextureCache(FileSystem* files = nullptr);
    ~TextureCache();

    // Never null: a missing picture gives a 0 x 0 texture, logged once.
    Texture* get(const std::string& picture);
    // The picture by name if the cache holds it; nothing is read, logged or
    // counted as asked for.
    Texture* find(const std::string& picture) const {
        auto it = textures_.find(picture);
        return it == textures_.end() ? nullptr : it->second.get();
    }
    // Pictures a screen may swap in by name while it shows (frame lists,
    // pictures picked from a table): asked for while the screen is built, so
    // they are on its pages, decoded and uploaded, before its first frame.
    // `shownBy` (the picture drawn where they will show, if known) puts them
    // on that picture's page, so swapping them in keeps the draw calls.
    void expect(const std::vector<std::string>& pictures, Texture* shownBy = nullptr);
    // For textures built in memory (embedded particle images). Only the PNG
    // header is read here; the pixels are decoded when the picture is placed.
    Texture* getFromMemory(const std::string& key, const unsigned char* png, size_t size);
    // Reads the picture's pixels into `rgba`; false (logged once, and never
    // tried again) when its file cannot be read.
    bool decode(Texture* t);
    // Lets the decoded pixels go (they are on the GPU now, or not wanted).
    static void releasePixels(Texture* t);
    // Decodes without touching the cache: safe on any thread.
    static bool decodePixels(const Texture& t, int& width, int& height, std::vector<uint8_t>& rgba);
    // Forgets every picture nobody shows; the ones still shown stay loaded.
    void removeAll();
    size_t size() const { return textures_.size(); }
    // Decoded pixels held in memory, in bytes.
    size_t decodedBytes() const;
    // Pictures decoded so far, each one on its way to a page on the GPU.
    long picturesDecoded() const { return picturesDecoded_; }
    // Pictures a frame had to wait for: needed when they first showed and not
    // decoded or uploaded ahead.
    long picturesWaitedFor() const { return picturesWaitedFor_; }
    // A screen's preparation (placing, decoding and uploading what it may
    // show) runs between these; the renderer opens one for each screen.
    void beginPreparation() { ++preparing_; }
    void endPreparation() { --preparing_; }
    bool isPreparing() const { return preparing_ > 0; }
    // Hears every picture decoded, and whether a preparation decoded it
    // (tests and benchmarks find what a showing screen decoded late).
    void setDecodeWatch(std::function<void(const Texture&, bool preparing)> watch) { decodeWatch_ = std::move(watch); }
    // The renderer of the moment, told the GL names of dropped pages.
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    // Every picture name asked for, for the missing-asset report.
    const std::vector<std::string>& requested() const { return requested_; }
    const std::vector<std::string>& missing() const { return missing_; }

    // --- Atlas pages ----------------------------------------------------------
    // The pictures asked for since the last call, in the order first asked
    // (a screen's build asks for everything it shows); the list starts afresh.
    std::vector<Texture*> takeRequestedSinceMark();
    // A frame is drawn: what was asked for since (and not taken by a
    // preparation) is the showing screen's, asking by name as it plays, and
    // not the next screen's, so the list starts afresh.
    void frameDrawn() { requestedSinceMark_.clear(); }
    // The pictures expected since the last call, each with the picture it
    // will show in place of (or null); the list starts afresh.
    struct Expected {
        Texture* picture;
        Texture* shownBy;
    };
    std::vector<Expected> takeExpectedSinceMark();
    // The pictures of the latest preparation keep their places on the pages
    // while their screen runs, shown or not: a picture shown late never takes
    // the place of one the running screen may still swap in, and their pages
    // stay. The preparation before stays pinned too (its screen may still
    // run, going out in a transition) until releaseEarlierPins().
    void pinPrepared(const std::vector<AtlasPage*>& pages);
    // True when there were earlier pins to release.
    bool releaseEarlierPins() {
        const bool had = oldestPinned_ != pinGeneration_;
        oldestPinned_ = pinGeneration_;
        return had;
    }
    bool isPinned(const Texture* t) const { return t->pinnedFor > 0 && t->pinnedFor >= oldestPinned_; }
    // Places the pictures (in drawing order) on new pages, together: pictures
    // close in the order share a page. Pictures already placed move, so a
    // screen's pictures sit on its own pages. Returns the new pages.
    // Each expected picture follows the picture it shows in place of; those
    // with none shown go after all, onto these pages or pages of their own.
    std::vector<AtlasPage*> placeTogether(const std::vector<Texture*>& inDrawingOrder,
                                          const std::vector<Expected>& expected = {});
    // Places one picture that a screen shows late: on `near` (the page of the
    // pictures drawn next to it) if it has room, or in the place of a picture
    // on it that nobody shows any more and that is at least as large; else on
    // the newest page with room, or on a new page (returned; null when it
    // went onto a page already there).
    AtlasPage* placeLate(Texture* t, AtlasPage* near = nullptr);
    // A second texture for the same picture, for a screen that shows it while
    // another still draws the first from that screen's page: the cache hands
    // out the twin from now on, and keeps the first until nobody shows it.
    Texture* twin(Texture* t);
    // The earlier texture of the same picture, if it is still on the GPU:
    // what the outgoing screen draws while the twin's page is on its way.
    Texture* uploadedEarlierTwin(const Texture* t) const;
    // Pages none of whose pictures are shown (or pinned) any more are dropped;
    // their pictures are placed again when next shown. Pages in `keep` stay.
    void dropUnusedPages(const std::vector<AtlasPage*>& keep = {});
    const std::vector<std::unique_ptr<AtlasPage>>& pages() const { return pages_; }

    // --- Pages put together ahead -----------------------------------------------
    // The page's pixels are put together on worker threads (each picture
    // decoded and framed) while frames go on. `withHalfSize`: the page's half
    // size (its next mipmap level, as the GPU would make it) is made there
    // too. A page of its own is its picture as decoded (its half size made
    // once it is); a shared page comes as pieces, a picture framed in its
    // place each, with that place's half size, taken up as they come, so no
    // whole copy of a shared page is held.
    void assemble(AtlasPage* page, bool withHalfSize = false);
    bool isAssembled(const AtlasPage* page) const;
    // A shared page being put together: it comes in pieces.
    bool comesInPieces(const AtlasPage* page) const;
    // Its pieces framed so far, at least one (if any is ready) and then as
    // many as `budget` bytes take (0: every piece, waited for); they are the
    // caller's to take up, and are not kept.
    std::vector<PagePiece> takePieces(AtlasPage* page, size_t budget);
    bool hasReadyPiece(const AtlasPage* page) const;
    // Every piece of the page is framed and taken.
    bool allPiecesTaken(const AtlasPage* page) const;
    // Waits until every page being put together now is (tests, whose frames
    // must not depend on how fast the worker threads are).
    void waitForAssembly();
    // A page of its own: its pixels (width * height * 4, top row first),
    // waited for if they are not together yet; null when the page is not
    // being assembled (or comes in pieces).
    const uint8_t* assembledPixels(AtlasPage* page);
    // Its half size ((width / 2) x (height / 2)), waited for likewise; null
    // when it was not asked for (or there was no memory for it).
    const uint8_t* assembledHalfSize(AtlasPage* page);
    // The page's first `rows` rows (and its half size's first `halfRows`) are
    // on the GPU: their pixels go back to the system while the rest goes up.
    // Asked for again (a new context, another renderer), the page is put
    // together anew.
    void uploadedRows(AtlasPage* page, int rows, int halfRows);
    // The page is on the GPU: its pixels go, its pictures count as uploaded,
    // and those that could not be read are logged (once: never tried again).
    void finishAssembly(AtlasPage* page);
    void noteWaited(long pictures) { picturesWaitedFor_ += pictures; }
    // Pixels on their way to the GPU, in bytes: pages being put together (and
    // their half sizes, and shared pages' pieces not taken up yet), and
    // pictures decoded but not framed yet.
    struct PixelsHeld {
        size_t pages = 0, decoded = 0;
    };
    static PixelsHeld pixelsHeld();
    // Memory freed by the decoders' threads goes back to the system.
    static void returnFreedMemory();
    // Page-sized blocks (texture storage, decoded pictures) are mapped on
    // their own, so freeing them gives them back; set once, for the process.
    static void keepLargeBlocksApart();

    // The pictures of a screen that will be asked for next, placed now on
    // pages of their own as its preparation would place them (the pages
    // returned, to be assembled and uploaded ahead). A later plan replaces it.
    std::vector<AtlasPage*> placeAhead(const std::vector<PlannedPicture>& plan);
    bool hasAhead() const { return !aheadPages_.empty(); }
    // The screen is asked for: each of its pictures planned ahead takes its
    // place on the pages made ahead; the others are placed together as
    // placeTogether() would. Returns the screen's pages; planned pages it
    // does not show are dropped.
    std::vector<AtlasPage*> adoptAhead(const std::vector<Texture*>& inDrawingOrder,
                                       const std::vector<Expected>& expected = {});

private:
    std::vector<AtlasPage*> placeInto(std::vector<std::unique_ptr<AtlasPage>>& into,
                                      const std::vector<Texture*>& inDrawingOrder,
                                      const std::vector<Expected>& expected);
    // What placeTogether places: the drawn pictures each followed by those
    // shown in its place, then the expected ones that follow none (`rest`).
    static std::vector<Texture*> placementItems(const std::vector<Texture*>& inDrawingOrder,
                                                const std::vector<Expected>& expected, std::vector<Texture*>& rest);
    void dropAhead();
    PictureWorkers& workers();
    // Its pixels are being put together, or are, from the rows still to go up on.
    static bool hasPixelsFor(const AtlasPage* page);
    void unplace(Texture* t);
    void dropPage(AtlasPage* page);
    void remember(Texture* t);
    // Finds or reads the picture's header, without marking it as asked for by the build.
    Texture* load(const std::string& picture);

    void dropRetired();
    // Logged once a name: a picture with pixels that no page took.
    void reportUnplaced(const Texture* t);
    void noteDecoded(const Texture& t, bool preparing);

    std::map<std::string, std::unique_ptr<Texture>> textures_;
    std::vector<std::unique_ptr<Texture>> retired_;  // replaced by a twin, still shown
    std::vector<std::unique_ptr<AtlasPage>> pages_;
    std::vector<Texture*> requestedSinceMark_;
    std::vector<std::string> requested_;
    std::vector<std::string> missing_;
    std::vector<std::string> unplaceable_;
    std::vector<Expected> expectedSinceMark_;
    FileSystem* files_ = nullptr;
    Renderer* renderer_ = nullptr;
    long picturesDecoded_ = 0;
    long picturesWaitedFor_ = 0;
    int preparing_ = 0;
    int pinGeneration_ = 0, oldestPinned_ = 1;
    std::function<void(const Texture&, bool)> decodeWatch_;
    std::vector<std::unique_ptr<AtlasPage>> aheadPages_;
    std::vector<std::unique_ptr<Texture>> aheadPictures_;  // stand-ins on aheadPages_ until adopted
    std::unique_ptr<PictureWorkers> workers_;
};

}  // namespace engine
