// Settings, pictures, sounds, files, the log and the random source.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>

#include "EngineTestFixture.h"
#include "actions/Action.h"
#include "core/Log.h"
#include "nodes/Sprite.h"

using namespace engine;

namespace {

// Hands back the raw bytes, so a comparison with an earlier copy covers the whole file, zero bytes
// included.
std::string readAll(const std::string& path) {
    std::string text;
    FileSystem::readFile(path, text);
    return text;
}

// The stream is a temporary that flushes and closes at the end of the statement, so the file is
// complete when this returns. An existing file is replaced, but the parent folder must already be
// there.
void writeAll(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The engine's store is the settings file here.
FileSettings& fileStore() { return dynamic_cast<FileSettings&>(settings()); }

// Joins operation, key and value with single spaces. A flush has neither key nor value, so it
// comes out as "flush" followed by two spaces, and the expected lists have to spell it that way.
std::vector<std::string> settingEvents(const RecordingListener& events) {
    std::vector<std::string> out;
    for (const RecordedEvent& e : events.ofKind("setting")) out.push_back(e.op + " " + e.name + " " + e.text);
    return out;
}

// --- Settings --------------------------------------------------------------------------

using SettingsTest = EngineTest;

TEST_F(SettingsTest, TheStoreLivesInTheWritableDirectory) {
    EXPECT_EQ(fileStore().path(), writableDir() + "settings.txt");
}

// The floats are compared exactly, so the text in the file must carry enough digits to give back
// the same value. The keys hold the characters that the format itself uses, such as spaces between
// fields, line ends between entries and the backslash.
TEST_F(SettingsTest, ValuesRoundTripThroughTheFile) {
    FileSettings& s = fileStore();
    s.setFloat("Scale_Ratio", 0.9f);
    s.setBool("Ad_Gravity_Bottom", true);
    s.setBool("a key with spaces", false);
    s.setFloat("odd\\key\nwith a line break", -1.5e-7f);
    ASSERT_TRUE(s.flush());

    // A second store on the same path has nothing in memory, so what it returns must have come
    // from the file.
    FileSettings reread(s.path());
    EXPECT_EQ(reread.getFloat("Scale_Ratio"), 0.9f);
    EXPECT_TRUE(reread.getBool("Ad_Gravity_Bottom"));
    EXPECT_TRUE(reread.has("a key with spaces"));
    // The fallback is the opposite of the stored value, so false can come back only if the entry
    // was really read.
    EXPECT_FALSE(reread.getBool("a key with spaces", true));
    EXPECT_EQ(reread.getFloat("odd\\key\nwith a line break"), -1.5e-7f);
}

TEST_F(SettingsTest, MissingKeysAndOtherTypesGiveTheFallback) {
    FileSettings& s = fileStore();
    s.setFloat("f", 2);
    EXPECT_TRUE(s.getBool("never stored", true));
    EXPECT_EQ(s.getFloat("never stored", 7), 7);
    EXPECT_TRUE(s.getBool("f", true));
}

TEST_F(SettingsTest, WritesStayInMemoryUntilFlushed) {
    FileSettings& s = fileStore();
    s.setBool("isAdColonyAdAvailable", true);
    // The temporary store reads the file as it is on disk at this moment, while s still holds the
    // unflushed value.
    EXPECT_FALSE(FileSettings(s.path()).has("isAdColonyAdAvailable"));
    s.flush();
    EXPECT_TRUE(FileSettings(s.path()).getBool("isAdColonyAdAvailable"));
}

TEST_F(SettingsTest, ListenersHearEveryWriteAndFlush) {
    FileSettings& s = fileStore();
    s.setFloat("Scale_Ratio", 1.0f);
    s.flush();
    s.setBool("Ad_Gravity_Bottom", true);
    s.setFloat("ratio", 0.9f);
    EXPECT_EQ(settingEvents(events()),
              (std::vector<std::string>{"setFloat Scale_Ratio 1", "flush  ", "setBool Ad_Gravity_Bottom true",
                                        "setFloat ratio 0.9"}));
}

TEST_F(SettingsTest, AnInterruptedFlushLeavesThePreviousFileWhole) {
    FileSettings& s = fileStore();
    s.setFloat("Scale_Ratio", 0.9f);
    s.flush();
    // Taken after a completed flush, as the reference for the check that loading next to leftovers
    // changes nothing in the good file.
    const std::string good = readAll(s.path());
    // Writers killed mid-flush leave half-written temporary files next to the
    // good one (the name older builds shared, and one of a writer of its own,
    // whose process is gone).
    const std::string leftovers[] = {s.path() + ".tmp", s.path() + ".tmp.999999999.7"};
    // The text stops in the middle of a key, so a store that picked up a leftover instead of the
    // good file would lose the 0.9.
    for (const std::string& leftover : leftovers) writeAll(leftover, "float Scale_Ra");
    FileSettings reread(s.path());
    EXPECT_EQ(reread.getFloat("Scale_Ratio"), 0.9f);
    EXPECT_EQ(readAll(s.path()), good);
    // The next flush replaces the file cleanly and clears them away.
    reread.setBool("b", true);
    ASSERT_TRUE(reread.flush());
    for (const std::string& leftover : leftovers) EXPECT_FALSE(std::filesystem::exists(leftover)) << leftover;
    EXPECT_TRUE(FileSettings(s.path()).getBool("b"));
    // A default-made directory iterator marks the end, so the distance is the number of entries in
    // the folder. One entry means that neither a leftover nor this flush's own temporary file
    // remains.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(writableDir()), {}), 1) << "only settings.txt";

    // The temporary file of a writer that still runs is its own business.
    const std::string living = s.path() + ".tmp." + std::to_string(::getppid()) + ".3";
    // The number after ".tmp." is the id of the writing process. The parent's id belongs to a
    // running process, unlike 999999999 above, which is beyond the ids Linux gives out.
    writeAll(living, "float Scale_Ra");
    ASSERT_TRUE(reread.flush());
    EXPECT_TRUE(std::filesystem::exists(living));
}

// Writes fail with EFBIG past this size, as a full disk fails them, for root too.
class FileSizeLimit {
public:
    // Crossing the limit raises SIGXFSZ, which ends the process by default; with the signal
    // ignored, the write returns EFBIG instead. It is therefore ignored before the limit drops.
    // Only the soft limit changes, because a process without privileges could not raise a lowered
    // hard limit again. The limit holds for the whole process, so keep the object's scope short.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undoes the constructor in reverse: the limit goes up first, so that no write can meet the
    // low limit with the default signal action back in place.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

// Fails a flush partway through writing and checks three places afterwards: the file keeps its old
// bytes, memory keeps the new value, and the folder holds no temporary file.
TEST_F(SettingsTest, AFlushThatFailsBeforeTheNewFileIsCompleteKeepsTheOldOne) {
    FileSettings& s = fileStore();
    s.setFloat("Scale_Ratio", 0.9f);
    ASSERT_TRUE(s.flush());
    const std::string good = readAll(s.path());
    s.setFloat("Scale_Ratio", 0.5f);
    // The hundred keys alone take more than 900 bytes, so the new file is sure to pass the
    // 512-byte limit set below.
    for (int i = 0; i < 100; ++i) s.setBool("padding " + std::to_string(i), true);
    // Drops what earlier steps recorded, so the single log line counted below belongs to the
    // failing flush.
    events().clear();
    {
        FileSizeLimit limit(512);  // the new file runs out of room halfway
        EXPECT_FALSE(s.flush());
    }
    EXPECT_EQ(readAll(s.path()), good);
    EXPECT_EQ(FileSettings(s.path()).getFloat("Scale_Ratio"), 0.9f);
    EXPECT_EQ(s.getFloat("Scale_Ratio"), 0.5f);  // kept in memory for the next flush
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(writableDir()), {}), 1) << "no temporary file left";
    ASSERT_EQ(events().logLines().size(), 1u);
    EXPECT_NE(events().logLines()[0].find(std::strerror(EFBIG)), std::string::npos) << events().logLines()[0];
}

// Runs one store through a series of failing and working flushes. The log follows the change
// between the two states and not each result, while the return value reports every flush
// truthfully.
TEST_F(SettingsTest, AFolderThatCannotBeWrittenIsSaidOnceAndAgainWhenItCanBe) {
    FileSettings& s = fileStore();
    int failWith = 0;
    // Stands in for the store's file writing: a nonzero failWith is returned as the error, and
    // zero passes the call on to the real writer. The lambda reads failWith by reference, so the
    // loop can change the answer before each flush.
    s.setWriter([&](const std::string& path, const std::string& text) {
        return failWith ? failWith : FileSettings::writeFile(path, text);
    });
    struct Flush {
        int error;        // what the folder answers; 0 when it takes the file
        size_t newLines;  // what the log says about this flush
        const char* says;
    };
    // Three ENOSPC failures in a row give one line, the first success after them gives one, and a
    // second success gives none. EACCES straight after EROFS is silent too: a different error in
    // the same run of failures is not news.
    const Flush flushes[] = {
        {ENOSPC, 1, std::strerror(ENOSPC)},
        {ENOSPC, 0, ""},
        {ENOSPC, 0, ""},
        {0, 1, "written again"},
        {0, 0, ""},
        {EROFS, 1, std::strerror(EROFS)},
        {EACCES, 0, ""},
        {0, 1, "written again"},
    };
    float ratio = 1;
    for (const Flush& f : flushes) {
        failWith = f.error;
        // Each round stores a new value, so a file left over from an earlier round cannot pass the
        // read-back. The fourth flush, the first to succeed, must write about 0.8, not the 0.95 of
        // the first failed one.
        ratio -= 0.05f;
        s.setFloat("Scale_Ratio", ratio);  // the view scale, as the host sets it
        events().clear();
        EXPECT_EQ(s.flush(), f.error == 0);
        const auto lines = events().logLines();
        // Stops the test on a wrong count, because lines[0] below must exist whenever a line is
        // expected.
        ASSERT_EQ(lines.size(), f.newLines) << f.says;
        if (f.newLines) {
            EXPECT_NE(lines[0].find(f.says), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find(s.path()), std::string::npos) << lines[0];
        }
        EXPECT_EQ(s.getFloat("Scale_Ratio"), ratio) << "kept for the session";
        if (f.error == 0) {
            EXPECT_EQ(FileSettings(s.path()).getFloat("Scale_Ratio"), ratio) << "kept for the next launch";
        }
    }
}

// The lock is only a courtesy between writers: the flush may wait for it for a time, but has to go
// on and succeed without it. A flush that waited without end would hang here, since the lock is
// released only afterwards.
TEST_F(SettingsTest, APeerStuckWithTheFolderLockedDelaysAFlushButDoesNotStopIt) {
    FileSettings& s = fileStore();
    const int peer = ::open(writableDir().c_str(), O_RDONLY | O_DIRECTORY);
    // A flock lock belongs to the open file description, not to the process. Holding it through a
    // descriptor of the test's own therefore blocks others in this process as a separate program
    // would.
    ASSERT_EQ(::flock(peer, LOCK_EX), 0);
    s.setFloat("Scale_Ratio", 0.9f);
    EXPECT_TRUE(s.flush());
    ::close(peer);
    EXPECT_EQ(FileSettings(s.path()).getFloat("Scale_Ratio"), 0.9f);
}

TEST_F(SettingsTest, ADamagedFileIsLoggedAndReadAsEmpty) {
    // The first text has a good line before the bad one, yet Scale_Ratio must be absent: one bad
    // line discards the whole file. The others are a line of no known form, junk after a number,
    // binary data, and a key with a backslash right before the separating space. The binary one
    // needs its length of 10 spelled out, or the string would end at its first zero byte.
    const std::string damaged[] = {"float Scale_Ratio 0.9\nbool x maybe\n", "garbage\n", "float k 1.0junk\n",
                                   std::string("\x89PNG\r\n\x1a\n\0\0", 10), "bool trailing-backslash\\ true\n"};
    for (const std::string& text : damaged) {
        const std::string path = writableDir() + "damaged.txt";
        writeAll(path, text);
        // Must come before the store is made, since the constructor reads the file and logs the
        // damage.
        events().clear();
        FileSettings s(path);
        EXPECT_FALSE(s.has("Scale_Ratio")) << text;
        EXPECT_EQ(events().logLines().size(), 1u) << text;
        // The store goes on working: the next flush replaces the damaged file with a good one.
        s.setFloat("Scale_Ratio", 1.0f);
        ASSERT_TRUE(s.flush()) << text;
        EXPECT_EQ(FileSettings(path).getFloat("Scale_Ratio"), 1.0f) << text;
    }
}

// A store without a path works from memory and remembers that a flush was asked for. Setting the
// path then merges the file in, with memory winning: 0.9 replaces the file's 1, and
// Ad_Gravity_Bottom is taken over from the file.
TEST_F(SettingsTest, ValuesStoredBeforeTheFileIsKnownAreKeptAndWritten) {
    const std::string path = writableDir() + "later.txt";
    writeAll(path, "bool Ad_Gravity_Bottom true\nfloat Scale_Ratio 1\n");
    FileSettings s;
    s.setFloat("Scale_Ratio", 0.9f);
    EXPECT_TRUE(s.flush());  // nowhere to write yet
    s.setPath(path);
    EXPECT_EQ(s.getFloat("Scale_Ratio"), 0.9f);   // newer than the file's
    EXPECT_TRUE(s.getBool("Ad_Gravity_Bottom"));  // the file's other values are read
    // No flush is called after setPath, so the 0.9 found here was written by setPath itself.
    FileSettings reread(path);
    EXPECT_EQ(reread.getFloat("Scale_Ratio"), 0.9f);  // the flush asked for meanwhile reached the file
    EXPECT_TRUE(reread.getBool("Ad_Gravity_Bottom"));
}

// A flush does not create the missing folder; it fails with ENOENT until someone else makes it.
TEST_F(SettingsTest, AFlushThatCannotWriteReportsFailureAndSaysWhy) {
    FileSettings s(tempDir() + "no such folder/settings.txt");
    s.setBool("k", true);
    events().clear();
    EXPECT_FALSE(s.flush());
    EXPECT_FALSE(s.flush());
    ASSERT_EQ(events().logLines().size(), 1u) << "said once, not at every flush";
    EXPECT_NE(events().logLines()[0].find(std::strerror(ENOENT)), std::string::npos) << events().logLines()[0];
    EXPECT_TRUE(s.getBool("k"));  // still there in memory
    // The folder comes: the next flush writes it and says so.
    std::filesystem::create_directory(tempDir() + "no such folder");
    EXPECT_TRUE(s.flush());
    // The events are not cleared in between, so this counts the one failure line and the one
    // recovery line together.
    EXPECT_EQ(events().logLines().size(), 2u);
    EXPECT_TRUE(FileSettings(s.path()).getBool("k"));
}

// --- Pictures ----------------------------------------------------------------------------

using TextureTest = EngineTest;

// Width and height differ, so swapping them would show. Making the sprite reads just the size; the
// pixels arrive with decode, at four bytes each, which is 37 * 21 * 4 = 3108 bytes.
TEST_F(TextureTest, ASpriteTakesItsSizeFromThePictureHeader) {
    writePicture("prop.png", 37, 21);
    auto sprite = Sprite::create("prop.png");
    EXPECT_EQ(sprite->contentSize(), Size(37, 21));
    EXPECT_FALSE(sprite->texture()->decoded);
    ASSERT_TRUE(engine().textures().decode(sprite->texture()));
    EXPECT_EQ(sprite->texture()->rgba.size(), 37u * 21u * 4u);
}

// The second request for the same name adds no log line and no second entry to either list.
TEST_F(TextureTest, AMissingPictureGivesAnEmptySpriteAndOneLogLine) {
    auto first = Sprite::create("nowhere.png");
    auto second = Sprite::create("nowhere.png");
    EXPECT_EQ(first->contentSize(), Size(0, 0));
    EXPECT_EQ(second->contentSize(), Size(0, 0));
    EXPECT_EQ(events().logLines(), (std::vector<std::string>{"missing picture: nowhere.png"}));
    EXPECT_EQ(engine().textures().missing(), (std::vector<std::string>{"nowhere.png"}));
    EXPECT_EQ(engine().textures().requested(), (std::vector<std::string>{"nowhere.png"}));
}

// The file is found on the search path, but its header cannot be read, so it takes the same way as
// a picture that does not exist.
TEST_F(TextureTest, AnUnreadableFileCountsAsMissing) {
    writeAll(pictureDir() + "broken.png", "not a png at all, just text");
    auto sprite = Sprite::create("broken.png");
    EXPECT_EQ(sprite->contentSize(), Size(0, 0));
    EXPECT_EQ(engine().textures().missing(), (std::vector<std::string>{"broken.png"}));
}

TEST_F(TextureTest, EmptyingTheCacheKeepsPicturesStillShown) {
    writePicture("shown.png", 4, 4);
    writePicture("dropped.png", 4, 4);
    auto shown = Sprite::create("shown.png");
    // The sprite dies at the end of this statement, which leaves the cache as the last holder of
    // its picture. That is why removeAll takes the count from 2 to 1.
    Sprite::create("dropped.png");  // gone at once
    EXPECT_EQ(engine().textures().size(), 2u);
    engine().textures().removeAll();
    EXPECT_EQ(engine().textures().size(), 1u);
    EXPECT_EQ(shown->contentSize(), Size(4, 4));
    shown->setPicture("dropped.png");  // loaded again from its file
    EXPECT_EQ(shown->contentSize(), Size(4, 4));
}

TEST_F(TextureTest, PngRoundTripAndAFailedWriteLeavesNothing) {
    // Four pixels of four bytes, with alpha values of 255, 128, 0 and 40. The third is blue with
    // zero alpha, so its colour would be lost if colours were multiplied by alpha on the way.
    std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 10, 20, 30, 40};
    const std::string path = tempDir() + "image.png";
    ASSERT_TRUE(engine::writePng(path, 2, 2, rgba));
    int w = 0, h = 0;
    std::vector<uint8_t> back;
    ASSERT_TRUE(decodePng(path, w, h, back));
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(back, rgba);
    ASSERT_TRUE(readPngSize(path, w, h));

