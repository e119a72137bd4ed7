// The publisher facade: consent asked once and remembered, reports only with consent, one exact
// line per call, a bounded file that never loses a line, and writes that never throw.
#include "platform/pipkit/Pipkit.h"


#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/pipkit/AnalyticsLog.h"
#include "platform/pipkit/ConsentPrompt.h"
#include "platform/pipkit/PrivacyManager.h"
#include "platform/storage/KeyValueStore.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// Each line is parsed on its own, so a line cut in two makes parse throw and fails the calling
// test. A file that can't be opened gives an empty list, since the first getline fails.
std::vector<nlohmann::json> ReadLines(const fs::path& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

/// One session: an engine with its store in `folder`, the facade initialised as at start-up.
struct Session {
    // The order matters: the store must be in place before Initialize looks for a remembered
    // answer, and the subscription must exist before Initialize raises it, or raised would miss
    // it. The callback captures this, so a Session must stay where it was built.
    explicit Session(const fs::path& folder) {
        engine.SetStore(std::make_unique<KeyValueStore>(folder));
        connection = privacy().OnConsentGiven.Subscribe([this](bool ads, bool analytics) {
            raised.push_back({ads, analytics});
        });
        privacy().Initialize();
    }
    PrivacyManager& privacy() { return engine.Service<PrivacyManager>(); }
    // Members are destroyed in reverse order, so connection goes first, then raised, while the
    // engine is still alive.
    engine::Engine engine;
    std::vector<std::pair<bool, bool>> raised;
    Connection connection;
};

class PipkitTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousSink = Log::SetSink([this](LogLevel, std::string_view text) { logged.emplace_back(text); });
    }
    void TearDown() override {
        // The installed sink writes into this fixture's logged, so the previous sink goes back
        // before the fixture is destroyed. Sessions are locals of the test bodies and are gone by
        // the time the folder is removed.
        Log::SetSink(previousSink);
        fs::remove_all(folder);
    }
    fs::path analytics() const { return folder / "analytics.jsonl"; }

    fs::path folder = testing_support::MakeUniqueFolder("pipkit-test");
    std::vector<std::string> logged;
    Log::Sink previousSink;
};

TEST_F(PipkitTest, FirstLaunchWaitsForThePromptAndTheAnswerIsRaisedOnce) {
    // The folder is new, so Initialize finds no answer, leaves ConsentReady false and raises
    // nothing.
    Session session(folder);
    EXPECT_FALSE(session.privacy().ConsentReady);
    EXPECT_TRUE(session.raised.empty());
    SceneObject& object = session.engine.CreateObject("ConsentPrompt");
    auto& prompt = object.AddComponent<ConsentPrompt>();
    EXPECT_TRUE(prompt.isWaiting());
    EXPECT_TRUE(object.activeSelf());
    prompt.Accept();
    EXPECT_TRUE(session.privacy().ConsentReady);
    EXPECT_TRUE(session.privacy().AdConsent);
    EXPECT_TRUE(session.privacy().AnalyticsConsent);
    EXPECT_FALSE(object.activeSelf());       // the prompt hides itself
    session.privacy().Answer(false, false);  // a later change of mind: stored, not raised again
    // Still one entry after two answers: listeners hear the first one, while the flags carry the
    // latest.
    EXPECT_EQ(session.raised, (std::vector<std::pair<bool, bool>>{{true, true}}));
    EXPECT_FALSE(session.privacy().AnalyticsConsent);
}

TEST_F(PipkitTest, AnswerSurvivesARestartAndIsReadyAtOnce) {
    {
        // This scope closes before the next session opens, so the refusal has to reach second
        // through the folder.
        Session first(folder);
        first.engine.CreateObject("ConsentPrompt").AddComponent<ConsentPrompt>().Decline();
        EXPECT_EQ(first.raised, (std::vector<std::pair<bool, bool>>{{false, false}}));
    }
    {
        Session second(folder);  // a new store on the same folder, a new engine
        EXPECT_TRUE(second.privacy().ConsentReady);
        EXPECT_FALSE(second.privacy().AdConsent);
        EXPECT_FALSE(second.privacy().AnalyticsConsent);
        EXPECT_EQ(second.raised, (std::vector<std::pair<bool, bool>>{{false, false}}));
        SceneObject& prompt = second.engine.CreateObject("ConsentPrompt");
        prompt.AddComponent<ConsentPrompt>();
        EXPECT_FALSE(prompt.activeSelf());  // nothing to ask
        // Replaces the stored refusal. The single bool sets both consents, as third shows after
        // the next restart.
        second.privacy().AnswerUpFront(true);
    }
    Session third(folder);
    EXPECT_TRUE(third.privacy().AdConsent);
    EXPECT_TRUE(third.privacy().AnalyticsConsent);
    EXPECT_EQ(third.raised, (std::vector<std::pair<bool, bool>>{{true, true}}));
}

