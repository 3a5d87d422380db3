/*
 * Follows preferences from typed values through their JSON text to prefs.json on disk, and checks
 * what happens when the file is damaged, cannot be written or is being saved as the process dies.
 * A typical test changes values through Prefs or a PrefsStore, saves, and then builds another
 * PrefsStore on the same directory; its constructor loads the file, so the values compared come
 * from disk and not from memory. Stores built inside a test share nothing with the engine's store
 * behind the Prefs calls except the directory. Loading can itself change that directory, by moving
 * a bad file aside or clearing leftovers of interrupted saves.
 */
#include "platform/services/prefs.h"

#include "platform/data/text_file.h"

#include "support/engine_fixture.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace fps;
using namespace fps::test;
namespace fs = std::filesystem;

namespace {

std::string read_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The stream closes on return, so the text is on file before the caller opens it again.
void write_text(const fs::path& p, const std::string& s) {
    std::ofstream out(p, std::ios::binary);
    out << s;
}

// Sorted because directory_iterator gives names in no particular order.
std::vector<std::string> dir_names(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Walks both maps in step, which relies on equal maps iterating in the same key order. On a
// mismatch, why receives the first differing pair. Types must match too: int 1 and float 1.0 count
// as different.
bool same_map(const PrefMap& a, const PrefMap& b, std::string* why = nullptr) {
    if (a.size() != b.size()) {
        if (why) *why = "sizes differ";
        return false;
    }
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
        bool eq = ia->first == ib->first && ia->second.index() == ib->second.index();
        // Index 1 is the float alternative of the value type. If the alternatives were reordered,
        // std::get<float> would throw here.
        if (eq && ia->second.index() == 1) {
            float x = std::get<float>(ia->second), y = std::get<float>(ib->second);
            // Comparing bytes tells -0.0 from 0.0, which == would not. Two NaNs count as equal
            // whatever their bits, since NaN is unequal even to itself and its payload need not
            // survive as text.
            eq = (std::isnan(x) && std::isnan(y)) || std::memcmp(&x, &y, sizeof x) == 0;
        } else if (eq) {
            eq = ia->second == ib->second;
        }
        if (!eq) {
            if (why)
                *why = "key " + ia->first + ": " + format_pref_value(ia->second) + " vs " + ib->first + ": " +
                       format_pref_value(ib->second);
            return false;
        }
    }
    return true;
}

class PrefsTest : public EngineTest {
protected:
    const fs::path& dir() const { return data_dir(); }
    fs::path file() const { return data_dir() / "prefs.json"; }
};

}  // namespace

// A value is not converted between types: the int 1000 read as a float gives the caller's default,
// or 0.0 without one, and not 1000.0.
TEST_F(PrefsTest, AbsentKeysAndOtherTypesReadAsTheDefault) {
    Prefs::set_int("Coins", 1000);
    Prefs::set_float("Volume", 0.5f);
    Prefs::set_string("Rifle1Equip", "On");

    EXPECT_EQ(Prefs::get_int("Coins"), 1000);
    EXPECT_EQ(Prefs::get_float("Volume"), 0.5f);
    EXPECT_EQ(Prefs::get_string("Rifle1Equip"), "On");

    // Each stored key read as the two other types, with and without a default.
    EXPECT_EQ(Prefs::get_float("Coins"), 0.0f);
    EXPECT_EQ(Prefs::get_float("Coins", 2.5f), 2.5f);
    EXPECT_EQ(Prefs::get_string("Coins"), "");
    EXPECT_EQ(Prefs::get_string("Coins", "x"), "x");
    EXPECT_EQ(Prefs::get_int("Volume"), 0);
    EXPECT_EQ(Prefs::get_int("Volume", 7), 7);
    EXPECT_EQ(Prefs::get_string("Volume", "y"), "y");
    EXPECT_EQ(Prefs::get_int("Rifle1Equip", 3), 3);
    EXPECT_EQ(Prefs::get_float("Rifle1Equip", 4.0f), 4.0f);

    EXPECT_EQ(Prefs::get_int("Absent"), 0);
    EXPECT_EQ(Prefs::get_int("Absent", -1), -1);
    EXPECT_EQ(Prefs::get_float("Absent"), 0.0f);
    EXPECT_EQ(Prefs::get_string("Absent"), "");
    EXPECT_FALSE(Prefs::has_key("Absent"));

    // A set of another type replaces the value and its type.
    Prefs::set_string("Coins", "many");
    EXPECT_EQ(Prefs::get_int("Coins", -5), -5);
    EXPECT_EQ(Prefs::get_string("Coins"), "many");

    Prefs::delete_key("Coins");
    EXPECT_FALSE(Prefs::has_key("Coins"));
    Prefs::delete_all();
    EXPECT_TRUE(Prefs::store().values().empty());
}