    const std::string nowhere = tempDir() + "missing folder/image.png";
    EXPECT_FALSE(engine::writePng(nowhere, 2, 2, rgba));
    // A 3 by 2 picture needs 24 bytes and the buffer has 16, so the call must refuse before it
    // touches the good file at that path.
    EXPECT_FALSE(engine::writePng(path, 3, 2, rgba));  // wrong pixel count
    EXPECT_FALSE(std::filesystem::exists(nowhere));
    EXPECT_FALSE(std::filesystem::exists(nowhere + ".tmp"));
    EXPECT_TRUE(decodePng(path, w, h, back));  // the earlier file is untouched
}

TEST_F(TextureTest, DecodingRejectsDamagedData) {
    // A correct PNG signature, then a header chunk that announces 13 bytes of data and ends before
    // the first of them. Checking the signature alone would let it through.
    const unsigned char junk[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    EXPECT_FALSE(decodePngMemory(junk, sizeof junk, w, h, rgba));
    EXPECT_FALSE(decodePngMemory(nullptr, 0, w, h, rgba));
}

// --- Sounds ------------------------------------------------------------------------------

using AudioTest = EngineTest;

TEST_F(AudioTest, EffectsGetIncreasingIdsAndListenersHearEveryOperation) {
    AudioEngine& a = engine().audio();
    // The content does not matter, because the fixture records the calls. The file has to exist so
    // that its name resolves to a full path.
    writeAll(pictureDir() + "click.mp3", "RIFF");
    EXPECT_EQ(a.playEffect("click.mp3"), 1u);
    EXPECT_EQ(a.playEffect("click.mp3", true), 2u);
    a.stopEffect(1);
    a.pauseAllEffects();
    a.resumeAllEffects();
    a.stopAllEffects();
    a.setEffectsVolume(0.5f);
    std::vector<std::string> ops;
    for (const RecordedEvent& e : events().ofKind("effect")) ops.push_back(e.op);
    EXPECT_EQ(ops, (std::vector<std::string>{"play", "play", "stop", "pauseAll", "resumeAll", "stopAll", "volume"}));
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"click.mp3", "click.mp3"}));
    EXPECT_EQ(audio().calls[0].path, pictureDir() + "click.mp3");  // resolved on the search path
    EXPECT_TRUE(audio().calls[1].loop);
    EXPECT_EQ(a.effectsVolume(), 0.5f);
}