TEST_F(PipkitTest, UpFrontAnswerBeforeOrAfterStartUpIsRaisedOnceAndStored) {
    {
        engine::Engine engine;
        engine.SetStore(std::make_unique<KeyValueStore>(folder));
        PrivacyManager& privacy = engine.Service<PrivacyManager>();
        int raised = 0;
        Connection c = privacy.OnConsentGiven.Subscribe([&](bool, bool) { ++raised; });
        privacy.AnswerUpFront(false);  // --consent decline, before start-up reads the store
        privacy.Initialize();          // once per engine: keeps the answer
        EXPECT_TRUE(privacy.ConsentReady);
        EXPECT_FALSE(privacy.AnalyticsConsent);
        // AnswerUpFront and Initialize share one raise between them.
        EXPECT_EQ(raised, 1);
    }
    // A scene with the prompt but no start-up call still finds the remembered answer.
    engine::Engine engine;
    engine.SetStore(std::make_unique<KeyValueStore>(folder));
    // Initialize is not called on this engine: adding the prompt must be enough to find the stored
    // answer. A refusal counts as an answer too, so the prompt hides.
    SceneObject& prompt = engine.CreateObject("ConsentPrompt");
    prompt.AddComponent<ConsentPrompt>();
    EXPECT_TRUE(engine.Service<PrivacyManager>().ConsentReady);
    EXPECT_FALSE(prompt.activeSelf());
}

TEST_F(PipkitTest, ConsentKeysLeaveTheGamesKeysAlone) {
    const char* gameKeys[] = {"totalplayercurrency", "LevelsFinishedKey", "lastbackgroundkey", "musicsettingkey",
                              "hapticsettingkey"};
    {
        Session session(folder);
        // The values 10 to 14 differ by key, so a swapped or overwritten key shows up as a wrong
        // number.
        for (int i = 0; i < 5; ++i) session.engine.store()->SetInt(gameKeys[i], 10 + i);
        session.privacy().Answer(true, false);
    }
    // A new store, opened after the session has closed, reads what was saved. The fallback of -1
    // tells a missing key from a stored 0, which is how a refusal is kept.
    KeyValueStore store(folder);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(store.GetInt(gameKeys[i], -1), 10 + i) << gameKeys[i];
    EXPECT_EQ(store.GetInt(std::string(PrivacyManager::AD_CONSENT_KEY), -1), 1);
    EXPECT_EQ(store.GetInt(std::string(PrivacyManager::ANALYTICS_CONSENT_KEY), -1), 0);
}

TEST_F(PipkitTest, NoReportWithoutAnalyticsConsent) {
    Session session(folder);
    // This call comes before any answer, the two below after a yes to ads alone. The file must not
    // even be created, so an empty one would fail as well.
    Pipkit::OnGameStarted("1");
    session.privacy().Answer(true, false);  // ads only
    Pipkit::OnGameStarted("1");
    Pipkit::OnGameFinished(true, 35.0f, "1");
    EXPECT_FALSE(fs::exists(analytics()));
}

