/*
 * Keeps typed values (int, float, text) in a map and mirrors that map to one JSON file in the data
 * directory. Loading fills the map from the file and also keeps a second copy as the baseline that
 * changes() compares against. Setters and deletes alter only the map, note the key and mark the
 * store dirty; the disk is written when save() runs, directly, before a scene swap or when the
 * last hold on saves is released. A save writes the whole map through a temporary file, a flush
 * and a rename. A damaged file costs as little as possible: single bad entries are dropped, and a
 * file that is unreadable as a whole is moved aside and the store starts empty.
 */
#include "platform/services/prefs.h"

#include "platform/core/log.h"
#include "platform/data/text_file.h"
#include "platform/data/text_position.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>
#include <set>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fps {

namespace fs = std::filesystem;

// ---- the data directory ------------------------------------------------------------------------------

namespace {

// A static inside a function is built on first use, so the override is ready even when another
// static's constructor asks for it. An empty optional means that no folder was chosen.
std::optional<fs::path>& data_dir_override() {
    static std::optional<fs::path> dir;
    return dir;
}

}  // namespace

// Tries XDG_DATA_HOME, then HOME, then the user database, then a relative folder. With
// XDG_DATA_HOME=/data the result is /data/fpsgame; without it, HOME=/home/p gives
// /home/p/.local/share/fpsgame.
fs::path DataDir::default_dir() {
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return fs::path(xdg) / "fpsgame";
    const char* home = std::getenv("HOME");
    std::string home_dir = home && home[0] ? home : "";
    if (home_dir.empty()) {
        // The passwd record lives in storage that a later lookup may overwrite, so its folder is
        // copied into home_dir at once. The user may have no record at all, hence the null test.
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home_dir = pw->pw_dir;
    }
    // Last resort: a folder relative to the working directory, so its place depends on where the
    // game was started.
    if (home_dir.empty()) return fs::path("fpsgame-data");
    return fs::path(home_dir) / ".local" / "share" / "fpsgame";
}

// Without an override the environment is read again at each call; nothing is cached.
fs::path DataDir::get() {
    const auto& o = data_dir_override();
    return o ? *o : default_dir();
}

// An empty path removes the override and brings default_dir() back.
void DataDir::set(fs::path dir) {
    if (dir.empty())
        data_dir_override().reset();
    else
        data_dir_override() = std::move(dir);
}

// ---- text helpers ------------------------------------------------------------------------------------

bool sanitize_utf8(std::string& text) {
    // Strict RFC 3629: no overlong forms, no surrogates, nothing above U+10FFFF. This is the rule
    // the JSON reader applies, so a sanitized text always reads back unchanged.
    std::string out;
    // Also tells whether `out` is in use: while the text is valid nothing is copied, and a clean
    // text costs no allocation.
    bool valid = true;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size(), i = 0;
    // On the first bad byte the good text before it is copied into `out`; from then on each good
    // sequence has to be appended too. The three bytes added are U+FFFD in UTF-8.
    auto bad = [&](size_t from) {
        if (valid) {
            valid = false;
            out.assign(text, 0, from);
        }
        out += "\xEF\xBF\xBD";
    };
    while (i < n) {
        unsigned char c = s[i];
        size_t len = 0;
        // Bounds for the second byte only; later bytes are always 80..BF. The narrowed cases carry
        // the strict rule: E0 from A0 and F0 from 90 shut out overlong forms, ED up to 9F shuts
        // out surrogates, and F4 up to 8F stops at U+10FFFF.
        unsigned char lo = 0x80, hi = 0xBF;
        // `len` stays 0 for bytes that cannot start a sequence: a stray 80..BF, C0, C1 and F5..FF.
        if (c < 0x80)
            len = 1;
        else if (c >= 0xC2 && c <= 0xDF)
            len = 2;
        else if (c == 0xE0)
            len = 3, lo = 0xA0;
        else if (c >= 0xE1 && c <= 0xEC)
            len = 3;
        else if (c == 0xED)
            len = 3, hi = 0x9F;
        else if (c >= 0xEE && c <= 0xEF)
            len = 3;
        else if (c == 0xF0)
            len = 4, lo = 0x90;
        else if (c >= 0xF1 && c <= 0xF3)
            len = 4;
        else if (c == 0xF4)
            len = 4, hi = 0x8F;
        // Counts the leading bytes that fit. For E2 82 41, `len` is 3 but 41 is no continuation
        // byte, so `good` ends at 2: one U+FFFD replaces E2 82, and the loop goes on at 41, which
        // is kept as "A".
        size_t good = 0;
        if (len == 1) {
            good = 1;
        } else if (len > 1) {
            good = 1;
            for (size_t k = 1; k < len; ++k) {
                if (i + k >= n) break;
                unsigned char b = s[i + k];
                unsigned char l = k == 1 ? lo : 0x80, h = k == 1 ? hi : 0xBF;
                if (b < l || b > h) break;
                ++good;
            }
        }
        if (len != 0 && good == len) {
            if (!valid) out.append(text, i, len);
            i += len;
        } else {
            // One replacement for the longest broken prefix of a sequence, as decoders do.
            bad(i);
            // A byte that cannot start a sequence has `good` 0; stepping by at least one keeps the
            // loop from standing still.
            i += std::max<size_t>(good, 1);
        }
    }
    if (!valid) text = std::move(out);
    return valid;
}