// Volume changes carry the name of the current track, also while the volume is zero or the music
// is about to pause, and the paused state is kept apart from the volume.
TEST_F(AudioTest, TheMusicTrackAndItsVolume) {
    AudioEngine& a = engine().audio();
    a.playBackgroundMusic("MAIN SCREEN.mp3", true);
    a.setBackgroundMusicVolume(0);
    a.pauseBackgroundMusic();
    EXPECT_TRUE(a.isBackgroundMusicPaused());
    a.resumeBackgroundMusic();
    a.setBackgroundMusicVolume(0.3f);
    std::vector<std::string> ops;
    for (const RecordedEvent& e : events().ofKind("music")) ops.push_back(e.op + " " + e.name);
    EXPECT_EQ(ops, (std::vector<std::string>{"play MAIN SCREEN.mp3", "volume MAIN SCREEN.mp3", "pause MAIN SCREEN.mp3",
                                             "resume MAIN SCREEN.mp3", "volume MAIN SCREEN.mp3"}));
    EXPECT_FALSE(a.isBackgroundMusicPaused());
    EXPECT_EQ(a.backgroundMusicVolume(), 0.3f);
    EXPECT_TRUE(audio().calls.front().loop);
}

// Each call gets a nonzero id of its own even without a file, so callers can handle the effect as
// usual. The listeners then see the bare name, and the log line comes once per name.
TEST_F(AudioTest, AMissingSoundIsLoggedOnceAndStillPlaysById) {
    AudioEngine& a = engine().audio();
    const unsigned first = a.playEffect("gone.mp3");
    const unsigned second = a.playEffect("gone.mp3");
    EXPECT_NE(first, 0u);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(events().logLines(), (std::vector<std::string>{"missing sound: gone.mp3"}));
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"gone.mp3", "gone.mp3"}));
}