TEST_F(PrefsTest, ValuesSurviveSaveAndReloadExactly) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Whole and Big have no fraction but must come back as floats, so the type has to be stored
    // with the number. The explicit lengths of Controls and Nul count raw bytes; without the 3,
    // Nul would end at its zero byte and hold just "a".
    PrefMap want = {
        {"IntMin", std::numeric_limits<int32_t>::min()},
        {"IntMax", std::numeric_limits<int32_t>::max()},
        {"Zero", 0},
        {"Tenth", 0.1f},
        {"NegZero", -0.0f},
        {"Denormal", std::numeric_limits<float>::denorm_min()},
        {"FloatMax", std::numeric_limits<float>::max()},
        {"Whole", 16777216.0f},
        {"Big", 1e20f},
        {"NaN", nan},
        {"Inf", inf},
        {"NegInf", -inf},
        {"Empty", std::string()},
        {"Quotes", std::string("say \"hi\" \\ back\\slash")},
        {"Controls", std::string("line\nfeed\ttab\r\x01\x1f", 16)},
        {"Nul", std::string("a\0b", 3)},
        {"Persian", std::string("\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85")},
        {"Emoji", std::string("\xf0\x9f\x98\x80")},
        // Keys are text, never paths or markup.
        {"../../etc/passwd", 1},
        {"/abs", 2},
        {"", 3},
        {"a\"b\\c\nd", 4},
        {"\xd8\xb3\xda\xa9\xd9\x87", std::string("coins")},
    };
    for (const auto& [k, v] : want) {
        if (auto* i = std::get_if<int32_t>(&v))
            Prefs::set_int(k, *i);
        else if (auto* f = std::get_if<float>(&v))
            Prefs::set_float(k, *f);
        else
            Prefs::set_string(k, std::get<std::string>(v));
    }
    ASSERT_TRUE(Prefs::save());
    // A save must leave no temporary file beside the real one.
    EXPECT_THAT(dir_names(dir()), ::testing::ElementsAre("prefs.json"));

    PrefsStore reloaded(dir());
    std::string why;
    EXPECT_TRUE(same_map(reloaded.values(), want, &why)) << why;
    // A store that has just loaded takes the file as its baseline, so it reports no changes.
    EXPECT_TRUE(reloaded.changes().empty());
    EXPECT_TRUE(std::signbit(reloaded.get_float("NegZero")));
}

TEST(PrefsFormat, EveryFloatBitPatternReadsBackExactly) {
    // The loop draws a sample of 200000 of the 2^32 patterns. The standard fixes the output of
    // mt19937 for a given seed, so a failure can be repeated. About one pattern in 256 is an
    // infinity or a NaN.
    std::mt19937 rng(99);
    PrefMap m;
    for (int i = 0; i < 200000; ++i) {
        uint32_t bits = rng();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        m.insert_or_assign(fmt::format("k{}", i), f);
    }
    PrefsParseResult r = parse_prefs_text(serialize_prefs(m));
    ASSERT_TRUE(r.ok) << r.error;
    std::string why;
    EXPECT_TRUE(same_map(r.values, m, &why)) << why;
}

TEST_F(PrefsTest, TextThatIsNotUtf8IsStoredWithReplacementCharacters) {
    // ff is one bad byte, and c3 starts a two-byte character that "(" cannot finish, so each gives
    // one replacement and "(" is kept. In the key below, e2 82 is a single character cut short and
    // gives one replacement, not two.
    Prefs::set_string("Name", std::string("ok\xff\xc3(end"));
    Prefs::set_int(std::string("bad\xe2\x82key"), 1);
    EXPECT_TRUE(log().contains(LogLevel::Warning, "not valid UTF-8"));
    // Read before any save: the text is repaired when it is set, so memory and file agree.
    EXPECT_EQ(Prefs::get_string("Name"), "ok\xef\xbf\xbd\xef\xbf\xbd(end");
    EXPECT_EQ(Prefs::get_int("bad\xef\xbf\xbdkey"), 1);
    ASSERT_TRUE(Prefs::save());
    PrefsStore reloaded(dir());
    std::string why;
    EXPECT_TRUE(same_map(reloaded.values(), Prefs::store().values(), &why)) << why;
}