namespace {

// Appends `s` quoted and escaped. Bytes from 0x80 up are copied as they are, so the result is
// valid JSON only if `s` is valid UTF-8; callers run sanitize_utf8 first where the text may be
// broken.
void append_json_string(std::string& out, std::string_view s) {
    out += '"';
    for (char ch : s) {
        // Where char is signed, a byte such as 0xC3 would be negative, count as below 0x20 and be
        // escaped as a control character.
        auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (c < 0x20)
                    out += fmt::format("\\u{:04x}", c);
                else
                    out += ch;
        }
    }
    out += '"';
}

// Shortest text that reads back as exactly this float; always with a point or an exponent so
// that it reads as a real number.
std::string float_text(float f) {
    // JSON numbers cannot express these, so they are returned with quotes, as strings that
    // read_entry accepts under "float".
    if (std::isnan(f)) return "\"NaN\"";
    if (std::isinf(f)) return f > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    std::string s = fmt::format("{}", f);
    // 5 prints as "5" and becomes "5.0"; 1e+20 already has an exponent and stays.
    if (s.find_first_of(".eE") == std::string::npos) s += ".0";
    return s;
}

// Decides whether a write is a change. The type counts as well: int 1 and float 1.0 differ. Two
// NaNs count as equal, although == says otherwise, or storing NaN again would mark the store dirty
// each time.
bool same_value(const PrefValue& a, const PrefValue& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        float fb = std::get<float>(b);
        if (std::isnan(*fa) || std::isnan(fb)) return std::isnan(*fa) && std::isnan(fb);
        // Bitwise, so that 0.0 -> -0.0 counts as a change that must be saved.
        return std::memcmp(fa, &fb, sizeof(float)) == 0;
    }
    return a == b;
}

std::string errno_text(int e) {
    return std::strerror(e);
}

}  // namespace

// The names are part of the file format: serialize_prefs writes them as member names and
// read_entry compares against the same words. The numbers follow the order of the types in
// PrefValue, so reordering those would mislabel saved values.
std::string_view pref_type_name(const PrefValue& v) {
    switch (v.index()) {
        case 0:
            return "int";
        case 1:
            return "float";
        default:
            return "string";
    }
}

// Text for messages, not for the file: NaN and the infinities come without quotes here. Texts are
// cleaned in a copy, then quoted and escaped, so a line break inside a value cannot split a log
// line.
std::string format_pref_value(const PrefValue& v) {
    if (const int32_t* i = std::get_if<int32_t>(&v)) return std::to_string(*i);
    if (const float* f = std::get_if<float>(&v)) {
        if (std::isnan(*f)) return "NaN";
        if (std::isinf(*f)) return *f > 0 ? "Infinity" : "-Infinity";
        return float_text(*f);
    }
    std::string out;
    std::string s = std::get<std::string>(v);
    sanitize_utf8(s);
    append_json_string(out, s);
    return out;
}

// ---- reading and writing the file format ---------------------------------------------------------------