// --- Files, log, random, host ----------------------------------------------------------------

using ServiceTest = EngineTest;

TEST_F(ServiceTest, SearchPathsAreTriedInOrder) {
    const std::string early = tempDir() + "early/", late = tempDir() + "late/";
    std::filesystem::create_directories(early);
    std::filesystem::create_directories(late);
    writeAll(late + "both.txt", "late");
    writeAll(early + "both.txt", "early");
    writeAll(late + "late only.txt", "late");
    FileSystem fs;
    // The second folder is passed without its final slash; the paths found in it must still come
    // out with exactly one.
    fs.setSearchPaths({early, late.substr(0, late.size() - 1)});  // with or without the slash
    EXPECT_EQ(fs.fullPathFor("both.txt"), early + "both.txt");
    EXPECT_EQ(fs.fullPathFor("late only.txt"), late + "late only.txt");
    EXPECT_EQ(fs.fullPathFor("none.txt"), "");
    // An empty name joined to a search path would give the folder itself, which exists, so it has
    // to be answered with an empty path separately.
    EXPECT_EQ(fs.fullPathFor(""), "");
}

TEST_F(ServiceTest, TheWritablePathEndsWithASlashAndIsCreated) {
    FileSystem fs;
    fs.setWritablePath(tempDir() + "new/deeper");
    EXPECT_EQ(fs.writablePath(), tempDir() + "new/deeper/");
    EXPECT_TRUE(std::filesystem::is_directory(fs.writablePath()));
}

