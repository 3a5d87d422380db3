/*
 * Checks that reflected struct fields are read from JSON, written back, copied and compared
 * correctly. Holder has one field of each kind under test, and its reflect function registers
 * them; member then looks one up by its registered name, and the codec works on a Holder through
 * that entry. A read that fails must return false, say where the value went wrong and leave the
 * field untouched. The defaults are chosen so that a half-finished read would be noticed.
 */
#include "platform/data/field_codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace fps;

namespace {

// The values have a gap, so the number in the file is the enumerator's value and not its position.
enum class Mood { Calm = 0, Angry = 3 };

struct Inner {
    static constexpr const char* kTypeName = "Inner";
    // A list entry that leaves out a member gets these defaults.
    int hits = 1;
    float reach = 2;
    static void reflect(StructBuilder<Inner>& b) {
        FPS_FIELD(b, hits);
        FPS_FIELD(b, reach);
    }
    // Lets the tests compare whole entries and lists with EXPECT_EQ.
    bool operator==(const Inner&) const = default;
};

struct Holder {
    static constexpr const char* kTypeName = "Holder";
    std::vector<int> counts{7, 8};
    // One entry, with values unlike Inner's own defaults of 1 and 2, so a kept old value can be
    // told from a fresh one.
    std::vector<Inner> entries = std::vector<Inner>(1, Inner{5, 6});
    Inner inner{9, 10};
    Mood mood = Mood::Angry;
    Vec3 offset{1, 2, 3};
    Quat turn = quat_identity();
    static void reflect(StructBuilder<Holder>& b) {
        FPS_FIELD(b, counts);
        FPS_FIELD(b, entries);
        // Registered under a name other than the member's, so lookups and JSON must use "Inside".
        b.field("Inside", &Holder::inner);
        FPS_FIELD(b, mood);
        FPS_FIELD(b, offset);
        FPS_FIELD(b, turn);
    }
};

// Refuses each lookup with an error text and null. Holder has no reference fields, so the tests
// need this only because reading takes a FieldReader.
class NoReferences final : public FieldReader {
public:
    GameObject* resolve_object(const std::string& path, std::string& error) override {
        error = "no object '" + path + "'";
        return nullptr;
    }
    Component* resolve_component(const std::string& path, const std::type_index&,
                                 std::string& error) override {
        error = "no component '" + path + "'";
        return nullptr;
    }
    std::shared_ptr<Asset> load_asset(const std::string& path, std::string_view,
                                      std::string& error) override {
        error = "no asset '" + path + "'";
        return nullptr;
    }
};

// Returns a reference into the registered list, so that list must outlive the call. An unknown
// name throws, which makes a misspelt test case fail at once.
const StructFieldInfo& member(const char* name) {
    for (const auto& f : struct_fields<Holder>())
        if (f.name == name) return f;
    throw std::runtime_error(std::string("Holder has no member ") + name);
}

}  // namespace

TEST(FieldCodecTest, MembersRegisterUnderTheirOwnNameUnlessGivenOne) {
    std::vector<std::string> names;
    // The names come in the order of registration, and a list's type text includes the type of its
    // entries.
    for (const auto& f : struct_fields<Holder>()) names.push_back(f.name + ":" + f.value_type);
    EXPECT_EQ(names, (std::vector<std::string>{"counts:List<int>", "entries:List<Inner>", "Inside:Inner",
                                               "mood:enum", "offset:Vec3", "turn:Quat"}));
}

TEST(FieldCodecTest, ABadValueLeavesTheWholeFieldAsItWas) {
    // Each value goes wrong only after a part of it was read.
    struct Case {
        const char* field;
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {"counts", R"([1, 2, "three"])", "[2]: expected an integer, got \"three\""},
        {"entries", R"([{"hits": 1}, {"hits": 2, "reach": "far"}])",
         "[1]: reach: expected a number, got \"far\""},
        {"Inside", R"({"hits": 4, "range": 1})", "Inner has no field 'range'"},
        {"mood", "1.5", "expected an integer, got 1.5"},
        {"offset", "[1, 2, null]", "expected a 3-vector: element 2 is null"},
        {"turn", "[0, 0, 0, 0]", "quaternion has zero length"},
    };
    NoReferences reader;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // Registered names are matched here, not C++ member names.
        const StructFieldInfo& f = member(c.field);
        Holder h;
        // Never written to, so it keeps the defaults that h must still have after the failed read.
        Holder before;
        std::string error;
        EXPECT_FALSE(field_from_json(f, &h, Json::parse(c.json), reader, error));
        // The text leads to the bad value from the outside in: "[1]: reach:" is the member reach
        // of the second entry.
        EXPECT_EQ(error, c.error);
        // Compares only the field under test. For counts, 1 and 2 were already read when "three"
        // failed, yet the list must still be 7, 8.
        EXPECT_TRUE(f.equal(&h, &before)) << field_to_json(f, &h, FieldWriter());
    }
}

TEST(FieldCodecTest, ReadValuesReplaceTheFieldAndWriteBackTheSame) {
    struct Case {
        const char* field;
        const char* json;
    };
    // A shorter list than the default, list entries that set only some members (the others take
    // the entry's defaults, not the old entry's values), an enum by its integer.
    const Case cases[] = {
        {"counts", "[4]"},
        {"entries", R"([{"hits": 1, "reach": 2.0}, {"hits": 3, "reach": 2.0}])"},
        {"Inside", R"({"hits": 4, "reach": 10.0})"},
        {"mood", "0"},
        {"offset", "[0.5, 0.25, -1.0]"},
        {"turn", "[0.0, 0.0, 0.0, 1.0]"},
    };
    NoReferences reader;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const StructFieldInfo& f = member(c.field);
        Holder h;
        std::string error;
        ASSERT_TRUE(field_from_json(f, &h, Json::parse(c.json), reader, error)) << error;
        // Both sides are compared as parsed JSON, so spacing does not matter.
        EXPECT_EQ(field_to_json(f, &h, FieldWriter()), Json::parse(c.json));
    }
    Holder h;
    std::string error;
    ASSERT_TRUE(field_from_json(member("entries"), &h, Json::parse(R"([{"hits": 3}])"), reader, error));
    // List entries are built afresh: reach is Inner's default 2, not the 6 of the entry that was
    // there before.
    EXPECT_EQ(h.entries, std::vector<Inner>{(Inner{3, 2})});
    ASSERT_TRUE(field_from_json(member("Inside"), &h, Json::parse(R"({"reach": 1})"), reader, error));
    // A nested struct is updated in place instead: hits keeps its 9 because the JSON names only
    // reach.
    EXPECT_EQ(h.inner, (Inner{9, 1})) << "a struct field keeps the members the file does not name";
}

TEST(FieldCodecTest, CopyAndEqualityWalkListsAndStructs) {
    Holder a, b;
    b.entries = {Inner{1, 1}, Inner{2, 2}};
    b.inner.reach = 0.5f;
    // The source comes first and the destination second, so a takes over b's values.
    for (const auto& f : struct_fields<Holder>()) f.copy(&b, &a, IdentityRemap());
    for (const auto& f : struct_fields<Holder>()) EXPECT_TRUE(f.equal(&a, &b)) << f.name;
    // Changes one member deep inside the second entry, which equality must reach. It also shows
    // that a got its own entries: with shared ones the two would still be equal.
    b.entries[1].hits = 3;
    EXPECT_FALSE(member("entries").equal(&a, &b));
}