namespace {

constexpr const char* kFormatName = "fpsgame-prefs";
constexpr int kFormatVersion = 1;

using PlainJson = nlohmann::json;

// Reads one entry of the form {"int": 5}. `out` is written only on success; on failure `error`
// names the entry, for example values."coins": and the reason.
bool read_entry(const std::string& key, const PlainJson& entry, PrefValue& out, std::string& error) {
    auto where = [&] {
        std::string k;
        append_json_string(k, key);
        return "values." + k;
    };
    // Exactly one member, so the type is never ambiguous; it also guarantees that begin() below
    // points at something.
    if (!entry.is_object() || entry.size() != 1) {
        error = where() + ": expected an object with one member, \"int\", \"float\" or \"string\"";
        return false;
    }
    auto member = entry.begin();
    const std::string& type = member.key();
    const PlainJson& value = member.value();
    if (type == "int") {
        // The parser takes 3.0 for a real number, so {"int": 3.0} is refused and not rounded.
        if (value.is_number_integer()) {
            // number_unsigned counts as integer too; compare in the wider type.
            bool fits =
                value.is_number_unsigned()
                    ? value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                    : value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                          value.get<int64_t>() <= std::numeric_limits<int32_t>::max();
            if (fits) {
                // The range test has passed, so the cast loses nothing: 2147483647 is accepted,
                // 2147483648 is reported as out of range.
                out = static_cast<int32_t>(value.get<int64_t>());
                return true;
            }
            error = where() + ": the int is outside the 32-bit range";
            return false;
        }
        error = where() + ": \"int\" must hold a whole number";
        return false;
    }
    if (type == "float") {
        // Whole numbers are welcome here: {"float": 3} reads as 3.0, which helps with files edited
        // by hand.
        if (value.is_number()) {
            double d = value.get<double>();
            float f = static_cast<float>(d);
            // A double may be finite and still too large for a float: 1e39 is refused, since the
            // float maximum is about 3.4e38. Infinity is accepted only when spelled out as text.
            if (!std::isfinite(f)) {
                error = where() + ": the float is outside the float range";
                return false;
            }
            out = f;
            return true;
        }
        if (value.is_string()) {
            const auto& s = value.get_ref<const std::string&>();
            if (s == "NaN")
                out = std::numeric_limits<float>::quiet_NaN();
            else if (s == "Infinity")
                out = std::numeric_limits<float>::infinity();
            else if (s == "-Infinity")
                out = -std::numeric_limits<float>::infinity();
            else {
                error = where() + ": \"float\" must hold a number, \"NaN\", \"Infinity\" or \"-Infinity\"";
                return false;
            }
            return true;
        }
        error = where() + ": \"float\" must hold a number";
        return false;
    }
    if (type == "string") {
        if (!value.is_string()) {
            error = where() + ": \"string\" must hold a text";
            return false;
        }
        out = value.get<std::string>();
        return true;
    }
    error = where() + ": unknown value type (expected \"int\", \"float\" or \"string\")";
    return false;
}

}  // namespace

// Two levels of failure: a fault in the document as a whole returns with `ok` unset and no values,
// while a fault in one entry adds its reason to `dropped` and leaves `ok` true. Callers have to
// look at both.
PrefsParseResult parse_prefs_text(std::string_view text) {
    PrefsParseResult r;
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        r.error = "the file is empty";
        return r;
    }
    PlainJson j;
    try {
        // Comments in the file are tolerated but do not survive: a save writes the file anew from
        // the map.
        j = PlainJson::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/true,
                             /*ignore_comments=*/true);
    } catch (const PlainJson::parse_error& e) {
        r.error = "not valid JSON at " + parse_error_position(text, e.byte);
        return r;
    } catch (const std::exception& e) {
        // The parser can fail with other exceptions than parse_error, for example for a number too
        // large for a double, such as 1e999.
        r.error = std::string("not valid JSON: ") + e.what();
        return r;
    }
    if (!j.is_object()) {
        r.error = "the top level is not an object";
        return r;
    }
    // A file without "format" passes; only a wrong one is refused. "version" below is mandatory.
    if (auto f = j.find("format"); f != j.end() && (!f->is_string() || *f != kFormatName)) {
        r.error = fmt::format("\"format\" is not \"{}\"", kFormatName);
        return r;
    }
    auto version = j.find("version");
    if (version == j.end() || !version->is_number_integer()) {
        r.error = "\"version\" is missing or not a whole number";
        return r;
    }
    // Older and newer versions are both refused. load() then treats the file as unreadable and,
    // unless the store is read-only, moves it aside, so raising kFormatVersion needs a way to read
    // the earlier files.
    if (*version != kFormatVersion) {
        r.error = fmt::format("unsupported version {} (this game reads version {})", version->dump(),
                              kFormatVersion);
        return r;
    }
    auto values = j.find("values");
    if (values == j.end() || !values->is_object()) {
        r.error = "\"values\" is missing or not an object";
        return r;
    }
    // A value that cannot be read costs only itself: the others are kept.
    for (const auto& [key, entry] : values->items()) {
        PrefValue v;
        std::string why;
        if (!read_entry(key, entry, v, why)) {
            r.dropped.push_back(std::move(why));
            continue;
        }
        r.values.insert_or_assign(key, std::move(v));
    }
    r.ok = true;
    return r;
}

