/*
 * Drives the ad service through a component that requests an ad and shows it from inside the
 * response callback, then checks which callbacks arrive, in what order and when. The callbacks
 * write to a journal that the asker shares with the test, so it can be read after the asker is
 * gone. The earlier tests install a scripted fake whose replies are timed in frames; the later
 * ones use the simulated provider, whose delays are seconds of unscaled time. Both are reached
 * through Ads::service(), so a test installs its service before an asker calls ask().
 */
#include "platform/services/ads.h"

#include "platform/services/prefs.h"
#include "platform/services/settings.h"
#include "support/engine_fixture.h"

#include <gmock/gmock.h>

#include <memory>

using namespace fps;
using namespace fps::test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// What the callbacks saw, with the frame each arrived in. Kept outside the asker so that a
// destroyed asker's answers would still be visible if they were wrongly delivered.
struct Journal {
    std::vector<std::string> events;
    std::vector<int64_t> frames;
    void add(std::string e) {
        events.push_back(std::move(e));
        // The frame is read at delivery and pushed together with the event, so frames[i] belongs
        // to events[i].
        frames.push_back(Time::frame_count());
    }
};

// Requests an ad and shows it as soon as it is answered, like every placement of the game does.
class AdAsker : public Component {
public:
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    AdKind kind = AdKind::Rewarded;

    void ask(std::string zone) {
        // The lambdas hold their own reference to the journal, so writing to it never goes through
        // the component. The response lambda also captures this, because it has to call show();
        // that relies on the service dropping answers whose owner, the first argument of
        // request(), has been destroyed.
        auto j = journal;
        Ads::service().request(this, kind, zone,
                               {.on_response =
                                    [this, j](const AdAnswer& a) {
                                        j->add("response " + a.response_id + " " + a.zone_id);
                                        // Showing from within the response means that a scripted
                                        // show delay counts from the frame of the response, not
                                        // from the frame of the request.
                                        show(a.response_id);
                                    },
                                .on_error = [j](const AdError& e) { j->add("request error " + e.message); }});
    }
    void show(const std::string& id) {
        auto j = journal;
        Ads::service().show(this, kind, id,
                            {.on_opened = [j](const AdAnswer& a) { j->add("opened " + a.zone_id); },
                             .on_rewarded = [j](const AdAnswer& a) { j->add("rewarded " + a.zone_id); },
                             .on_closed = [j](const AdAnswer& a) { j->add("closed " + a.zone_id); },
                             .on_error = [j](const AdError& e) { j->add("show error " + e.message); }});
    }
};

// Asks in its first update and destroys its own object in the same update, as a page that
// closes right after a tap would.
class AskAndLeave : public AdAsker {
public:
    bool asked = false;
    void update() override {
        // Keeps it to one request even if update() runs again before the object is gone; the test
        // counts on exactly one.
        if (asked) return;
        asked = true;
        // Must come before destroy(), so that the request is made by a component that still exists
        // and its answer comes due after the owner has left.
        ask("A");
        destroy(&game_object());
    }
};

// The fixture's fresh data dir holds no user settings file: only the shipped settings count.
class AdsTest : public EngineTest {
protected:
    AdAsker* make_asker(AdKind kind = AdKind::Rewarded) {
        auto* a = scene().create_object("Asker")->add_component<AdAsker>();
        a->kind = kind;
        return a;
    }
};

struct FakeCase {
    const char* name;
    AdKind kind;
    std::vector<AdReply> request;
    // Unset and empty differ: unset leaves the fake's default show in place (opened, rewarded for
    // a rewarded ad, closed), while an empty list scripts a show that never answers.
    std::optional<std::vector<AdReply>> show;  // unset: the default show
    std::vector<std::string> expected;
};

}  // namespace