TEST_F(PrefsTest, ChangesListNetDifferencesFromTheLoadedFileInFirstTouchOrder) {
    {
        PrefsStore first(dir());
        first.set_int("Coins", 100);
        first.set_string("Rifle1Equip", "On");
        first.set_float("Volume", 1.0f);
        ASSERT_TRUE(first.save());
    }
    // The engine's store is first used here, after the block above has written the file, so it
    // loads those values as the baseline for changes(). Using it earlier in the test could leave
    // it with an empty baseline.
    PrefsStore& s = Prefs::store();
    s.set_float("Volume", 0.5f);  // changed
    s.set_int("Coins", 500);      // changed and back: no net change
    s.set_int("Coins", 100);
    s.set_int("Hearts", 2);       // added
    s.delete_key("Rifle1Equip");  // deleted
    s.set_string("Temp", "x");    // added and deleted: nothing
    s.delete_key("Temp");

    auto c = s.changes();
    // Five keys were touched. Coins is back at its loaded value and Temp neither began nor ended
    // as a value, so both drop out, and the other three keep the order of their first touch.
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].key, "Volume");
    EXPECT_EQ(format_pref_value(*c[0].old_value), "1.0");
    EXPECT_EQ(format_pref_value(*c[0].new_value), "0.5");
    EXPECT_EQ(c[1].key, "Hearts");
    EXPECT_FALSE(c[1].old_value.has_value());
    EXPECT_EQ(std::get<int32_t>(*c[1].new_value), 2);
    EXPECT_EQ(c[2].key, "Rifle1Equip");
    EXPECT_EQ(format_pref_value(*c[2].old_value), "\"On\"");
    EXPECT_FALSE(c[2].new_value.has_value());

    // Saving does not reset the record: it is about the whole session.
    ASSERT_TRUE(s.save());
    EXPECT_EQ(s.changes().size(), 3u);
}

TEST_F(PrefsTest, SceneSwapSavesChangedValuesOnly) {
    Prefs::set_int("Coins", 5);
    engine().set_scene(std::make_unique<Scene>("Next"));
    ASSERT_TRUE(fs::exists(file()));
    EXPECT_EQ(PrefsStore(dir()).get_int("Coins"), 5);

    // With the file gone, any write by the next scene swap would show as the file coming back.
    fs::remove(file());
    engine().set_scene(std::make_unique<Scene>("Again"));
    EXPECT_FALSE(fs::exists(file())) << "nothing changed, so nothing is written";

    Prefs::set_int("Coins", 6);
    engine().set_scene(std::make_unique<Scene>("Third"));
    EXPECT_EQ(PrefsStore(dir()).get_int("Coins"), 6);
}

// Saves inside a batch (batches nest) are held back; the outermost batch's end writes once, and
// only if a save was asked for.
TEST_F(PrefsTest, ABatchWritesTheFileOnceAtItsEnd) {
    PrefsStore& store = Prefs::store();
    const int writes = store.writes();
    {
        const PrefsBatch outer;
        Prefs::set_int("Coins", 10);
        // Inside a batch save() reports success although nothing is on disk yet, so its result
        // says nothing about the later write.
        EXPECT_TRUE(Prefs::save());
        {
            const PrefsBatch inner;
            Prefs::set_int("PlayerLevel", 20);
            Prefs::save();
        }
        EXPECT_FALSE(fs::exists(file())) << "nothing is written before the outer batch ends";
        Prefs::set_float("AllDeadZombies", 30);
        Prefs::save();
    }
    // Three saves were asked for, one of them in the inner batch, and together they cost one
    // write.
    EXPECT_EQ(store.writes(), writes + 1);
    PrefsStore disk(dir());
    EXPECT_EQ(disk.get_int("Coins"), 10);
    EXPECT_EQ(disk.get_int("PlayerLevel"), 20);
    EXPECT_FLOAT_EQ(disk.get_float("AllDeadZombies"), 30);

    { const PrefsBatch idle; }
    EXPECT_EQ(store.writes(), writes + 1) << "a batch without a save writes nothing";
    Prefs::save();
    EXPECT_EQ(store.writes(), writes + 2) << "after the batch a save writes at once";
}