// Writes one entry per line, such as "coins": {"int": 5}, in the order the map yields them. The
// output has to stay readable by parse_prefs_text: same header, same type names, floats through
// float_text.
std::string serialize_prefs(const PrefMap& values) {
    std::string out;
    out.reserve(64 + values.size() * 48);
    out += fmt::format("{{\n  \"format\": \"{}\",\n  \"version\": {},\n  \"values\": {{", kFormatName,
                       kFormatVersion);
    bool first = true;
    std::string clean;
    for (const auto& [key, value] : values) {
        // The comma goes before each entry but the first, so none trails after the last one, which
        // JSON would not allow.
        out += first ? "\n    " : ",\n    ";
        first = false;
        // Keys and texts are sanitized when set; sanitize again so a file is valid JSON whatever
        // map it was given.
        clean = key;
        sanitize_utf8(clean);
        append_json_string(out, clean);
        out += ": {\"";
        out += pref_type_name(value);
        out += "\": ";
        if (const int32_t* i = std::get_if<int32_t>(&value)) {
            out += std::to_string(*i);
        } else if (const float* f = std::get_if<float>(&value)) {
            out += float_text(*f);
        } else {
            clean = std::get<std::string>(value);
            sanitize_utf8(clean);
            append_json_string(out, clean);
        }
        out += '}';
    }
    // `first` is still true only for an empty map, which closes on the same line as "values": {}.
    out += first ? "}\n}\n" : "\n  }\n}\n";
    return out;
}

// A missing file is a success with `missing` set, as on a first start. Other read failures leave
// `ok` unset and carry the reader's message, so load() handles them like damaged content.
PrefsFileRead read_prefs_file(const fs::path& file) {
    PrefsFileRead r;
    TextFileError error;
    std::optional<std::string> text = read_text_file(file, kDataFileMaxBytes, error);
    if (!text) {
        if (error.kind == TextFileError::Kind::Missing) {
            r.ok = true;
            r.missing = true;
        } else {
            r.error = error.message;
        }
        return r;
    }
    // Assigns only the parse result part of `r`; its other members keep their initial state.
    static_cast<PrefsParseResult&>(r) = parse_prefs_text(*text);
    return r;
}

// ---- atomic file replacement -------------------------------------------------------------------------

