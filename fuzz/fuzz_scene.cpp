// Fuzz target for the scene and prefab loader: any input is read as a scene file and as a
// prefab file; neither may crash, and a scene that loads without problems must come back the
// same through dump_scene and a second load.

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/assets.h"
#include "platform/data/json.h"
#include "platform/data/json_file.h"
#include "platform/data/project_settings.h"
#include "platform/data/scene_dump.h"
#include "platform/data/scene_file.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fps {
namespace {

// Nested struct used by FuzzProbe both as a single value and as the element of a vector, so its
// own list of references also occurs inside a list of structs.
struct FuzzStats {
    static constexpr const char* kTypeName = "FuzzStats";
    int hits = 0;
    std::vector<Ref<GameObject>> marks;
    static void reflect(StructBuilder<FuzzStats>& b) {
        b.field("hits", &FuzzStats::hits).field("marks", &FuzzStats::marks);
    }
};

// The fixed underlying type means a variable of this enum can hold any int, so a number that
// matches neither enumerator is still a representable value.
enum class FuzzMode : int { A, B };

// An asset without content, so the clip field can be tried with no media to decode.
class FuzzClip final : public Asset {
public:
    static constexpr const char* kAssetType = "FuzzClip";
    const char* asset_type() const override { return kAssetType; }
};
// The factory ignores its JSON, its context and the error text and returns a fresh clip each time,
// so it never refuses an input itself.
FPS_REGISTER_ASSET_TYPE(FuzzClip, [](const Json&, AssetLoadContext&, std::string&) -> std::shared_ptr<Asset> {
    return std::make_shared<FuzzClip>();
})

// A field of every kind the files carry.
class FuzzProbe : public Component {
public:
    bool b = false;
    int i = 0;
    float f = 0;
    std::string s;
    Vec2 v2{0, 0};
    Vec3 v3{0, 0, 0};
    Vec4 v4{0, 0, 0, 0};
    // The glm constructor takes w first, so this is the identity rotation.
    Quat q{1, 0, 0, 0};
    Color c{1, 1, 1, 1};
    FuzzMode mode = FuzzMode::A;
    Ref<GameObject> obj;
    // A reference to the component's own type: a probe can name itself, or two can name each
    // other, which gives the loader and the dump cycles to deal with.
    Ref<FuzzProbe> peer;
    Ref<Component> any;
    AssetRef<FuzzClip> clip;
    std::vector<Ref<GameObject>> list;
    std::vector<std::string> texts;
    FuzzStats stats;
    std::vector<FuzzStats> history;
    // Each field above has its entry here; a new field needs one too, or the fuzzing does not
    // reach it through reflection.
    static void reflect(TypeBuilder<FuzzProbe>& t) {
        t.field("b", &FuzzProbe::b)
            .field("i", &FuzzProbe::i)
            .field("f", &FuzzProbe::f)
            .field("s", &FuzzProbe::s);
        t.field("v2", &FuzzProbe::v2)
            .field("v3", &FuzzProbe::v3)
            .field("v4", &FuzzProbe::v4)
            .field("q", &FuzzProbe::q);
        t.field("c", &FuzzProbe::c).field("mode", &FuzzProbe::mode).field("obj", &FuzzProbe::obj);
        t.field("peer", &FuzzProbe::peer).field("any", &FuzzProbe::any).field("clip", &FuzzProbe::clip);
        t.field("list", &FuzzProbe::list).field("texts", &FuzzProbe::texts).field("stats", &FuzzProbe::stats);
        t.field("history", &FuzzProbe::history);
    }
};
FPS_REGISTER_COMPONENT(FuzzProbe)

class FuzzOther : public Component {
public:
    // Points from one component type to another, the counterpart of the probe's reference to its
    // own type.
    Ref<FuzzProbe> probe;
    static void reflect(TypeBuilder<FuzzOther>& t) { t.field("probe", &FuzzOther::probe); }
};
FPS_REGISTER_COMPONENT(FuzzOther)

std::string fuzz_root() {
    // Only a missing variable selects the built-in folder; one that is set but empty is used as it
    // stands.
    const char* r = std::getenv("FPS_FUZZ_ROOT");
    return r ? r : std::string(FPS_SOURCE_DIR) + "/fuzz/fuzz_scene_root";
}

// Equal dumps, numbers within float precision and rotations as rotations (Euler angles of one
// rotation may differ).
bool same(const Json& a, const Json& b, const std::string& key = "") {
    // A quaternion and its negative are the same rotation, hence the absolute value of the dot
    // product: angles a full turn apart may give -1, which still counts as equal. The key reaches
    // this test only from an object's member, so an array inside an array is compared number by
    // number.
    if (key == "rotation" && a.is_array() && b.is_array() && a.size() == 3 && b.size() == 3) {
        Quat x = euler_to_quat(Vec3(a[0].get<float>(), a[1].get<float>(), a[2].get<float>()));
        Quat y = euler_to_quat(Vec3(b[0].get<float>(), b[1].get<float>(), b[2].get<float>()));
        return std::fabs(std::fabs(glm::dot(x, y)) - 1.0f) < 1e-3f;
    }
    // Comes before the type test, so that 1 and 1.0 match although JSON stores them as different
    // types. The tolerance is absolute up to 1 and relative above it: 0.5 may differ by 0.0001,
    // 20000 by 2.
    if (a.is_number() && b.is_number()) {
        double x = a.get<double>(), y = b.get<double>();
        return std::fabs(x - y) <= 1e-4 * std::max(1.0, std::fabs(x));
    }
    if (a.type() != b.type() || a.size() != b.size()) return false;
    if (a.is_array()) {
        for (size_t n = 0; n < a.size(); ++n)
            if (!same(a[n], b[n])) return false;
        return true;
    }
    // The sizes are already known to be equal, so finding each key of a in b proves that the two
    // key sets are the same.
    if (a.is_object()) {
        for (auto it = a.begin(); it != a.end(); ++it)
            if (!b.contains(it.key()) || !same(*it, b[it.key()], it.key())) return false;
        return true;
    }
    return a == b;
}

// Invalid UTF-8 is replaced while printing, because a strict dump would throw and hide the
// difference being reported. The abort is what the fuzzer records as a finding.
[[noreturn]] void fail(const char* what, const Json& a, const Json& b) {
    std::fprintf(stderr, "%s\nfirst:  %s\nsecond: %s\n", what,
                 a.dump(-1, ' ', false, Json::error_handler_t::replace).c_str(),
                 b.dump(-1, ' ', false, Json::error_handler_t::replace).c_str());
    std::abort();
}

}  // namespace
}  // namespace fps

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace fps;
    // A static initialiser runs once per process, so the silent log, the asset root and the
    // project settings are shared by all inputs.
    static const bool ready = [] {
        set_log_sink([](const LogLine&) {});
        AssetDatabase::instance().set_root(fuzz_root());
        apply_project_settings();
        return true;
    }();
    (void)ready;
    std::string text(reinterpret_cast<const char*>(data), size);
    SceneFileOptions options;
    options.root = fuzz_root();

    // A new engine for each input keeps the objects of one scene out of the next.
    Engine engine;
    std::vector<std::string> problems;
    bool clean = load_scene_text(engine.scene(), text, "fuzz.json", problems, options);
    static const bool verbose = std::getenv("FPS_FUZZ_VERBOSE") != nullptr;
    if (verbose)
        for (const auto& p : problems) std::fprintf(stderr, "problem: %s\n", p.c_str());
    if (clean) {
        // The first dump is the reference: it is loaded into a second scene and dumped again.
        // Comparing dumps, not the input text, leaves out differences of layout and defaults in
        // the input.
        Json first = dump_scene(engine.scene());
        Scene again("again");
        std::vector<std::string> second_problems;
        if (!load_scene_json(again, first, "dump.json", second_problems, options))
            fail(("the dump of a clean scene does not load: " + second_problems.front()).c_str(), first,
                 first);
        Json second = dump_scene(again);
        if (!same(first, second)) fail("the dump changed through a load", first, second);
    }
    // Copies of what was built, then a few frames of the engine.
    std::vector<GameObject*> roots = engine.scene().roots();
    // The loop walks its own copy of the root list, since instantiating adds roots to the scene.
    // At most 8 are copied, which bounds the work for a large input.
    for (size_t n = 0; n < roots.size() && n < 8; ++n) engine.scene().instantiate(roots[n]);
    engine.frame(1.0 / 60.0);
    engine.frame(1.0 / 60.0);

    // The same text as a prefab definition.
    Json def;
    std::string error;
    // Text that is not JSON ends here without a finding; the scene loader has already had it
    // above.
    if (parse_json_text(text, def, error)) {
        Scene s("prefab");
        std::vector<std::string> prefab_problems;
        instantiate_prefab_json(s, def, "fuzz.json", nullptr, prefab_problems, options);
    }
    return 0;
}