TEST_F(PrefsTest, SetDataDirReloadsFromTheNewDirectory) {
    fs::path other = dir() / "other";
    {
        PrefsStore s(other);
        s.set_string("Where", "other");
        // The directory "other" does not exist before this; saving creates it.
        ASSERT_TRUE(s.save());
    }
    Prefs::set_int("Here", 1);  // made in dir(), never saved
    Prefs::set_data_dir(other);
    EXPECT_TRUE(log().contains(LogLevel::Warning, "drops values not saved"));
    EXPECT_EQ(Prefs::get_string("Where"), "other");
    EXPECT_FALSE(Prefs::has_key("Here"));
    EXPECT_EQ(Prefs::store().dir(), other);
}

// A child process saves ever-growing content in a loop and is killed at a random moment; the
// file must then hold exactly one complete version: the last one the child reported as saved,
// or the one it was saving when it died.
namespace {

// Builds the content from v alone, so the parent can work out what any version must hold. For v =
// 100 the payload is 5300 % 4000 + 100 = 1400 times 'w', with 100 keys. The size jumps up and
// down: v = 75 gives 4050 characters and v = 76 only 104, so a short version written over a long
// one in place would leave a visible tail.
PrefMap version_content(int v) {
    PrefMap m;
    m["version"] = v;
    m["payload"] = std::string(static_cast<size_t>(v) * 53 % 4000 + static_cast<size_t>(v),
                               static_cast<char>('a' + v % 26));
    for (int i = 0; i < v % 300; ++i)
        m["key" + std::to_string(i)] = static_cast<float>(i) * 0.25f + static_cast<float>(v);
    return m;
}

// Runs in the forked child and leaves only through _exit, which skips the exit handlers and static
// destructors inherited from the parent. Codes 3 and 4 tell a failed save from a failed report.
[[noreturn]] void save_forever(const fs::path& dir, int report_fd) {
    PrefsStore store(dir);
    // Carries on from the version on disk, so numbers keep rising across rounds; without a file
    // the first version saved is 0.
    int v = store.get_int("version", -1);
    for (int n = 0; n < 100000; ++n) {
        ++v;
        // The next version can have fewer keys: 299 has 299 numbered keys and 300 has none. Old
        // keys left in the store would make the file differ from version_content.
        store.delete_all();
        for (const auto& [k, val] : version_content(v)) {
            if (auto* i = std::get_if<int32_t>(&val))
                store.set_int(k, *i);
            else if (auto* f = std::get_if<float>(&val))
                store.set_float(k, *f);
            else
                store.set_string(k, std::get<std::string>(val));
        }
        if (!store.save()) ::_exit(3);
        // The report follows the save, so a reported version is certain to be on disk. A write
        // this small to a pipe is atomic, so the parent cannot read half a number.
        if (::write(report_fd, &v, sizeof v) != sizeof v) ::_exit(4);
    }
    ::_exit(0);
}

}  // namespace

