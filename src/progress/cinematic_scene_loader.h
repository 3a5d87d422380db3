#pragma once
// The hand-over of a cinematic scene, shared by the loader component of every cinematic scene.
//
// A loader waits its cinematic's length of scaled time from the scene's start (at time scale 0
// it never ends by itself), or reacts to the scene's Skip button. Then it either loads its next
// scene at once, or runs the ad gate: "CanShowAD" reading exactly "False" loads at once;
// anything else asks for an interstitial in the story zone, and the load starts on the ad's
// close, on a request error or on a show error (never on its opening, and with no time-out).
// Every outcome sends a "CinematicLevels" event with one parameter, "Level" (the cinematic was
// completed or skipped) or "AD_Situation" (an outcome of the ad gate), with the member's value
// from the table below. The load switches the loading screen on and waits for the loader.
//
// The end of the wait and Skip do not exclude each other, and neither do two Skips: each makes
// its own hand-over with its own events, and each pass through the gate asks for an ad of its
// own. The scene loader takes one load at a time, so the scene swaps once, and answers of the
// ad service addressed to the torn-down scene are dropped.
//
// A member component (one per cinematic scene, with the public names the scenes bind to) holds
// one CinematicSceneLoader and forwards its operations to it.

#include "platform/core/core.h"
#include "platform/services/secret_text.h"
#include "progress/interstitial_ad_flow.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fps {

enum class CinematicMember { FirstLevel, ThirdLevel, ThirdLevelPartTwo, FourthLevel, FourthLevelPartTwo };

// What the end of the wait or a Skip does.
enum class CinematicHandOver {
    LoadAtOnce,  // loads the next scene, then sends its "Level" value (none when the row has none)
    AdGate,      // runs the ad gate, then sends its "Level" value
};

// The "AD_Situation" values of a member with an ad, one per outcome of its gate.
struct AdSituationValues {
    const char* can_show_ad_false = nullptr;  // "CanShowAD" reads "False"; the load starts
    const char* request_ad = nullptr;         // an interstitial was requested
    const char* on_response = nullptr;        // the request was answered; showing was asked for
    const char* request_error = nullptr;      // the request failed; the load starts
    const char* on_open = nullptr;            // the ad opened
    const char* on_close = nullptr;           // the ad closed; the load starts
    const char* show_error = nullptr;         // showing failed; the load starts
};

struct CinematicLoaderRow {
    CinematicMember member;
    const char* type;    // the member's class name
    int hosted_by;       // build index of the scene that carries it (-1: none)
    int loads;           // build index it hands over to
    float wait_seconds;  // scaled time from the scene's start
    CinematicHandOver on_wait_end;
    CinematicHandOver on_skip;
    const char* complete_value;  // "Level" at the end of the wait
    const char* skip_value;      // "Level" on Skip; null: Skip sends nothing
    AdSituationValues ad;        // all null for a member without an ad
};

// The five members, in the order of CinematicMember.
const std::vector<CinematicLoaderRow>& cinematic_loader_rows();
const CinematicLoaderRow& cinematic_loader_row(CinematicMember member);

// The name of the analytics event and of its two parameters.
inline constexpr char kCinematicLevelsEvent[] = "CinematicLevels";
inline constexpr char kCinematicLevelParam[] = "Level";
inline constexpr char kCinematicAdSituationParam[] = "AD_Situation";

class CinematicSceneLoader {
public:
    // The member's own public operations, which the hand-over goes through: LoadLevel(index),
    // and for a member with an ad its Request… and Show… operations.
    struct Operations {
        std::function<void(int)> load_level = nullptr;
        std::function<void()> request_ad = nullptr;
        std::function<void()> show_ad = nullptr;
    };
    // `loading_screen`, `zone` and `response_id` are the member's fields (the last two null for
    // a member without an ad); they are read when used, so the scene's values count.
    CinematicSceneLoader(Component& owner, CinematicMember member, const Ref<GameObject>& loading_screen,
                         const SecretText* zone, std::string* response_id, Operations operations);

    const CinematicLoaderRow& row() const { return row_; }

    // The member's Wait: the cinematic's length of scaled time, then the end of the wait.
    Routine wait();
    void end_of_wait();
    // The member's SkipCinematic.
    void skip();
    // The member's LoadAsynchronously: the loading screen on, the load asked for, then one frame
    // at a time until it is done.
    Routine load_asynchronously(int scene_index);
    // The member's Request… and Show… operations: they act on the newest pass through the gate
    // (while an answer is handled, on the pass it answers). With no pass under way they log
    // that and ask for nothing.
    void request_ad();
    void show_ad();

    // Passes through the ad gate so far.
    std::size_t gates_run() const { return gates_.size(); }

private:
    void run_gate(const char* who);
    void load_next_scene();
    void on_outcome(AdOutcome outcome);
    void send_level(const char* value) const;
    void send_ad_situation(const char* value) const;

    Component& owner_;
    const CinematicLoaderRow& row_;
    const Ref<GameObject>& loading_screen_;
    const SecretText* zone_;
    std::string* response_id_;
    Operations operations_;
    // One flow per pass through the gate, kept for the scene's life: an ad asked for by an
    // earlier pass still reaches the flow that asked.
    std::vector<std::unique_ptr<InterstitialAdFlow>> gates_;
    InterstitialAdFlow* acting_ = nullptr;
};

// The fields and operations every member registers under the same names.
template <typename Member>
void reflect_cinematic_loader(TypeBuilder<Member>& t) {
    FPS_FIELD(t, LoadingScreen);
    FPS_ROUTINE(t, Wait);
    FPS_METHOD(t, SkipCinematic);
    FPS_METHOD(t, LoadLevel);
    FPS_ROUTINE(t, LoadAsynchronously);
}

}  // namespace fps