TEST_F(ServiceTest, AtomicWritesReplaceTheFileWhole) {
    const std::string path = tempDir() + "data.bin";
    ASSERT_TRUE(FileSystem::writeFileAtomically(path, "first"));
    // The length of 12 is given because the text holds a zero byte, at which a plain string
    // literal would be cut to "second".
    ASSERT_TRUE(FileSystem::writeFileAtomically(path, std::string("second\0bytes", 12)));
    EXPECT_EQ(readAll(path), std::string("second\0bytes", 12));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

// The message box takes its text first and its title second, but the log line puts the title in
// front. The recorded event keeps the title as its name.
TEST_F(ServiceTest, LogLinesAndMessageBoxesReachListeners) {
    log("Image Captured %s", "Successfully");
    log("trailing newline dropped\n");
    messageBox("Video is ready", "Notice");
    EXPECT_EQ(events().logLines(), (std::vector<std::string>{"Image Captured Successfully", "trailing newline dropped",
                                                             "message box: Notice: Video is ready"}));
    const auto boxes = events().ofKind("messageBox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].name, "Notice");
    EXPECT_EQ(boxes[0].text, "Video is ready");
}

// Seeding restarts the sequence from its beginning, so eight draws after the second seeding must
// equal the first eight, however many were drawn in between.
TEST_F(ServiceTest, TheSameSeedGivesTheSameSequence) {
    seedRandom(42);
    std::vector<uint32_t> first;
    for (int i = 0; i < 8; ++i) first.push_back(engine::arc4random());
    seedRandom(42);
    std::vector<uint32_t> second;
    for (int i = 0; i < 8; ++i) second.push_back(engine::arc4random());
    EXPECT_EQ(first, second);
    seedRandom(43);
    EXPECT_NE(engine::arc4random(), first[0]);
    useSystemRandom();
    engine::arc4random();  // the C library's; just callable
    seedRandom(1);
}

TEST_F(ServiceTest, HostCallsGoToTheChannelAndToListeners) {
    auto channel = std::make_unique<RecordingHostChannel>();
    // Taken before the move, which empties the unique_ptr. The engine owns the channel from then
    // on, so this pointer is good for as long as the engine keeps it.
    RecordingHostChannel* raw = channel.get();
    engine().setHost(std::move(channel));
    HostCall call;
    call.role = "activity";
    call.method = "openURL";
    call.signature = "(Ljava/lang/String;)V";
    call.args = {"market://details"};
    engine().callHost(call);
    ASSERT_EQ(raw->calls.size(), 1u);
    EXPECT_EQ(raw->calls[0].method, "openURL");
    ASSERT_EQ(events().ofKind("hostCall").size(), 1u);
    EXPECT_EQ(events().ofKind("hostCall")[0].toString(), "hostCall \"openURL\" activity market://details");
}

// A plain TEST, because the EngineTest fixture brings an engine of its own and the first check
// needs there to be none. Ending the inner engine must make the outer one current again.
TEST(EngineLifetime, EnginesNestAndTheNewestIsCurrent) {
    EXPECT_FALSE(Engine::exists());
    {
        Engine outer;
        outer.setLogToStderr(false);
        EXPECT_EQ(&Engine::current(), &outer);
        {
            Engine inner;
            EXPECT_EQ(&Engine::current(), &inner);
        }
        EXPECT_EQ(&Engine::current(), &outer);
        // A scene still running when its engine ends is taken down cleanly.
        auto scene = Scene::create();
        scene->addChild(Layer::create())->setTouchEnabled(true);
        outer.director().runWithScene(std::move(scene));
    }
    EXPECT_FALSE(Engine::exists());
}

// A node belongs to the engine current when it was made: an engine nested
// while it lives (a screen built ahead to learn its pictures, a test's own)
// takes none of its actions, timers or touches.
TEST(EngineLifetime, ANodeKeepsTheEngineItWasMadeIn) {
    Engine outer;
    outer.setLogToStderr(false);
    auto scene = Scene::create();
    Layer* layer = scene->addChild(Layer::create());
    outer.director().runWithScene(std::move(scene));
    int fired = 0;
    {
        Engine inner;
        inner.setLogToStderr(false);
        // The inner engine is current here, so a lookup of the current engine would send the
        // action and the timer to the wrong one. The checks that follow find nothing in the inner
        // engine.
        layer->runAction(moveTo(2.0f / 60, {10, 0}));
        layer->scheduleTimer(
            TimerKey{}, [&fired] { ++fired; }, 1.0f / 60, false);
        layer->setTouchEnabled(true);
        EXPECT_EQ(inner.actions().totalCount(), 0u);
        EXPECT_EQ(inner.touches().delegateCount(), 0u);
        inner.director().stepFrame(1.0f / 60);
    }
    EXPECT_TRUE(outer.touches().isRegistered(layer));
    // The move needs two frames and the timer one, so three frames finish both with one to spare,
    // and the count of 1 shows that the timer did not repeat.
    for (int i = 0; i < 3; ++i) outer.director().stepFrame(1.0f / 60);
    EXPECT_EQ(layer->positionX(), 10);
    EXPECT_EQ(fired, 1);
}

// One that outlives its engine reaches nothing, neither the gone engine nor
// a later one (made, as often as not, where the gone one was).
TEST(EngineLifetime, ANodeThatOutlivesItsEngineReachesNothing) {
    // Declared outside the block, so both nodes are still alive when the engine they were made in
    // is destroyed.
    std::unique_ptr<Sprite> sprite;
    std::unique_ptr<Layer> layer;
    {
        Engine gone;
        gone.setLogToStderr(false);
        sprite = Sprite::create();
        layer = Layer::create();
    }
    Engine later;
    later.setLogToStderr(false);
    // The node notices that its engine is gone and gives null, instead of a dangling pointer or
    // the engine that is current now. The calls below depend on this and do nothing.
    EXPECT_EQ(sprite->services(), nullptr);
    EXPECT_EQ(sprite->runAction(moveTo(1, {1, 1})), nullptr);
    sprite->scheduleUpdate();
    EXPECT_FALSE(sprite->isTimerScheduled(TimerKey{}));
    layer->setTouchEnabled(true);
    layer->setKeypadEnabled(true);
    auto scene = Scene::create();
    // Entering the running tree is where a layer with touch and keypad switched on would register
    // itself. Putting the orphans into the later engine's scene checks that they stay out of its
    // lists even then.
    scene->addChild(std::move(layer));
    scene->addChild(std::move(sprite));
    later.director().runWithScene(std::move(scene));
    EXPECT_EQ(later.actions().totalCount(), 0u);
    EXPECT_EQ(later.touches().delegateCount(), 0u);
    EXPECT_EQ(later.keypad().count(), 0u);
    // Runs a whole frame over the orphans, so that an update scheduled above would get its chance
    // to reach the engine that is gone.
    later.director().stepFrame(1.0f / 60);
}

}  // namespace