TEST_F(PipkitTest, EachCallAppendsOneExactLine) {
    Session session(folder);
    session.privacy().Answer(true, true);
    const EventProperties properties{{"shots", 12}, {"mode", "daily"}};
    Pipkit::OnGameStarted("1", nullptr);
    Pipkit::OnGameFinished(false, 0.0f, "1", nullptr);
    Pipkit::OnGameFinished(true, 35.0f, std::string("1"), &properties);
    Pipkit::OnGameStarted(12);
    Pipkit::OnGameFinished(true, 7.0f);
    const auto lines = ReadLines(analytics());
    ASSERT_EQ(lines.size(), 5u);

    EXPECT_EQ(lines[0]["event"], "game_started");
    EXPECT_EQ(lines[0]["level"], "1");
    // lines is const, so operator[] can't add a missing key: the key has to be written with null,
    // not left out.
    EXPECT_TRUE(lines[0]["properties"].is_null());
    EXPECT_FALSE(lines[0].contains("complete"));
    EXPECT_FALSE(lines[0].contains("score"));

    EXPECT_EQ(lines[1]["event"], "game_finished");
    EXPECT_EQ(lines[1]["complete"], false);
    EXPECT_EQ(lines[1]["score"], 0.0);

    EXPECT_EQ(lines[2]["complete"], true);
    EXPECT_EQ(lines[2]["score"], 35.0);
    EXPECT_EQ(lines[2]["level"], "1");
    // JSON objects compare by key, so the order in which shots and mode were given does not
    // matter.
    EXPECT_EQ(lines[2]["properties"], (nlohmann::json{{"mode", "daily"}, {"shots", 12}}));

    EXPECT_EQ(lines[3]["level"], "12");
    EXPECT_TRUE(lines[4]["level"].is_null());
    for (const auto& line : lines) {
        const std::string stamp = line["timestamp"];
        // Ten characters of date, the T, twelve of time with milliseconds and the Z make 24, which
        // puts the T at index 10.
        ASSERT_EQ(stamp.size(), 24u) << stamp;  // 2026-01-31T18:04:05.123Z
        EXPECT_EQ(stamp[10], 'T');
        EXPECT_EQ(stamp.back(), 'Z');
    }
}

TEST_F(PipkitTest, FileRotatesPastOneMegabyteWithoutLosingALine) {
    Session session(folder);
    session.privacy().Answer(true, true);
    const EventProperties padding{{"padding", std::string(400, 'x')}};
    int calls = 0;
    fs::path older = analytics();
    // Appends to the file name itself, giving analytics.jsonl.1; the /= operator would name a
    // child of that path.
    older += ".1";
    while (!fs::exists(older)) {
        // The count goes up after its old value is used, so the levels run 0, 1, 2 and so on, and
        // calls ends as the number of reports made.
        Pipkit::OnGameStarted(std::to_string(calls++), &padding);
        ASSERT_LT(calls, 10000) << "never rotated";
    }
    // These go into the fresh file. A hundred lines of under 600 bytes stay below 60,000 bytes,
    // far from a second rotation, so the older file still starts at level 0.
    for (int i = 0; i < 100; ++i) Pipkit::OnGameStarted(std::to_string(calls++), &padding);
    EXPECT_LE(fs::file_size(older), AnalyticsLog::MAX_BYTES);
    // A line is 400 bytes of padding plus its fields, under 600 together, so a file rotated only
    // when the next line would not fit ends less than 600 bytes short of the limit.
    EXPECT_GT(fs::file_size(older), AnalyticsLog::MAX_BYTES - 600);  // it was full
    std::vector<nlohmann::json> all = ReadLines(older);              // parses: no line was cut in two
    for (auto& line : ReadLines(analytics())) all.push_back(line);
    ASSERT_EQ(all.size(), static_cast<size_t>(calls));
    // The older file was read first, so matching each position to its level rules out lost,
    // doubled and reordered lines.
    for (int i = 0; i < calls; ++i) EXPECT_EQ(all[i]["level"], std::to_string(i));
}

TEST_F(PipkitTest, FailedWritesNeverThrowAndAreLoggedOnce) {
    Session session(folder);
    session.privacy().Answer(true, true);
    fs::create_directories(analytics());  // a folder where the file should be
    // Drops what was logged during start-up, so the count below covers the failed writes alone:
    // three failures, one message.
    logged.clear();
    EXPECT_NO_THROW({
        Pipkit::OnGameStarted("1");
        Pipkit::OnGameFinished(true, 1.0f, "1");
        Pipkit::OnGameStarted("2");
    });
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("analytics.jsonl"), std::string::npos) << logged[0];
}

}  // namespace

namespace {

// Consent is state of each engine's own service: an engine that reads no store (nothing said to
// it yet) knows no answer, whatever another engine in the process was told.
TEST_F(PipkitTest, EachEngineKnowsOnlyItsOwnAnswer) {
    // Stays alive beside the second engine, so a consent flag shared across the process would show
    // in fresh, and a reset by fresh would show in the last check.
    Session answered(folder);
    answered.privacy().Answer(true, true);
    engine::Engine fresh;
    const PrivacyManager& privacy = fresh.Service<PrivacyManager>();
    EXPECT_FALSE(privacy.ConsentReady);
    EXPECT_FALSE(privacy.AdConsent);
    EXPECT_FALSE(privacy.AnalyticsConsent);
    EXPECT_TRUE(answered.privacy().AnalyticsConsent);
}

}  // namespace
