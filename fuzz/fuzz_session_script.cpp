// Fuzz target for the session-script reader: any input is either refused with a message naming
// the file, or read into a script whose steps read back the same; and every option of every
// step, read through the checked option reader in every way a step may read it, either gives a
// value of the kind and range asked for or a StepArgumentError, never anything else.
//
// Sources: src/app/session_script.cpp src/platform/data/text_position.cpp (and -lfmt).

#include "app/session_script.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "fuzz_session_script: %s: %s\n", what, detail.c_str());
    std::abort();
}

template <typename F>
void reads_or_refuses(F&& read) {
    try {
        read();
    } catch (const fps::StepArgumentError& e) {
        if (std::string(e.what()).find(": expected ") == std::string::npos) fail("unclear refusal", e.what());
    }
}

void read_every_way(const fps::StepArgs& args, const std::string& key) {
    const fps::Json& v = args.raw(key);
    reads_or_refuses([&] {
        std::string t = args.text(key);
        if (!v.is_string()) fail("text from a non-text", key);
    });
    reads_or_refuses([&] {
        double d = args.number(key, 0);
        if (!std::isfinite(d) || d < 0) fail("number outside its range", key);
    });
    reads_or_refuses([&] {
        float f = args.single(key);
        if (!std::isfinite(f)) fail("float not finite", key);
    });
    reads_or_refuses([&] {
        float f = args.single(key, 0, 100);
        if (!(f >= 0 && f <= 100)) fail("float outside its range", key);
    });
    reads_or_refuses([&] {
        int64_t i = args.whole(key, -2147483648LL, 2147483647LL);
        if (i < -2147483648LL || i > 2147483647LL) fail("whole number outside its range", key);
        if (!v.is_number_integer()) fail("whole number from a non-integer", key);
    });
    reads_or_refuses([&] {
        int i = args.index(key);
        if (i < 0) fail("negative index", key);
    });
    reads_or_refuses([&] { args.whole_or(key, 1, 0); });
    reads_or_refuses([&] { args.number_or(key, 60, 0); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto script = fps::parse_session_script(text, "fuzz.json", error);
    if (!script) {
        if (error.rfind("fuzz.json: ", 0) != 0) fail("refused without naming the file", error);
        return 0;
    }
    if (!error.empty()) fail("read with an error", error);

    // Written back and read again, the script is the same.
    fps::Json again = fps::Json::object();
    if (script->seed) again["seed"] = *script->seed;
    if (script->scene) again["scene"] = *script->scene;
    if (script->seconds) again["seconds"] = *script->seconds;
    again["steps"] = fps::Json::array();
    for (const auto& st : script->steps) {
        if (!st.args.is_object() || !st.args.contains(st.kind)) fail("step without its kind", st.where);
        again["steps"].push_back(st.args);
    }
    std::string error2;
    auto reread = fps::parse_session_script(again.dump(-1, ' ', false, fps::Json::error_handler_t::strict),
                                            "fuzz.json", error2);
    if (!reread) fail("own output refused", error2);
    if (reread->steps.size() != script->steps.size()) fail("step count changed", again.dump());
    for (size_t i = 0; i < script->steps.size(); ++i)
        if (reread->steps[i].kind != script->steps[i].kind || reread->steps[i].args != script->steps[i].args)
            fail("step changed", script->steps[i].where);

    for (const auto& st : script->steps) {
        fps::StepArgs args(st.args);
        for (auto it = st.args.begin(); it != st.args.end(); ++it) read_every_way(args, it.key());
        read_every_way(args, "missing");
        if (st.kind == "wait_until" || st.kind == "expect") {
            const fps::Json& cond = st.args[st.kind];
            fps::StepArgs c(cond, st.kind);
            if (cond.is_object())
                for (auto it = cond.begin(); it != cond.end(); ++it) read_every_way(c, it.key());
        }
    }
    return 0;
}