TEST_F(PrefsTest, KilledWhileSavingLeavesTheOldOrTheNewFileNeverAPartialOne) {
    std::mt19937 rng(20240501);
    int file_version = -1;  // what the file held after the previous round
    int rounds_with_saves = 0;
    for (int round = 0; round < 80; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            // Does not return, so the child cannot run on into the parent's part of the loop.
            save_forever(dir(), fds[1]);
        }
        ::close(fds[1]);
        int reported = -1, v = 0;
        // Every other round lets the child finish one save first, so that many kills land in the
        // middle of the save loop however slow the machine; the others may hit it anywhere,
        // loading included.
        if (round % 2 == 0 && ::read(fds[0], &v, sizeof v) == sizeof v) reported = v;
        ::usleep(std::uniform_int_distribution<int>(0, round % 2 == 0 ? 10000 : 25000)(rng));
        ::kill(pid, SIGKILL);
        // The child is reaped before the pipe is drained. By then both write ends are closed, so
        // the reading loop collects the remaining reports and stops at end of file instead of
        // blocking.
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A normal exit means that a save or report failed, or that the loop ran out, and the
        // round would prove nothing about being killed.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself with " << WEXITSTATUS(status);

        while (::read(fds[0], &v, sizeof v) == sizeof v) reported = v;
        ::close(fds[0]);
        if (reported >= 0) ++rounds_with_saves;
        // The lowest version the file may hold. Without a report it is the version from the round
        // before. If that was 41 and the child died after saving 42 but before reporting it, floor
        // is 41 and the file holds floor + 1.
        int floor = reported >= 0 ? reported : file_version;

        PrefsFileRead r = read_prefs_file(file());
        ASSERT_TRUE(r.ok) << "round " << round << ": " << r.error;
        // A missing file is fine only as long as no save has been seen to finish in any round.
        if (r.missing) {
            ASSERT_EQ(floor, -1) << "round " << round << ": the file vanished";
            continue;
        }
        auto it = r.values.find("version");
        ASSERT_NE(it, r.values.end());
        int got = std::get<int32_t>(it->second);
        ASSERT_TRUE(got == floor || got == floor + 1)
            << "round " << round << ": file holds version " << got << ", last reported " << floor;
        std::string why;
        ASSERT_TRUE(same_map(r.values, version_content(got), &why)) << "round " << round << ": " << why;
        file_version = got;
    }
    // The 40 even rounds each wait for a report before the kill, so they alone reach this number;
    // odd rounds can only add to it.
    EXPECT_GE(rounds_with_saves, 40);
    // Leftovers of interrupted saves are cleared by the next load.
    PrefsStore last(dir());
    EXPECT_THAT(dir_names(dir()), ::testing::ElementsAre("prefs.json"));
}

// The content is a std::string because one case contains a zero byte, at which a C string would
// end.
struct BrokenFile {
    const char* name;
    std::string content;
};