namespace {

// Shared by the writer's file name and the cleanup in load(), which finds leftovers by this text.
constexpr const char* kTempInfix = ".tmp-";

// write() may take fewer bytes than it was given. If the first call takes 4096 of 10000, the next
// one starts at offset 4096 with 5904 left. A call interrupted by a signal is repeated.
bool write_all(int fd, std::string_view data, std::string& error) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = "writing the temporary file failed: " + errno_text(errno);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Replaces dir/name with `data` so that a reader (or the next start after a crash) sees either
// the old or the new content.
bool replace_file_atomically(const fs::path& dir, const std::string& name, std::string_view data,
                             std::string& error) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    // An error alone does not end the save: if the directory is there after all, the work can go
    // on.
    if (ec && !fs::is_directory(dir)) {
        error = fmt::format("cannot create the data directory {}: {}", dir.string(), ec.message());
        return false;
    }
    // The temporary file sits in the target's own folder because rename() works only within one
    // file system.
    std::string tmpl = (dir / (name + kTempInfix + "XXXXXX")).string();
    // mkstemp replaces the six X in place, so it needs a writable buffer that ends in a zero byte.
    std::vector<char> path(tmpl.begin(), tmpl.end());
    path.push_back('\0');
    int fd = ::mkstemp(path.data());
    if (fd < 0) {
        error = fmt::format("cannot create a file in {}: {}", dir.string(), errno_text(errno));
        return false;
    }
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    // The new file keeps the permissions the player gave the old one (a new file is private).
    if (struct stat old{}; ::stat((dir / name).c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 07777);
    // Removes the temporary file on a failed save. The message is built by the caller before
    // unlink runs, so unlink cannot change the errno it reports. `why` is taken by value because
    // one caller passes `error` itself.
    auto fail = [&](std::string why) {
        error = std::move(why);
        ::unlink(path.data());
        return false;
    };
    if (!write_all(fd, data, error)) {
        ::close(fd);
        return fail(error);
    }
    // The content must be on disk before the rename; otherwise a crash could leave the final name
    // on a file whose data was never written.
    if (::fsync(fd) != 0) {
        // close() may overwrite errno, so the cause is kept first.
        int e = errno;
        ::close(fd);
        return fail("flushing the temporary file to disk failed: " + errno_text(e));
    }
    // Some file systems report a failed write only at close, so this result counts too, and the
    // old file is still untouched at this point.
    if (::close(fd) != 0) return fail("closing the temporary file failed: " + errno_text(errno));
    fs::path target = dir / name;
    if (::rename(path.data(), target.c_str()) != 0)
        return fail(
            fmt::format("renaming the temporary file to {} failed: {}", target.string(), errno_text(errno)));
    // The rename itself must reach the disk too, or a crash could bring back the old file.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: the new file is already in place, so a folder that cannot be opened or flushed
    // does not turn the save into a failure.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

// Gives a UTC time such as 20240501T120000Z, with no characters that are awkward in file names. It
// is exact only to the second, which is why load() still has to look for a free name.
std::string utc_stamp() {
    std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

}  // namespace

// ---- the store ----------------------------------------------------------------------------------------

PrefsStore::PrefsStore() : PrefsStore(DataDir::get()) {}

PrefsStore::PrefsStore(fs::path dir) : PrefsStore(std::move(dir), Access::ReadWrite) {}

// Loading happens in the constructor, after the folder and access mode are set, because load()
// depends on both.
PrefsStore::PrefsStore(fs::path dir, Access access) : dir_(std::move(dir)), access_(access) {
    load();
}

// Unsaved values are dropped, not carried over. The warning comes before dir_ changes, as file()
// must still name the old place.
void PrefsStore::set_dir(fs::path dir) {
    if (dirty_)
        log_warning("Prefs: switching to {} drops values not saved to {}", dir.string(), file().string());
    dir_ = std::move(dir);
    // Lets the first failed save in the new folder be logged, even if its text equals the last
    // one.
    last_save_error_.clear();
    load();
}

// Starts from an empty state, then takes one of several ways: no file leaves the store empty, a
// clean file is taken over, a read-only store uses what it can read, a partly readable file is
// copied aside and rewritten, and an unreadable one is renamed aside.
void PrefsStore::load() {
    values_.clear();
    loaded_.clear();
    touched_.clear();
    touched_set_.clear();
    dirty_ = false;
    moved_aside_.clear();

    // Temporary files are only left behind by a save that never finished.
    std::error_code ec;
    std::string prefix = std::string(kFileName) + kTempInfix;
    // A folder that does not exist yet sets `ec`, and the loop body is skipped. A read-only store
    // deletes nothing.
    for (fs::directory_iterator it(dir_, ec), end; !read_only() && !ec && it != end; it.increment(ec)) {
        if (it->path().filename().string().rfind(prefix, 0) == 0) {
            std::error_code rm;
            fs::remove(it->path(), rm);
        }
    }

    fs::path f = file();
    PrefsFileRead r = read_prefs_file(f);
    // No file is created here; the first one appears with a save.
    if (r.missing) return;
    if (r.ok && r.dropped.empty()) {
        values_ = std::move(r.values);
        // The baseline for changes(): what the file held when it was loaded.
        loaded_ = values_;
        return;
    }
    if (read_only()) {
        // Nothing on disk may change: the readable values are used, the file stays as it is.
        if (!r.ok)
            log_warning("Prefs: {} cannot be read ({}); started with no saved values", f.string(), r.error);
        else
            log_warning("Prefs: {}: left out {} value(s) that cannot be read", f.string(), r.dropped.size());
        values_ = std::move(r.values);
        loaded_ = values_;
        return;
    }
    // Keep the file as it was for whoever wants to look at it: beside the store, under a name
    // no other start uses.
    std::string stamp = utc_stamp();
    fs::path aside;
    // The first choice has no number; if it is taken, "-2", "-3" and so on follow, so two damaged
    // files in the same second do not collide.
    for (int n = 1; n < 1000; ++n) {
        aside = dir_ / (std::string(kFileName) + ".corrupt-" + stamp + (n > 1 ? fmt::format("-{}", n) : ""));
        std::error_code exists_ec;
        if (!fs::exists(aside, exists_ec)) break;
    }
    if (r.ok) {
        // Readable, with some values that are not: the good ones are kept and written back at
        // once, so the next start reads a clean file; the original stays beside it.
        std::string dropped;
        for (const auto& d : r.dropped) dropped += (dropped.empty() ? "" : "; ") + d;
        std::error_code copy_ec;
        // A copy, not a rename: the original stays under its name until save() replaces it, so a
        // crash in between loses nothing. copy_file reports an error if the target already exists.
        fs::copy_file(f, aside, copy_ec);
        values_ = std::move(r.values);
        if (copy_ec) {
            // Without a copy the original must not be replaced: the store keeps the good values
            // in memory and the next save writes them.
            dirty_ = true;
            log_warning(
                "Prefs: {}: dropped {} value(s) that cannot be read ({}); kept the other {}; could not "
                "copy the original aside ({}), so it is replaced at the next save",
                f.string(), r.dropped.size(), dropped, values_.size(), copy_ec.message());
            return;
        }
        moved_aside_ = aside;
        log_warning(
            "Prefs: {}: dropped {} value(s) that cannot be read ({}); kept the other {}; the original "
            "is at {}",
            f.string(), r.dropped.size(), dropped, values_.size(), aside.string());
        // Set before saving: if the write fails, the store stays dirty and before_scene_swap()
        // tries again.
        dirty_ = true;
        if (save()) loaded_ = values_;
        return;
    }
    // Unreadable as a whole: start afresh. The game goes on, so this is a warning.
    if (::rename(f.c_str(), aside.c_str()) == 0) {
        moved_aside_ = aside;
        log_warning("Prefs: {} cannot be read ({}); moved it to {} and started with no saved values",
                    f.string(), r.error, aside.string());
    } else {
        log_error(
            "Prefs: {} cannot be read ({}) and could not be moved aside ({}); started with no saved values, "
            "and the next save replaces it",
            f.string(), r.error, errno_text(errno));
    }
}

// The pointer leads into values_, so use it at once and do not keep it across a set, a delete or a
// load.
const PrefValue* PrefsStore::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

bool PrefsStore::has_key(std::string_view key) const {
    return find(key) != nullptr;
}

// No conversion between types: a key that holds a float or a text gives the fallback here, just
// like a missing key. The other getters follow the same rule.
int32_t PrefsStore::get_int(std::string_view key, int32_t fallback) const {
    const PrefValue* v = find(key);
    const int32_t* i = v ? std::get_if<int32_t>(v) : nullptr;
    return i ? *i : fallback;
}

float PrefsStore::get_float(std::string_view key, float fallback) const {
    const PrefValue* v = find(key);
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : fallback;
}

std::string PrefsStore::get_string(std::string_view key, std::string_view fallback) const {
    const PrefValue* v = find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(fallback);
}

// Notes each key once, in the order of first change. touched_ keeps that order for changes(), and
// touched_set_ makes the repeat test cheap.
void PrefsStore::touch(std::string_view key) {
    if (touched_set_.find(key) != touched_set_.end()) return;
    touched_set_.emplace(std::string(key), true);
    touched_.emplace_back(key);
}

// All three setters end here. The key is cleaned before the lookup, so writing twice with the same
// broken key reaches one entry, the one stored under the cleaned name.
void PrefsStore::set_value(std::string_view key_in, PrefValue v) {
    std::string key(key_in);
    if (!sanitize_utf8(key))
        log_warning("Prefs: key {} is not valid UTF-8; stored with U+FFFD in place of the bad bytes",
                    format_pref_value(key));
    if (std::string* s = std::get_if<std::string>(&v); s && !sanitize_utf8(*s))
        log_warning(
            "Prefs: the text for key {} is not valid UTF-8; stored with U+FFFD in place of the bad bytes",
            format_pref_value(key));
    auto it = values_.find(key);
    // Writing the value already held leaves the store clean, which spares a file write at the next
    // scene swap.
    if (it != values_.end() && same_value(it->second, v)) return;
    // Must come before the insertion below, which moves `key` away.
    touch(key);
    if (it == values_.end())
        values_.emplace(std::move(key), std::move(v));
    else
        it->second = std::move(v);
    dirty_ = true;
}

void PrefsStore::set_int(std::string_view key, int32_t value) {
    set_value(key, value);
}
void PrefsStore::set_float(std::string_view key, float value) {
    set_value(key, value);
}
void PrefsStore::set_string(std::string_view key, std::string_view value) {
    set_value(key, std::string(value));
}

void PrefsStore::delete_key(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    // Noted before the erase, since `key` may be a view of the very text stored in that entry.
    touch(key);
    values_.erase(it);
    dirty_ = true;
}

void PrefsStore::delete_all() {
    if (values_.empty()) return;
    // The keys have to be noted while they still exist; after the clear, changes() could not
    // report them as deleted.
    for (const auto& [k, v] : values_) touch(k);
    values_.clear();
    dirty_ = true;
}

// True means that nothing failed, not that a file was written: a held save and a read-only store
// both return true. After a real failure dirty_ stays set, so a later scene swap tries again.
bool PrefsStore::save() {
    // While saves are held the request is only remembered, and many requests become one write in
    // release_saves().
    if (held_ > 0) {
        save_due_ = true;
        return true;
    }
    // Changes to a read-only store live in memory; clearing the mark keeps them from counting as
    // unsaved.
    if (read_only()) {
        dirty_ = false;
        return true;
    }
    std::string error;
    if (!replace_file_atomically(dir_, kFileName, serialize_prefs(values_), error)) {
        // Once per kind of failure: a read-only disk would otherwise repeat this at every swap.
        if (error != last_save_error_) {
            log_error("Prefs: cannot save {}: {}; progress stays in memory only", file().string(), error);
            last_save_error_ = error;
        }
        return false;
    }
    // After a success the same failure is news again and will be logged.
    last_save_error_.clear();
    dirty_ = false;
    ++writes_;
    return true;
}

// Holds nest. With held_ at 2 the first call only lowers it to 1; the second reaches 0 and writes,
// if a save was asked for meanwhile. A call with no hold does nothing, so the count cannot go
// below zero.
bool PrefsStore::release_saves() {
    if (held_ == 0 || --held_ > 0 || !save_due_) return true;
    save_due_ = false;
    return save();
}

// The result is not needed: save() logs a failure itself and leaves the store dirty for the next
// swap.
void PrefsStore::before_scene_swap() {
    if (dirty_) save();
}

// Reports the net difference since the load, in order of first change; an ordinary save does not
// reset it. An int going 5, 7, 5 yields nothing. A missing old_value means the key was added, a
// missing new_value that it was deleted.
std::vector<PrefChange> PrefsStore::changes() const {
    std::vector<PrefChange> out;
    for (const auto& key : touched_) {
        auto o = loaded_.find(key);
        auto n = values_.find(key);
        bool has_o = o != loaded_.end(), has_n = n != values_.end();
        // Skips keys absent on both sides (added, then deleted) and keys whose value is back where
        // it began.
        if (has_o == has_n && (!has_o || same_value(o->second, n->second))) continue;
        PrefChange c{key, std::nullopt, std::nullopt};
        if (has_o) c.old_value = o->second;
        if (has_n) c.new_value = n->second;
        out.push_back(std::move(c));
    }
    return out;
}

// ---- facade -----------------------------------------------------------------------------------------

PrefsStore& Prefs::store() {
    return Engine::current().service<PrefsStore>();
}

// The override is set first, so a store created later opens in the new folder; one that already
// exists is switched over at once, with the effects of set_dir().
void Prefs::set_data_dir(fs::path dir) {
    DataDir::set(std::move(dir));
    if (!Engine::has_current()) return;
    // Asks DataDir::get() because `dir` has been moved from, and because an empty `dir` means the
    // default folder.
    if (PrefsStore* s = Engine::current().find_service<PrefsStore>()) s->set_dir(DataDir::get());
}

}  // namespace fps