TEST_F(AdsTest, EachScriptedOutcomeReachesItsCallbackOnTheFrameLoopInOrder) {
    const std::vector<FakeCase> cases = {
        {"rewarded, watched to the end",
         AdKind::Rewarded,
         {AdReply::fill("r1")},
         std::nullopt,
         {"response r1 Z", "opened Z", "rewarded Z", "closed Z"}},
        {"interstitial, watched",
         AdKind::Interstitial,
         {AdReply::fill("i1")},
         std::nullopt,
         {"response i1 Z", "opened Z", "closed Z"}},
        {"request error",
         AdKind::Interstitial,
         {AdReply::request_error("no fill")},
         std::nullopt,
         {"request error no fill"}},
        {"show error",
         AdKind::Rewarded,
         {AdReply::fill("r2")},
         std::vector<AdReply>{AdReply::show_error("expired")},
         {"response r2 Z", "show error expired"}},
        {"closed without reward",
         AdKind::Rewarded,
         {AdReply::fill("r3")},
         std::vector<AdReply>{AdReply::opened(), AdReply::closed()},
         {"response r3 Z", "opened Z", "closed Z"}},
        {"silent request", AdKind::Rewarded, {}, std::nullopt, {}},
        {"silent show",
         AdKind::Interstitial,
         {AdReply::fill("i2")},
         std::vector<AdReply>{},
         {"response i2 Z"}},
        {"closed and error both",
         AdKind::Interstitial,
         {AdReply::fill("i3")},
         std::vector<AdReply>{AdReply::closed(), AdReply::show_error("late")},
         {"response i3 Z", "closed Z", "show error late"}},
        {"answered twice",
         AdKind::Interstitial,
         {AdReply::fill("i4"), AdReply::request_error("again")},
         std::vector<AdReply>{AdReply::opened(), AdReply::closed()},
         {"response i4 Z", "request error again", "opened Z", "closed Z"}},
        {"a slow answer",
         AdKind::Rewarded,
         {AdReply::fill("r4", 30)},
         std::vector<AdReply>{AdReply::opened(), AdReply::rewarded(10), AdReply::closed()},
         {"response r4 Z", "opened Z", "rewarded Z", "closed Z"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fake for each case keeps scripts and recorded requests apart, which is why
        // requests()[0] below is this case's own request.
        FakeAdService& fake = FakeAdService::install();
        fake.script_request(c.request);
        if (c.show) fake.script_show(*c.show);
        AdAsker* asker = make_asker(c.kind);

        asker->ask("Z");
        EXPECT_THAT(asker->journal->events, IsEmpty()) << "nothing may answer inside the call";
        int64_t asked_in = Time::frame_count();
        // Long enough for the slowest case, which waits 30 frames for the fill and 10 for the
        // reward, plus the default delays of the other replies.
        step(60);

        EXPECT_THAT(asker->journal->events, ElementsAreArray(c.expected));
        // Answers come after the call, never earlier than the answer before them (two calls may
        // be answered in one frame).
        int64_t prev = asked_in + 1;
        for (int64_t f : asker->journal->frames) {
            EXPECT_GE(f, prev);
            prev = f;
        }
        // Nothing may be left queued, not even in the silent cases; a leftover reply would mean
        // that the script had not been played to its end.
        EXPECT_EQ(fake.pending(), 0u);
        // Stops the test here if no request was recorded, since the next lines index the first
        // one.
        ASSERT_FALSE(fake.requests().empty());
        EXPECT_EQ(fake.requests()[0].kind, c.kind);
        EXPECT_EQ(fake.requests()[0].zone_id, "Z");
        destroy(&asker->game_object());
        step();
    }
}

TEST_F(AdsTest, SlowAnswersArriveInTheFrameTheScriptNames) {
    FakeAdService& fake = FakeAdService::install();
    fake.script_request({AdReply::fill("r", 5)});
    fake.script_show({AdReply::opened(2), AdReply::closed(3)});
    AdAsker* asker = make_asker();
    step();
    // Read right before ask() with no step between, so the scripted delays can be counted from
    // this frame.
    int64_t f0 = Time::frame_count();
    asker->ask("Z");
    step(20);
    // Each delay counts from the answer before it: the fill comes at 5, opened at 5 + 2 = 7 and
    // closed at 7 + 3 = 10.
    EXPECT_THAT(asker->journal->frames, ElementsAre(f0 + 5, f0 + 7, f0 + 10));
}

TEST_F(AdsTest, AnswersForADestroyedAskerAreDroppedOthersStillArrive) {
    // Each script_request() call holds the replies to one request, used up in the order of asking:
    // zone A gets "soon", B gets "later" and C gets "kept".
    FakeAdService& fake = FakeAdService::install();
    fake.script_request({AdReply::fill("soon")});  // handed to the engine at once, asker gone before delivery
    fake.script_request(
        {AdReply::fill("later", 10)});  // asker gone while the answer still waits in the service
    fake.script_request({AdReply::fill("kept")});
    auto* soon = scene().create_object("Soon")->add_component<AskAndLeave>();
    // Copied before the step, because the component destroys its own object during it and must not
    // be read through the pointer afterwards.
    auto soon_journal = soon->journal;
    step();
    // Proves that the request reached the service; without this, the empty journal below could
    // just mean that nothing was asked.
    ASSERT_EQ(fake.requests().size(), 1u);
    AdAsker* later = make_asker();
    AdAsker* kept = make_asker();
    auto later_journal = later->journal;
    later->ask("B");
    kept->ask("C");
    destroy(&later->game_object());
    // Runs well past the 10 frames of the "later" reply, so its absence means it was dropped and
    // not that it is still waiting.
    step(30);
    EXPECT_THAT(soon_journal->events, IsEmpty());
    EXPECT_THAT(later_journal->events, IsEmpty());
    EXPECT_THAT(kept->journal->events, ElementsAre("response kept C", "opened C", "rewarded C", "closed C"));
}

TEST_F(AdsTest, AnswersForTheOldSceneAreDroppedAtASceneSwap) {
    FakeAdService& fake = FakeAdService::install();
    fake.script_request({AdReply::fill("r", 3)});
    AdAsker* asker = make_asker();
    auto journal = asker->journal;
    asker->ask("Z");
    step();
    // One frame has passed of the three the reply needs, so the swap happens while it is pending.
    // The asker belongs to the old scene, hence the journal copy taken above.
    engine().set_scene(std::make_unique<Scene>("Next"));
    step(10);
    EXPECT_THAT(journal->events, IsEmpty());
}

TEST_F(AdsTest, FakeRecordsInitialisationAndConsentInCallOrder) {
    FakeAdService& fake = FakeAdService::install();
    std::vector<std::string> seen;
    fake.script_init(false, "bad key");
    // The null owner ties the callbacks to no component, and the result is still delivered. They
    // capture seen by reference, so it has to outlive the step that delivers them.
    fake.initialize(nullptr, "key",
                    {.on_success = [&](const std::string& n) { seen.push_back("ok " + n); },
                     .on_failure = [&](const AdError& e) { seen.push_back("fail " + e.message); }});
    fake.set_consent(true);
    // Initialisation, like requests, may not answer inside the call; the scripted failure arrives
    // with the next step.
    EXPECT_THAT(seen, IsEmpty());
    step();
    EXPECT_THAT(seen, ElementsAre("fail bad key"));
    EXPECT_THAT(fake.call_log(), ElementsAre("initialize", "consent true"));
    EXPECT_EQ(fake.app_key(), "key");
    EXPECT_TRUE(fake.consent());
}

// ---- the simulated provider ----------------------------------------------------------------------------

namespace {

// Delays in seconds, short enough for tests. From asking to closing they add up to 1.0 + 0.25 +
// 2.0 = 3.25, which the waiting times in the tests below have to exceed.
SimulatedAdConfig quick_config() {
    SimulatedAdConfig c;
    c.init_delay = 0.5;
    c.request_delay = 1.0;
    c.show_delay = 0.25;
    c.ad_length = 2.0;
    return c;
}

}  // namespace

TEST_F(AdsTest, SimulatedProviderAnswersAfterItsDelaysEvenWhileTimeIsStopped) {
    Ads::install(std::make_unique<SimulatedAdService>(quick_config()));
    // With the scale at 0 scaled time stands still, so a provider that counted its delays in it
    // would never answer.
    engine().set_time_scale(0);  // ads run while a page has stopped the game
    AdAsker* asker = make_asker();

    asker->ask("Z");  // before initialisation
    step(2);
    EXPECT_THAT(asker->journal->events, IsEmpty());
    // The refusal is not immediate either: two frames go by without it, and it has arrived once
    // another 1.0 s, the length of the request delay, has passed.
    advance(1.0);
    EXPECT_THAT(asker->journal->events, ElementsAre("request error the ad service is not initialised"));

    std::string network;
    Ads::service().initialize(asker, "key", {.on_success = [&](const std::string& n) { network = n; }});
    // Brackets the 0.5 s initialisation delay: no answer at 0.45 s, an answer by 0.55 s.
    advance(0.45);
    EXPECT_EQ(network, "");
    advance(0.1);
    EXPECT_EQ(network, SimulatedAdService::kNetworkName);

    // Removes the earlier refusal, so that the count of four below covers this request alone.
    asker->journal->events.clear();
    double t0 = engine().unscaled_time();
    asker->ask("Z");
    ASSERT_TRUE(run_until([&] { return asker->journal->events.size() == 4; }, 10));
    EXPECT_THAT(asker->journal->events,
                ElementsAre("response sim-rewarded-1 Z", "opened Z", "rewarded Z", "closed Z"));
    // Measured in unscaled time, with a tolerance of three frames for the three waits, which can
    // end only on a frame.
    EXPECT_NEAR(engine().unscaled_time() - t0, 1.0 + 0.25 + 2.0, 3 * frame_dt);

    // A response id is good for one show.
    asker->journal->events.clear();
    // Calls show() directly with the id used up above, without a new request, so the error can
    // come from the reuse alone.
    asker->show("sim-rewarded-1");
    advance(1);
    EXPECT_THAT(asker->journal->events,
                ElementsAre("show error no ad to show for this response id (unknown or already shown)"));
}

TEST_F(AdsTest, SimulatedOutcomesComeFromTheConfiguration) {
    struct Case {
        const char* name;
        SimulatedAdConfig::Request request;
        SimulatedAdConfig::Show show;
        AdKind kind;
        std::vector<std::string> expected;
    };
    // Where the request fails or stays silent, the show outcome is never reached and its value
    // does not matter. A skipped rewarded ad still opens and closes but grants no reward.
    const std::vector<Case> cases = {
        {"request error",
         SimulatedAdConfig::Request::Error,
         SimulatedAdConfig::Show::Complete,
         AdKind::Rewarded,
         {"request error no ad is available for this zone"}},
        {"silent request",
         SimulatedAdConfig::Request::Silent,
         SimulatedAdConfig::Show::Complete,
         AdKind::Rewarded,
         {}},
        {"show error",
         SimulatedAdConfig::Request::Fill,
         SimulatedAdConfig::Show::Error,
         AdKind::Interstitial,
         {"response sim-interstitial-1 Z", "show error the ad could not be shown"}},
        {"skipped",
         SimulatedAdConfig::Request::Fill,
         SimulatedAdConfig::Show::Skip,
         AdKind::Rewarded,
         {"response sim-rewarded-1 Z", "opened Z", "closed Z"}},
        {"silent show",
         SimulatedAdConfig::Request::Fill,
         SimulatedAdConfig::Show::Silent,
         AdKind::Rewarded,
         {"response sim-rewarded-1 Z"}},
        {"interstitial watched",
         SimulatedAdConfig::Request::Fill,
         SimulatedAdConfig::Show::Complete,
         AdKind::Interstitial,
         {"response sim-interstitial-1 Z", "opened Z", "closed Z"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedAdConfig cfg = quick_config();
        // With no delay, the single step after initialize() is enough to be ready; asking earlier
        // would yield the "not initialised" error instead of the configured outcome.
        cfg.init_delay = 0;
        cfg.request = c.request;
        cfg.show = c.show;
        // A new provider for each case also restarts its numbering, so the expected ids all end in
        // 1.
        AdService& ads = Ads::install(std::make_unique<SimulatedAdService>(cfg));
        ads.initialize(nullptr, "key", {});
        step();
        AdAsker* asker = make_asker(c.kind);
        asker->ask("Z");
        // Exceeds the 3.25 s of a full run, so an event that is missing by then is not merely
        // late.
        advance(5);
        EXPECT_THAT(asker->journal->events, ElementsAreArray(c.expected));
        destroy(&asker->game_object());
        step();
    }
}

TEST_F(AdsTest, SimulatedConfigurationIsReadFromSettingsAndBadValuesAreNamedNotShown) {
    Settings& s = Settings::current();
    // Two valid and two invalid settings: "error" and 7.5 are taken over, while the unknown show
    // outcome and the negative delay are each replaced by a default and logged as an error.
    s.set_for_test(setting_keys::kAdSimRequestOutcome, "error");
    s.set_for_test(setting_keys::kAdSimShowOutcome, "sometimes-SECRETISH");
    s.set_for_test(setting_keys::kAdSimAdLength, 7.5);
    s.set_for_test(setting_keys::kAdSimInitDelay, -1.0);
    SimulatedAdConfig c = SimulatedAdConfig::from_settings();
    EXPECT_EQ(c.request, SimulatedAdConfig::Request::Error);
    EXPECT_EQ(c.show, SimulatedAdConfig::Show::Complete);
    EXPECT_EQ(c.ad_length, 7.5);
    // Compared with a default-constructed config instead of a number, so the check still holds if
    // the default changes.
    EXPECT_EQ(c.init_delay, SimulatedAdConfig{}.init_delay);
    EXPECT_TRUE(log().contains(LogLevel::Error, setting_keys::kAdSimShowOutcome));
    EXPECT_TRUE(log().contains(LogLevel::Error, setting_keys::kAdSimInitDelay));
    // The log has to name the key of a bad setting but must not repeat its value; the marker word
    // in the value above makes a leak easy to find.
    EXPECT_FALSE(log().contains("SECRETISH"));
    require_error("must be one of");
    require_error("must be a number of seconds");
}

TEST_F(AdsTest, TheSimulatedProviderIsTheDefaultService) {
    // Has to run before the install below, while the default service is still in place. The cast
    // gives null for a service of another type.
    EXPECT_NE(dynamic_cast<SimulatedAdService*>(&Ads::service()), nullptr);
    FakeAdService& fake = FakeAdService::install();
    // Comparing addresses shows that install() returns the very object that Ads::service() now
    // hands out, so scripting the fake affects what askers reach.
    EXPECT_EQ(&Ads::service(), &fake);
}