TEST_F(PrefsTest, UnreadableFileIsMovedAsideReportedAndTheGameStartsEmpty) {
    std::string good = serialize_prefs(PrefMap{{"Coins", 1000}, {"Name", std::string("x")}});
    const std::vector<BrokenFile> cases = {
        {"empty", ""},
        {"whitespace only", " \n\t\n"},
        {"truncated", good.substr(0, good.size() / 2)},
        {"binary garbage", std::string("\x00\x01\xfe\xff", 4)},
        {"not an object", "[1, 2, 3]"},
        {"no version", R"({"values": {}})"},
        {"newer version", R"({"version": 2, "values": {}})"},
        {"values not an object", R"({"version": 1, "values": [1]})"},
        {"trailing garbage", good + "}"},
        {"larger than the data-file cap", std::string(kDataFileMaxBytes + 1, ' ')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty directory: copies set aside by earlier cases may carry the same
        // second in their names, and the pattern below allows no extra suffix.
        for (const auto& e : fs::directory_iterator(dir())) fs::remove_all(e.path());
        write_text(file(), c.content);
        // Otherwise a warning from an earlier case could satisfy the checks below.
        log().clear();

        PrefsStore s(dir());
        EXPECT_TRUE(s.values().empty());
        // The file is moved while loading, before any save could overwrite it.
        EXPECT_FALSE(fs::exists(file()));
        ASSERT_FALSE(s.moved_aside().empty());
        EXPECT_THAT(s.moved_aside().filename().string(),
                    ::testing::MatchesRegex("prefs\\.json\\.corrupt-[0-9]{8}T[0-9]{6}Z"));
        EXPECT_EQ(read_text(s.moved_aside()), c.content) << "the unreadable file is kept as it was";
        // The game goes on: a warning, not an error.
        EXPECT_TRUE(log().errors().empty());
        EXPECT_TRUE(log().contains(LogLevel::Warning, file().string() + " cannot be read"));
        EXPECT_TRUE(log().contains(LogLevel::Warning, s.moved_aside().string()));

        // The original path must be usable again after the move.
        s.set_int("Coins", 1);
        ASSERT_TRUE(s.save());
        EXPECT_EQ(PrefsStore(dir()).get_int("Coins"), 1);
    }
    log().clear();
}

// The names carry a time to the second, so the second move will usually find its name taken. It
// must pick another one, because a plain rename would replace the first copy.
TEST_F(PrefsTest, TwoUnreadableFilesInOneSecondAreBothKept) {
    write_text(file(), "first");
    PrefsStore a(dir());
    write_text(file(), "second");
    PrefsStore b(dir());
    ASSERT_NE(a.moved_aside(), b.moved_aside());
    EXPECT_EQ(read_text(a.moved_aside()), "first");
    EXPECT_EQ(read_text(b.moved_aside()), "second");
    EXPECT_EQ(log().count("cannot be read"), 2);
}

TEST_F(PrefsTest, AFileLinkedToADeviceIsRefusedAndMovedAside) {
    // /dev/zero has no end, so the file type must be checked before reading; a loader that read
    // until end of file would not return.
    fs::create_symlink("/dev/zero", file());
    PrefsStore s(dir());
    EXPECT_TRUE(s.values().empty());
    EXPECT_TRUE(log().contains(LogLevel::Warning, "it is not a regular file (a character device)"));
    // The link was moved aside, not the device.
    EXPECT_TRUE(fs::is_symlink(s.moved_aside()));
    // symlink_status looks at the link itself, where a plain exists would follow it to the device.
    EXPECT_FALSE(fs::exists(fs::symlink_status(file())));
}

TEST_F(PrefsTest, BadValuesAreDroppedAndNamedWhileTheGoodOnesStay) {
    // Each bad entry costs only itself, unlike a fault in the structure, which loses the whole
    // file. 2147483648 is one above the largest 32-bit int, 1e39 is above the largest float of
    // about 3.4e38, and Two gives two types for one value.
    const std::string original = R"({"version": 1, "values": {
        "Coins": {"int": 2147483648},
        "Level": {"int": 7},
        "Name": {"string": "Ann"},
        "Half": {"int": 1.5},
        "Text": {"int": "1000"},
        "Huge": {"float": 1e39},
        "Double": {"double": 1},
        "Two": {"int": 1, "string": "x"},
        "Bare": 5,
        "Volume": {"float": 0.5}}})";
    write_text(file(), original);
    PrefsStore s(dir());
    EXPECT_TRUE(same_map(s.values(), PrefMap{{"Level", 7}, {"Name", std::string("Ann")}, {"Volume", 0.5f}}));
    EXPECT_TRUE(log().errors().empty()) << log().errors().front();
    for (const char* key : {"Coins", "Half", "Text", "Huge", "Double", "Two", "Bare"})
        EXPECT_TRUE(log().contains(LogLevel::Warning, std::string("values.\"") + key + "\"")) << key;
    EXPECT_TRUE(log().contains(LogLevel::Warning, "the int is outside the 32-bit range"));
    // The original is kept beside the store; the file now holds the good values only.
    ASSERT_FALSE(s.moved_aside().empty());
    EXPECT_EQ(read_text(s.moved_aside()), original);
    // The constructor has already written the cleaned values, so nothing is waiting to be saved.
    // They also form the baseline, so dropped entries do not show up as changes.
    EXPECT_FALSE(s.dirty());
    EXPECT_TRUE(s.changes().empty());
    EXPECT_TRUE(same_map(PrefsStore(dir()).values(), s.values()));
    // The names are prefs.json and one copy. Had the store built just above found bad values
    // again, there would be a third.
    EXPECT_EQ(dir_names(dir()).size(), 2u) << "a second start finds a clean file";
}

// The player's permissions on the save hold through every save and through the copy kept aside
// when bad values are dropped; a first save is readable by its owner only.
TEST_F(PrefsTest, SavesAndTheCopyKeptAsideKeepTheSaveFilesPermissions) {
    // The mask keeps the nine read, write and execute bits and ignores set-id and sticky bits.
    const auto mode = [](const fs::path& p) { return fs::status(p).permissions() & fs::perms::all; };
    {
        PrefsStore first(dir());
        first.set_int("Coins", 1);
        ASSERT_TRUE(first.save());
    }
    EXPECT_EQ(mode(file()), fs::perms::owner_read | fs::perms::owner_write);
    const fs::perms shared = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    write_text(file(), R"({"version": 1, "values": {"Coins": {"int": 2147483648}, "Level": {"int": 7}}})");
    // Writing into an existing file keeps its mode, here 0600 from the first save, so 0640 has to
    // be set explicitly to differ from the default.
    fs::permissions(file(), shared);
    PrefsStore s(dir());  // drops Coins, keeps the original aside and saves Level
    ASSERT_FALSE(s.moved_aside().empty());
    EXPECT_EQ(mode(s.moved_aside()), shared);
    EXPECT_EQ(mode(file()), shared);
    s.set_int("Level", 8);
    ASSERT_TRUE(s.save());
    EXPECT_EQ(mode(file()), shared);
    log().clear();
}

