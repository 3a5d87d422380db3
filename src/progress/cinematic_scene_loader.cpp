/*
 * Takes the player from a cinematic to the next scene after a timed wait or a skip, with one table
 * row per member deciding the details. The wait and the skip each either load directly or start a
 * pass through the ad gate, whose outcomes come back to on_outcome to load the scene and send
 * analytics events. Requesting, showing and loading go out through the operations handed to the
 * constructor, while request_ad and show_ad act on the pass acting_ points at.
 */
#include "progress/cinematic_scene_loader.h"

#include "platform/data/scene_loader.h"
#include "platform/services/analytics.h"
#include "progress/progress_display.h"

namespace fps {

namespace {

using H = CinematicHandOver;

// Rows are looked up by position, with the member's numeric value as the index, so their order has
// to follow the enum; the `member` field plays no part in the lookup. A null `skip_value` means a
// skip sends no level event. FirstLevel, for example, waits 146.5 s and goes through the ad gate
// before scene 2, but a skip loads scene 2 directly.
const std::vector<CinematicLoaderRow> kRows = {
    {.member = CinematicMember::FirstLevel,
     .type = "FirstLevelCinematicLoadLevel",
     .hosted_by = 1,
     .loads = 2,
     .wait_seconds = 146.5f,
     .on_wait_end = H::AdGate,
     .on_skip = H::LoadAtOnce,
     .complete_value = "FirstLevelCinematicComplete",
     .skip_value = nullptr,
     .ad = {.can_show_ad_false = "FirstLevelCinematicCanShowAdFalse",
            .request_ad = "FirstLevelCinematicRequestAD",
            .on_response = "FirstLevelCinematicAdOnResponse",
            .request_error = "FirstLevelCinematicAdRequestError",
            .on_open = "FirstLevelCinematicAdOnOpen",
            .on_close = "FirstLevelCinematicAdOnClose",
            .show_error = "FirstLevelCinematicAdShowError"}},
    {.member = CinematicMember::ThirdLevel,
     .type = "ThirdLevelCinematicLoadLevel",
     .hosted_by = 4,
     .loads = 5,
     .wait_seconds = 100.0f,
     .on_wait_end = H::LoadAtOnce,
     .on_skip = H::LoadAtOnce,
     .complete_value = "ThirdLevelPart1CinematicComplete",
     .skip_value = "ThirdLevelPart1CinematicSkip",
     .ad = {}},
    // No shipped scene carries it: scene 4 has its loader to level three already, and a second
    // one there would race it with a hand-over to scene 6 that leaves level three out.
    {.member = CinematicMember::ThirdLevelPartTwo,
     .type = "ThirdLevelCinematicLoadLevelPartTwo",
     .hosted_by = -1,
     .loads = 6,
     .wait_seconds = 46.0f,
     .on_wait_end = H::AdGate,
     .on_skip = H::AdGate,
     .complete_value = "ThirdLevelPart2CinematicComplete",
     .skip_value = "ThirdLevelPart2CinematicSkip",
     .ad = {.can_show_ad_false = "ThirdLevelCinematicPart2CanShowAdFalse",
            .request_ad = "ThirdLevelCinematicPart2RequestAD",
            .on_response = "ThirdLevelCinematicPart2AdOnResponse",
            .request_error = "ThirdLevelCinematicPart2AdRequestError",
            .on_open = "ThirdLevelCinematicPart2AdOnOpen",
            .on_close = "ThirdLevelCinematicPart2AdOnClose",
            .show_error = "ThirdLevelCinematicPart2AdShowError"}},
    {.member = CinematicMember::FourthLevel,
     .type = "FourthLevelCinematicLoadLevel",
     .hosted_by = 6,
     .loads = 7,
     .wait_seconds = 131.0f,
     .on_wait_end = H::LoadAtOnce,
     .on_skip = H::LoadAtOnce,
     .complete_value = "FourthLevelPart1CinematicComplete",
     .skip_value = "FourthLevelPart1CinematicSkip",
     .ad = {}},
    {.member = CinematicMember::FourthLevelPartTwo,
     .type = "FourthLevelCinematicLoadLevelPartTwo",
     .hosted_by = 7,
     .loads = 8,
     .wait_seconds = 82.5f,
     .on_wait_end = H::AdGate,
     .on_skip = H::AdGate,
     .complete_value = "FourthLevelPart2CinematicComplete",
     .skip_value = "FourthLevelPart2CinematicSkip",
     .ad = {.can_show_ad_false = "FourthLevelCinematicPart2CanShowAdFalse",
            .request_ad = "FourthLevelCinematicPart2RequestAD",
            .on_response = "FourthLevelCinematicPart2AdOnResponse",
            .request_error = "FourthLevelCinematicPart2AdRequestError",
            .on_open = "FourthLevelCinematicPart2AdOnOpen",
            .on_close = "FourthLevelCinematicPart2AdOnClose",
            .show_error = "FourthLevelCinematicPart2AdShowError"}},
};

// Points the member's operations at one pass through the gate while that pass acts.
class ActingGate {
public:
    // Holds a reference to the caller's pointer, so code run during the scope sees the change, and
    // the destructor puts the earlier value back. If pass A answers after pass B began, the
    // pointer goes B, A, B.
    ActingGate(InterstitialAdFlow*& acting, InterstitialAdFlow* gate) : acting_(acting), saved_(acting) {
        acting_ = gate;
    }
    ~ActingGate() { acting_ = saved_; }
    ActingGate(const ActingGate&) = delete;
    ActingGate& operator=(const ActingGate&) = delete;

private:
    InterstitialAdFlow*& acting_;
    InterstitialAdFlow* saved_;
};

}  // namespace

const std::vector<CinematicLoaderRow>& cinematic_loader_rows() {
    return kRows;
}

const CinematicLoaderRow& cinematic_loader_row(CinematicMember member) {
    return kRows[static_cast<std::size_t>(member)];
}

// `zone` and `response_id` are kept as pointers, so what they point at has to outlive this loader.
// Either may be null for a member that never uses the gate.
CinematicSceneLoader::CinematicSceneLoader(Component& owner, CinematicMember member,
                                           const Ref<GameObject>& loading_screen, const SecretText* zone,
                                           std::string* response_id, Operations operations)
    : owner_(owner),
      row_(cinematic_loader_row(member)),
      loading_screen_(loading_screen),
      zone_(zone),
      response_id_(response_id),
      operations_(std::move(operations)) {}

Routine CinematicSceneLoader::wait() {
    co_await wait_seconds(row_.wait_seconds);
    end_of_wait();
}

void CinematicSceneLoader::end_of_wait() {
    if (row_.on_wait_end == CinematicHandOver::AdGate)
        run_gate("Wait");
    else
        load_next_scene();
    send_level(row_.complete_value);
}

void CinematicSceneLoader::skip() {
    if (row_.on_skip == CinematicHandOver::AdGate)
        run_gate("SkipCinematic");
    else
        load_next_scene();
    if (row_.skip_value) send_level(row_.skip_value);
}

void CinematicSceneLoader::run_gate(const char* who) {
    if (!response_id_ || !zone_) {
        log_error("{}: the ad gate needs the member's zone and response id; loading at once",
                  owner_.describe());
        load_next_scene();
        return;
    }
    // gates_ owns each pass as a separate heap object, so the raw pointer kept in acting_ and in
    // the request callback survives the container growing. acting_ is set before start because the
    // request made from there reads it.
    InterstitialAdFlow* gate =
        gates_
            .emplace_back(std::make_unique<InterstitialAdFlow>(
                owner_, *response_id_, [this](AdOutcome outcome) { on_outcome(outcome); }))
            .get();
    // The newest pass is the one the member's operations act on from now on.
    acting_ = gate;
    // A closed gate finishes inside start (the load and its event); an open one is waiting for
    // the service once the request has gone out.
    gate->start(
        who, [this] { operations_.request_ad(); }, nullptr, nullptr);
    // A pass that has already finished has reported through on_outcome, so the request event is
    // sent only for one still waiting.
    if (gate->waiting()) send_ad_situation(row_.ad.request_ad);
}

void CinematicSceneLoader::request_ad() {
    InterstitialAdFlow* gate = acting_;
    if (!gate || !zone_) {
        log_info("{}: no pass through the ad gate is under way; no ad is requested", owner_.describe());
        return;
    }
    // The callback captures its own pass, since a later skip or wait end may have moved acting_ by
    // the time the service answers.
    gate->request(*zone_, [this, gate] {
        ActingGate acting(acting_, gate);
        operations_.show_ad();
        send_ad_situation(row_.ad.on_response);
    });
}

void CinematicSceneLoader::show_ad() {
    if (!acting_) {
        log_info("{}: no pass through the ad gate is under way; no ad is shown", owner_.describe());
        return;
    }
    acting_->show();
}

// Every outcome but OpenAD asks for the next scene and then sends its event; OpenAD only reports,
// because the load waits for the ad to close. On the FourthLevelPartTwo row, an ad that opens and
// closes sends the open event, loads scene 8, then sends the close event.
void CinematicSceneLoader::on_outcome(AdOutcome outcome) {
    switch (outcome) {
        case AdOutcome::CanShowADFalse:
            load_next_scene();
            send_ad_situation(row_.ad.can_show_ad_false);
            break;
        case AdOutcome::RequestErrorAD:
            load_next_scene();
            send_ad_situation(row_.ad.request_error);
            break;
        case AdOutcome::OpenAD:
            send_ad_situation(row_.ad.on_open);
            break;
        case AdOutcome::WithAD:
            load_next_scene();
            send_ad_situation(row_.ad.on_close);
            break;
        case AdOutcome::ShowErrorAD:
            load_next_scene();
            send_ad_situation(row_.ad.show_error);
            break;
    }
}

void CinematicSceneLoader::load_next_scene() {
    operations_.load_level(row_.loads);
}

Routine CinematicSceneLoader::load_asynchronously(int scene_index) {
    // The shared pointer lives in the routine's frame, which keeps the operation alive between
    // frames. The loop ends on failure as well as completion, so a failed load does not leave the
    // routine polling.
    std::shared_ptr<AsyncOperation> operation = start_scene_load(loading_screen_, scene_index);
    while (!operation->is_done() && !operation->failed()) co_await next_frame();
}

void CinematicSceneLoader::send_level(const char* value) const {
    Analytics::custom_event(kCinematicLevelsEvent, {{kCinematicLevelParam, value}});
}

// Only a pass through the gate leads here, so rows with an empty `ad` never send one of its unset
// names.
void CinematicSceneLoader::send_ad_situation(const char* value) const {
    Analytics::custom_event(kCinematicLevelsEvent, {{kCinematicAdSituationParam, value}});
}

}  // namespace fps