TEST(PrefsFormat, ParseErrorsSayWhere) {
    auto r = parse_prefs_text("{\n  \"version\": 1,\n  \"values\": {\n    \"A\": {\"int\": }\n  }\n}\n");
    EXPECT_FALSE(r.ok);
    // The value missing after "int": is on the fourth line of the text.
    EXPECT_THAT(r.error, ::testing::HasSubstr("line 4"));
    r = parse_prefs_text(R"({"version": 1, "values": {"Coins": {"int": "x"}}})");
    // A bad value is not a parse error: ok stays true and the entry is listed in dropped.
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.values.empty());
    EXPECT_THAT(r.dropped, ::testing::ElementsAre(::testing::HasSubstr("values.\"Coins\"")));
    // Comments are allowed, as in every data file of the game.
    r = parse_prefs_text("// saved by hand\n{\"version\": 1, \"values\": {\"A\": {\"float\": 2}}}");
    ASSERT_TRUE(r.ok) << r.error;
    // A whole number is accepted for a float, while a fraction such as 1.5 is refused for an int.
    EXPECT_EQ(std::get<float>(r.values.at("A")), 2.0f);
}

TEST_F(PrefsTest, UnwritableDataDirGivesOneClearErrorAndKeepsTheValues) {
    // A regular file where a directory should be stops even root from writing there.
    write_text(dir() / "blocker", "");
    fs::path bad = dir() / "blocker" / "data";
    Prefs::set_data_dir(bad);
    Prefs::set_int("Coins", 10);
    EXPECT_FALSE(Prefs::save());
    Prefs::set_int("Coins", 20);
    EXPECT_FALSE(Prefs::save());
    engine().set_scene(std::make_unique<Scene>("Next"));  // saves again, fails again

    // Three saves have failed by now, two direct and one from the scene swap, but the error is
    // logged once and not at every scene change.
    ASSERT_EQ(log().errors().size(), 1u);
    EXPECT_THAT(log().errors()[0], ::testing::HasSubstr("cannot save " + (bad / "prefs.json").string()));
    EXPECT_THAT(log().errors()[0], ::testing::HasSubstr("cannot create the data directory"));
    EXPECT_EQ(Prefs::get_int("Coins"), 20);
    // A failed save leaves the store dirty, so the values remain due for the next attempt.
    EXPECT_TRUE(Prefs::store().dirty());

    // Once the way is clear, saving works again.
    fs::remove(dir() / "blocker");
    EXPECT_TRUE(Prefs::save());
    EXPECT_EQ(PrefsStore(bad).get_int("Coins"), 20);
    require_error("cannot save");
}

TEST(PrefsDataDir, FollowsTheXdgRulesUnlessOverridden) {
    const char* old_xdg = std::getenv("XDG_DATA_HOME");
    const char* old_home = std::getenv("HOME");
    // The old values are copied because setenv may invalidate the pointers getenv returned. The
    // environment belongs to the whole process, so later tests would see whatever is left here.
    std::string saved_xdg = old_xdg ? old_xdg : "", saved_home = old_home ? old_home : "";

    ::setenv("HOME", "/home/player", 1);
    ::setenv("XDG_DATA_HOME", "/xdg/data", 1);
    EXPECT_EQ(DataDir::get(), fs::path("/xdg/data/fpsgame"));
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    // The XDG rules require an absolute path; a relative one is ignored and the default under HOME
    // applies.
    EXPECT_EQ(DataDir::get(), fs::path("/home/player/.local/share/fpsgame"));
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DataDir::get(), fs::path("/home/player/.local/share/fpsgame"));
    DataDir::set("/chosen");
    EXPECT_EQ(DataDir::get(), fs::path("/chosen"));
    // An empty path removes the override, which otherwise wins over the environment and would
    // still hold for later tests.
    DataDir::set({});
    EXPECT_EQ(DataDir::get(), fs::path("/home/player/.local/share/fpsgame"));

    // No else is needed here, as XDG_DATA_HOME is already unset at this point; HOME still has the
    // test's value and needs one.
    if (old_xdg) ::setenv("XDG_DATA_HOME", saved_xdg.c_str(), 1);
    if (old_home)
        ::setenv("HOME", saved_home.c_str(), 1);
    else
        ::unsetenv("HOME");
}
