// The cross-promotion client against the local test service: addresses, stored answers,
// pictures, click reports, the more-games link and every kind of bad answer.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ads/ads.h"
#include "ads/pomvex_ad.h"
#include "ads/pomvex_ad_icon.h"
#include "ads/pomvex_ads.h"
#include "ads/pomvex_ads_icon.h"
#include "ads/pomvex_ads_scheduler_icon.h"
#include "ads/pomvex_image.h"
#include "ads/pomvex_link.h"
#include "ads/pomvex_link_button.h"
#include "ads/pomvex_link_button_helper.h"
#include "ads/pomvex_service.h"
#include "platform/core/app_settings.h"
#include "platform/core/engine.h"
#include "platform/core/picture_store.h"
#include "platform/services/analytics_service.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "scenes/pomvex_templates.h"
#include "tests/test_engine.h"

// Drives a real engine frame by frame against a server process on this machine, then checks what
// was requested, stored, shown, opened and logged. An answer's text goes into
// PomvexLinkButtonHelper::dataWWW, from where the link button takes its caption, address and
// picture. Much of the client's state is static and outlives an engine, so the fixture resets it
// before each test, and it counts earlier requests so that only new ones are compared. Results
// arrive over real time, so tests run frames until a condition holds. The probe hands out the
// full-screen picture routine so that a test can start it directly.
class PomvexAdsImageProbe {
public:
    static platform::Routine LoadImage() { return PomvexAds::LoadImage(); }
};

namespace {

// tools/pomvex_test_server.py on a free port; it stops when its stdin closes.
class TestServer {
public:
    // Starts the server as a child process and waits until it announces its port. On any failure
    // port_ stays 0, which running() reports, since a constructor has no result to return.
    TestServer() {
        // The process id in the name keeps test programs running at the same time from sharing a
        // record.
        record_ = std::filesystem::temp_directory_path() /
                  ("pomvex_requests_" + std::to_string(::getpid()) + ".txt");
        std::filesystem::remove(record_);
        int in[2];
        int out[2];
        // Without pipes there is no way to learn the port or stop the child, so nothing is
        // started.
        if (::pipe(in) != 0 || ::pipe(out) != 0) {
            return;
        }
        pid_ = ::fork();
        // The child closes its copy of in[1], because a server holding the write end of its own
        // stdin would never see that input close. If python3 can't be started, _exit leaves
        // without running the parent's exit handlers.
        if (pid_ == 0) {
            ::dup2(in[0], STDIN_FILENO);
            ::dup2(out[1], STDOUT_FILENO);
            // Its tracebacks for connections the client drops on purpose are noise here.
            if (const int null = ::open("/dev/null", O_WRONLY); null >= 0) {
                ::dup2(null, STDERR_FILENO);
            }
            ::close(in[1]);
            ::close(out[0]);
            const std::string script =
                std::string(GREYHIDE_TESTS_DIR) + "/../tools/pomvex_test_server.py";
            ::execlp("python3", "python3", script.c_str(), "--port", "0", "--record",
                     record_.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        // Held open for as long as the server should live.
        stdin_ = in[1];
        std::string line;
        char c = 0;
        // Blocks until a full line arrives or the child's output ends. A child that died early, or
        // a failed fork, ends the loop with a line that lacks the prefix.
        while (::read(out[0], &c, 1) == 1 && c != '\n') {
            line.push_back(c);
        }
        ::close(out[0]);
        const std::string prefix = "listening on ";
        // "listening on 43125" gives 43125; any other line leaves the port at 0.
        if (line.rfind(prefix, 0) == 0) {
            port_ = std::stoi(line.substr(prefix.size()));
        }
    }
    // The order matters: closing stdin tells the server to stop, and waiting before that would
    // block forever. The record is removed once the process has gone.
    ~TestServer() {
        if (stdin_ >= 0) {
            ::close(stdin_);
        }
        if (pid_ > 0) {
            ::waitpid(pid_, nullptr, 0);
        }
        std::filesystem::remove(record_);
    }

    bool running() const { return port_ > 0; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Reads the whole record anew on each call, so a later call may return more lines. A record
    // that does not exist yet gives an empty list.
    std::vector<std::string> Requests() const {
        std::vector<std::string> lines;
        std::ifstream in(record_);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

private:
    std::filesystem::path record_;
    pid_t pid_ = -1;
    int stdin_ = -1;
    int port_ = 0;
};

// Counts the calls the client makes into its listeners, in order.
struct Calls : IPomvexAdsListener, IPomvexAdsListenerIcon {
    // One override answers for both interfaces, so full-screen and icon calls land in the same
    // list and can't be told apart by their text.
    std::vector<std::string> seen;
    void onLoad() override { seen.emplace_back("onLoad"); }
    void onFail() override { seen.emplace_back("onFail"); }
    void onClose() override { seen.emplace_back("onClose"); }
};

// Has no behaviour of its own; it gives the tests a component on which routines can be started.
class Host : public platform::Component {};

class PomvexTest : public ::testing::Test {
protected:
    // Runs once for each test suite, so the derived fixtures each get a server of their own,
    // shared by their tests.
    static void SetUpTestSuite() { server = new TestServer(); }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }

    PomvexTest() {
        // The canvas is found by name later, also by derived constructors, so the screen is loaded
        // here before they run.
        engine.screens().Register("StartScreen", 0, [](platform::Engine& e) {
            e.CreateObject("Canvas").AddComponent<platform::Canvas>();
        });
        engine.LoadScreen(0);
        RegisterPomvexTemplates(engine.templates());
        UseBase(server->base());
        host = &engine.CreateObject("Host").AddComponent<Host>();
        // These values are static and would otherwise carry over from the test before.
        PomvexLinkButtonHelper::dataWWW.clear();
        PomvexAdsIcon::isLoaded = false;
        PomvexAds::isLoaded = false;
        // A template loaded by an earlier test's icon would give hidden copies.
        PomvexAdsIcon::prefab.reset();
        PomvexAds::prefab.reset();
        // Each test has its own calls object, so the static listeners have to be pointed at it
        // anew.
        PomvexAdsIcon::SetListener(&calls);
        PomvexAds::SetListener(&calls);
        // The server's record grows over the whole suite. Noting what is there now lets
        // NewRequests skip it.
        for (const std::string& line : server->Requests()) {
            seenBefore.push_back(line);
        }
    }
    // A fatal check is not possible in a constructor, so it sits here, where a failure also skips
    // the test body.
    void SetUp() override { ASSERT_TRUE(server->running()) << "the test service did not start"; }

    // Sends both kinds of request to one address. A path in the base, such as /fault/500, goes in
    // front of whatever path the client adds, which is how a test picks a bad answer.
    void UseBase(const std::string& base) {
        engine.appSettings().Set(std::string(PomvexService::BaseUrlSetting), base);
        engine.appSettings().Set(std::string(PomvexService::AccountBaseUrlSetting), base);
    }

    // Frames with a little real time between them, until `done` or a bound is reached.
    template <class Done>
    bool RunUntil(Done done, int maxFrames = 1500) {
        // The condition is looked at before each frame, so one that already holds costs no frame.
        // The default bound is at least 1500 * 4 ms = 6 s of real time. With a condition that is
        // never true the loop runs exactly maxFrames frames, and several tests use it as a plain
        // wait.
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) {
                return true;
            }
            engine.Frame(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
        // The last frame may have made it true, so it is asked once more.
        return done();
    }
    bool Logged(std::string_view prefix) {
        for (const std::string& line : engine.log().lines()) {
            // Searching backwards from position 0 can only match at the start of the line.
            if (line.rfind(prefix, 0) == 0) {
                return true;
            }
        }
        return false;
    }
    // The engine and its log are new for each test, so an error from an earlier test does not
    // count.
    bool ErrorLogged() { return Logged("WWW Error: "); }

    // A more-games button on the canvas with an authored page, past its start step.
    struct MoreGames {
        // References into the engine's objects, valid only while the button object exists.
        platform::Button& button;
        PomvexLink& link;
    };
    MoreGames AddMoreGames() {
        platform::Object& object = engine.Find("Canvas")->CreateChild("MoreGames");
        object.AddComponent<platform::Image>();
        auto& button = object.AddComponent<platform::Button>();
        auto& link = object.AddComponent<PomvexLink>();
        // Set before the frame below, so the link already has its authored page when it starts.
        link.UrlAccount = "https://play.example/authored";
        engine.Frame(1.0 / 60.0);
        return {button, link};
    }
    // Requests the service saw during this test.
    std::vector<std::string> NewRequests() const {
        std::vector<std::string> all = server->Requests();
        // With five lines noted at the start and seven now, the last two remain.
        all.erase(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(seenBefore.size()));
        return all;
    }
    // A click report is sent without anything for the test to wait on, so the record is polled
    // while frames run. The line has to match whole, method included.
    bool Requested(const std::string& line) {
        return RunUntil([&] {
            for (const std::string& seen : NewRequests()) {
                if (seen == line) {
                    return true;
                }
            }
            return false;
        });
    }
    // Ends when the start-screen routine on the host has ended.
    bool StartScreenDone() {
        // Counts the routines of the whole engine, so any other routine still running delays the
        // answer as well.
        return RunUntil([&] { return engine.runningRoutineCount() == 0; });
    }

    static TestServer* server;
    platform::Engine engine{QuietOptions()};
    Host* host = nullptr;
    Calls calls;
    std::vector<std::string> seenBefore;
};

TestServer* PomvexTest::server = nullptr;

// ---- start-screen promotion ----------------------------------------------------------------

struct LanguageCase {
    // The language code given to the device, the ending expected on the request path, and a piece
    // of text expected in the raw answer.
    const char* language;
    const char* path;
    const char* caption;
};

class PomvexLanguageTest : public PomvexTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(PomvexLanguageTest, AsksInTheDeviceLanguageAndKeepsTheAnswer) {
    const LanguageCase c = GetParam();
    engine.device().SetLanguage(c.language);
    PomvexAdsIcon::LoadAd("greyhide", *host);
    ASSERT_TRUE(StartScreenDone());
    // Comparing the whole list also proves that no second request was made.
    EXPECT_EQ(NewRequests(),
              std::vector<std::string>{std::string("GET /api/startscreen/greyhide") + c.path});
    // The stored text is still the raw JSON, so the caption is searched for inside it.
    EXPECT_NE(PomvexLinkButtonHelper::dataWWW.find(c.caption), std::string::npos)
        << PomvexLinkButtonHelper::dataWWW;
    EXPECT_FALSE(PomvexAdsIcon::IsLoaded()) << "a stored answer is not a loaded icon";
    EXPECT_TRUE(calls.seen.empty());
    EXPECT_FALSE(ErrorLogged());
}

// Only "ru" leads to the Russian path here; "uk" and "be" get the English one, as "en" does.
INSTANTIATE_TEST_SUITE_P(Languages, PomvexLanguageTest,
                         ::testing::Values(LanguageCase{"en", "/eng/", "Play Brightfall"},
                                           LanguageCase{"ru", "/rus/", "Играй в Brightfall"},
                                           LanguageCase{"uk", "/eng/", "Play Brightfall"},
                                           LanguageCase{"be", "/eng/", "Play Brightfall"}));

struct BadAnswer {
    const char* name;
    const char* base;  // after the test service's address, or a whole address with "!"
};

class PomvexBadAnswerTest : public PomvexTest, public ::testing::WithParamInterface<BadAnswer> {};

TEST_P(PomvexBadAnswerTest, LogsAndFailsWithoutTouchingTheStoredAnswer) {
    const BadAnswer c = GetParam();
    const std::string base = c.base[0] == '!' ? std::string(c.base + 1) : server->base() + c.base;
    UseBase(base);
    // Both values start opposite to an untouched client: the text must survive the failure and the
    // loaded flag must be cleared by it. Starting from empty and false would prove neither.
    PomvexLinkButtonHelper::dataWWW = "previous answer";
    PomvexAdsIcon::isLoaded = true;
    PomvexAdsIcon::LoadAd("greyhide", *host);
    ASSERT_TRUE(StartScreenDone());
    EXPECT_TRUE(ErrorLogged());
    EXPECT_EQ(PomvexLinkButtonHelper::dataWWW, "previous answer");
    EXPECT_FALSE(PomvexAdsIcon::IsLoaded());
    EXPECT_EQ(calls.seen, std::vector<std::string>{"onFail"});
}

// The first four are answered by the test server. The last three replace its address and never
// reach it.
INSTANTIATE_TEST_SUITE_P(Faults, PomvexBadAnswerTest,
                         ::testing::Values(BadAnswer{"NotFound", "/fault/404"},
                                           BadAnswer{"ServerError", "/fault/500"},
                                           BadAnswer{"Oversized", "/fault/oversized"},
                                           BadAnswer{"OversizedStream", "/fault/oversized-stream"},
                                           BadAnswer{"Refused", "!http://127.0.0.1:1"},
                                           BadAnswer{"OtherScheme", "!ftp://127.0.0.1"},
                                           BadAnswer{"FileScheme", "!file:///etc"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PomvexTest, AnAnswerThatIsNotJsonIsStoredAsItCame) {
    for (const char* fault : {"/fault/notjson", "/fault/nofields"}) {
        // Emptied on each round, so the second answer can't pass on the text of the first.
        PomvexLinkButtonHelper::dataWWW.clear();
        UseBase(server->base() + fault);
        PomvexAdsIcon::LoadAd("greyhide", *host);
        ASSERT_TRUE(StartScreenDone());
        EXPECT_FALSE(PomvexLinkButtonHelper::dataWWW.empty()) << fault;
    }
    EXPECT_FALSE(ErrorLogged());
    EXPECT_TRUE(calls.seen.empty());
}

TEST_F(PomvexTest, AHangingServiceDoesNotStopTheFramesAndTimesOut) {
    // Set before the request is made, to keep the wait for the timeout short.
    engine.appSettings().Set("web.timeoutSeconds", "1");
    UseBase(server->base() + "/fault/hang");
    PomvexAdsIcon::LoadAd("greyhide", *host);
    const int startFrame = engine.clock().frameCount();
    // Thirty frames take about 120 ms of real time, well inside the one-second limit, so no error
    // is due yet. A request that blocked the frame would already have failed by the check below.
    RunUntil([] { return false; }, 30);
    EXPECT_EQ(engine.clock().frameCount(), startFrame + 30);
    EXPECT_FALSE(ErrorLogged()) << "still waiting";
    ASSERT_TRUE(StartScreenDone());
    EXPECT_TRUE(ErrorLogged());
    EXPECT_TRUE(PomvexLinkButtonHelper::dataWWW.empty());
}

TEST_F(PomvexTest, FullScreenLoadSendsNothing) {
    PomvexAds::LoadAd("greyhide", *host);
    // The routine counts as running at once, then ends within two frames without a request or a
    // loaded ad.
    EXPECT_EQ(engine.runningRoutineCount(), 1u);
    engine.Frame(1.0 / 60.0);
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(engine.runningRoutineCount(), 0u);
    EXPECT_TRUE(NewRequests().empty());
    EXPECT_FALSE(PomvexAds::IsLoaded());
}

// ---- promoted-game pictures -----------------------------------------------------------------

struct PictureCase {
    const char* name;
    const char* path;
    // Whether both formats should accept the picture; the flags, sprites, log and listener calls
    // are all checked against it.
    bool loads;
};

class PomvexPictureTest : public PomvexTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(PomvexPictureTest, BothFormatsLoadOnlyRealPictures) {
    const PictureCase c = GetParam();
    const std::string url = server->base() + c.path;
    PomvexAd::SetImageURL(url);
    PomvexAdIcon::SetImageURL(url);
    // Sprites are static too, so one left by an earlier case would make a failed load look like a
    // success.
    PomvexAd::SetSprite({});
    PomvexAdIcon::SetSprite({});
    // Both routines run at the same time on one host, and the wait below covers the two together.
    host->StartCoroutine(PomvexAdsImageProbe::LoadImage());
    host->StartCoroutine(PomvexAdsIcon::LoadImage());
    ASSERT_TRUE(RunUntil([&] { return engine.runningRoutineCount() == 0; }));
    EXPECT_EQ(PomvexAds::IsLoaded(), c.loads);
    EXPECT_EQ(PomvexAdsIcon::IsLoaded(), c.loads);
    EXPECT_EQ(!PomvexAd::sprite().empty(), c.loads);
    EXPECT_EQ(!PomvexAdIcon::sprite().empty(), c.loads);
    if (c.loads) {
        // The downloaded bytes are kept as they came, starting with the PNG signature.
        EXPECT_EQ(PomvexAd::sprite().bytes->rfind("\x89PNG", 0), 0u);
        EXPECT_EQ(PomvexAd::sprite().pivot, (platform::Vector2{0.0f, 0.0f}));
    }
    EXPECT_EQ(ErrorLogged(), !c.loads);
    // One call from each format, in the shared list.
    const std::string expected = c.loads ? "onLoad" : "onFail";
    EXPECT_EQ(calls.seen, (std::vector<std::string>{expected, expected}));
}

// Every failing path still ends in .png, so the name alone must not decide whether a picture is
// accepted.
INSTANTIATE_TEST_SUITE_P(
    Pictures, PomvexPictureTest,
    ::testing::Values(PictureCase{"Png", "/images/brightfall.png", true},
                      PictureCase{"NotAnImage", "/fault/notimage/images/b.png", false},
                      PictureCase{"Bomb", "/fault/bomb/images/b.png", false},
                      PictureCase{"FakePng", "/fault/fakepng/images/b.png", false},
                      PictureCase{"Missing", "/fault/404/images/b.png", false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the ad copies ----------------------------------------------------------------------------

TEST_F(PomvexTest, FullScreenGoTellsTheListenerFirstThenReportsOpensAndCloses) {
    // Filled in before Show, because the copy takes its texts from these static values when it
    // starts.
    PomvexAd::SetKey("brightfall");
    PomvexAd::SetName("Brightfall");
    PomvexAd::SetGameURL("https://play.example/brightfall");
    engine.device().SetLanguage("ru");
    PomvexAds::Show();
    engine.Frame(1.0 / 60.0);
    platform::Object* copy = engine.Find("PomvexAdsCanvas");
    ASSERT_NE(copy, nullptr);
    const auto text = [copy](const char* path) {
        return copy->FindChild(path)->GetComponent<platform::Label>()->text();
    };
    EXPECT_EQ(text("Panel/BodyPanel/Header/headerText"), "Brightfall");
    EXPECT_EQ(text("Panel/BodyPanel/GoBtn/Text"), "Скачать");

    // The listener call and the opened page are there as soon as Press returns. The copy itself is
    // gone only after the next frame.
    copy->FindChild("Panel/BodyPanel/GoBtn")->GetComponent<platform::Button>()->Press();
    EXPECT_EQ(calls.seen, std::vector<std::string>{"onClose"});
    EXPECT_EQ(engine.device().openedUrls(),
              std::vector<std::string>{"https://play.example/brightfall"});
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(engine.Find("PomvexAdsCanvas"), nullptr);
    // The copy has already been destroyed here, so the report can't depend on it to finish.
    EXPECT_TRUE(Requested("GET /api/games/brightfall/click/")) << "the report outlives the copy";
}

TEST_F(PomvexTest, FullScreenCloseRemovesTheCopyAndTellsTheListener) {
    PomvexAds::Show();
    engine.Frame(1.0 / 60.0);
    platform::Object* copy = engine.Find("PomvexAdsCanvas");
    ASSERT_NE(copy, nullptr);
    // No language was chosen in this test, so the button shows its English text.
    EXPECT_EQ(
        copy->FindChild("Panel/BodyPanel/GoBtn/Text")->GetComponent<platform::Label>()->text(),
        "Download");
    copy->FindChild("Panel/BodyPanel/Header/closeBtn")->GetComponent<platform::Button>()->Press();
    EXPECT_EQ(calls.seen, std::vector<std::string>{"onClose"});
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(engine.Find("PomvexAdsCanvas"), nullptr);
    EXPECT_TRUE(engine.device().openedUrls().empty());
}

class PomvexIconTest : public PomvexTest {
protected:
    PomvexIconTest() {
        platform::Object* canvas = engine.Find("Canvas");
        // Merely having this object is not enough: the icon moves under it only when an ADS
        // component names it.
        canvas->CreateChild("IconParent");
        PomvexAdIcon::SetKey("duskline");
        PomvexAdIcon::SetName("Duskline");
        PomvexAdIcon::SetGameURL("https://play.example/duskline");
    }
    platform::Object* Panel() const {
        // The panel starts hidden, and a plain Find would miss it.
        return engine.FindIncludingInactive("PomvexAdsIconIntersitial");
    }
    void Press(const char* path) const {
        Panel()->FindChild(path)->GetComponent<platform::Button>()->Press();
    }
};

TEST_F(PomvexIconTest, WithoutItsParentTheIconStaysWhereItIsAndMakesNoPanel) {
    // There is no ADS object in this test, so the icon has no parent name to look for.
    PomvexAdsIcon::Show();
    engine.Frame(1.0 / 60.0);
    platform::Object* icon = engine.FindIncludingInactive("PomvexAdsIcon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->parent(), nullptr);
    EXPECT_EQ(Panel(), nullptr);
}

TEST_F(PomvexIconTest, WithoutTheNamedParentTheIconKeepsItsAuthoredPicture) {
    engine.CreateObject("ADS").AddComponent<ADS>().NameParentForIcon = "NoSuchParent";
    // A downloaded picture is ready before the icon starts, which shows that it is the missing
    // parent that keeps the authored one.
    PomvexAdIcon::SetSprite(PomvexPicture::FromBytes("\x89PNG downloaded"));
    PomvexAdsIcon::Show();
    engine.Frame(1.0 / 60.0);
    // Cleared before the checks, so a failed one can't leave the static sprite to later tests.
    PomvexAdIcon::SetSprite({});
    platform::Object* icon = engine.FindIncludingInactive("PomvexAdsIcon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->parent(), nullptr);
    const auto* image = icon->GetComponent<platform::Image>();
    EXPECT_TRUE(image->enabled());
    EXPECT_EQ(image->sprite().art, "pomvex/icon.svg");
    EXPECT_EQ(Panel(), nullptr);
}

TEST_F(PomvexIconTest, PlacesItselfAndItsPanelReportsToTheStartScreenPath) {
    // The ADS object has to exist before Show's first frame, when the icon looks up its parent.
    platform::Object& adsObject = engine.CreateObject("ADS");
    adsObject.AddComponent<ADS>().NameParentForIcon = "IconParent";
    PomvexAdsIcon::Show();
    engine.Frame(1.0 / 60.0);
    platform::Object* icon = engine.FindIncludingInactive("PomvexAdsIcon");
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(icon->parent(), nullptr);
    EXPECT_EQ(icon->parent()->name(), "IconParent");
    ASSERT_NE(Panel(), nullptr);
    EXPECT_FALSE(Panel()->activeSelf());
    EXPECT_EQ(Panel()
                  ->FindChild("Panel/BodyPanel/Header/headerText")
                  ->GetComponent<platform::Label>()
                  ->text(),
              "Duskline");

    icon->GetComponent<platform::Button>()->Press();
    EXPECT_TRUE(Panel()->activeSelf()) << "the icon opens its panel";
    Press("Panel/BodyPanel/GoBtn");
    EXPECT_EQ(calls.seen, std::vector<std::string>{"onClose"});
    EXPECT_FALSE(Panel()->activeSelf());
    EXPECT_EQ(engine.device().openedUrls(),
              std::vector<std::string>{"https://play.example/duskline"});
    EXPECT_TRUE(Requested("GET /api/startscreen/duskline/click/"));
    // The icon has its own click path; a report on the full-screen path would count for the wrong
    // kind of ad.
    for (const std::string& line : NewRequests()) {
        EXPECT_EQ(line.find("/api/games/"), std::string::npos) << line;
    }
}

TEST_F(PomvexIconTest, TheIconStaysHiddenUntilItsPictureArrives) {
    engine.CreateObject("ADS").AddComponent<ADS>().NameParentForIcon = "IconParent";
    // With no picture yet, the placed icon hides its image instead of showing the authored art.
    PomvexAdIcon::SetSprite({});
    PomvexAdsIcon::Show();
    engine.Frame(1.0 / 60.0);
    engine.Frame(1.0 / 60.0);
    platform::Object* icon = engine.FindIncludingInactive("PomvexAdsIcon");
    ASSERT_NE(icon, nullptr);
    auto* image = icon->GetComponent<platform::Image>();
    EXPECT_FALSE(image->enabled()) << "no plain square in its place";

    // Set after the icon has started, so it has to notice the change in a later frame. The bytes
    // only begin like a PNG, which is enough here as nothing decodes them.
    PomvexAdIcon::SetSprite(PomvexPicture::FromBytes("\x89PNG downloaded"));
    engine.Frame(1.0 / 60.0);
    EXPECT_TRUE(image->enabled());
    // The sprite's art is now a key into the engine's picture store, which leads back to the same
    // bytes. The 40 by 40 size does not come from the picture.
    const std::string& art = image->sprite().art;
    ASSERT_NE(engine.pictures().Find(art), nullptr) << art;
    EXPECT_EQ(*engine.pictures().Find(art), "\x89PNG downloaded");
    EXPECT_EQ(image->sprite().size, (platform::Vector2{40.0f, 40.0f}));
    PomvexAdIcon::SetSprite({});
}

TEST_F(PomvexTest, IconCopiesStartHiddenOnceTheIconHasStarted) {
    PomvexAdsIcon::Show();
    engine.Frame(1.0 / 60.0);
    EXPECT_NE(engine.Find("PomvexAdsIcon"), nullptr) << "before any start: a shown copy";
    // Starting this component loads the static template, and copies made from then on begin
    // hidden.
    engine.CreateObject("IconLoader").AddComponent<PomvexAdsIcon>();
    engine.Frame(1.0 / 60.0);
    // The shown copy has to go first, or the Find below would return it instead of missing the
    // hidden one.
    engine.Destroy(*engine.Find("PomvexAdsIcon"));
    engine.Frame(1.0 / 60.0);
    PomvexAdsIcon::Show();
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(engine.Find("PomvexAdsIcon"), nullptr);
    EXPECT_NE(engine.FindIncludingInactive("PomvexAdsIcon"), nullptr);
}

// ---- the more-games link ----------------------------------------------------------------------

class PomvexLinkButtonTest : public PomvexTest {
protected:
    // Builds the button by hand as a screen would, with every reference wired before the frame
    // that starts it. The image, the ad and the window begin hidden so that a test can see each
    // one appear.
    PomvexLinkButtonTest() {
        platform::Object* canvas = engine.Find("Canvas");
        platform::Object& object = canvas->CreateChild("PomvexLinkButton");
        authored = {"pomvex/link_button.svg", {220.0f, 220.0f}};
        object.AddComponent<platform::Image>(authored).SetEnabled(false);
        link = &object.AddComponent<PomvexLinkButton>();
        link->Name = &object.CreateChild("Name").AddComponent<platform::Label>("authored");
        link->AD = &object.CreateChild("AD");
        link->AD->SetActive(false);
        link->LinkWindow = &canvas->CreateChild("LinkWindow");
        windowImage = &link->LinkWindow->CreateChild("Image").AddComponent<platform::Image>();
        link->LinkWindowImage = windowImage;
        link->LinkWindow->SetActive(false);
        engine.Frame(1.0 / 60.0);
    }
    std::string Answer(const std::string& imagePath) const {
        // The picture address points at the test server, so imagePath chooses between a real
        // picture and a bad one.
        return R"({"caption": "Play Brightfall", "url": "https://play.example/b", "image": ")" +
               server->base() + imagePath + "\"}";
    }
    bool ImageDone() {
        // The ad is shown once the picture attempt has ended, whether it worked or not, so this
        // also serves for failed pictures.
        return RunUntil([&] { return link->AD->activeSelf(); });
    }

    platform::Sprite authored;
    PomvexLinkButton* link = nullptr;
    platform::Image* windowImage = nullptr;
};

TEST_F(PomvexLinkButtonTest, WaitsForTheAnswerThenFillsItself) {
    // With nothing stored the button keeps waiting. Its start step has already replaced the
    // "authored" label with an empty one.
    RunUntil([] { return false; }, 20);
    EXPECT_EQ(link->Name->text(), "");
    EXPECT_FALSE(link->AD->activeSelf());

    PomvexAdsIcon::LoadAd("greyhide", *host);
    ASSERT_TRUE(ImageDone());
    EXPECT_EQ(link->Name->text(), "Play Brightfall");
    EXPECT_EQ(link->URL, "https://play.example/store/apps/details?id=greyhide");
    EXPECT_TRUE(link->Image->enabled());
    EXPECT_FALSE(PomvexImage::Of(*link->Image).empty());
    // The window takes over the button's picture instead of asking for its own copy.
    EXPECT_EQ(PomvexImage::Of(*windowImage), PomvexImage::Of(*link->Image));
    EXPECT_FALSE(ErrorLogged());

    // Both images draw the download from the engine's picture store, by one key.
    const std::string art = link->Image->sprite().art;
    EXPECT_TRUE(platform::PictureStore::IsKey(art)) << art;
    ASSERT_NE(engine.pictures().Find(art), nullptr);
    EXPECT_EQ(*engine.pictures().Find(art), *PomvexImage::Of(*link->Image).bytes);
    EXPECT_EQ(link->Image->sprite().size, authored.size);
    EXPECT_EQ(windowImage->sprite().art, art);
    // Two images share one entry, so the download is stored once.
    EXPECT_EQ(engine.pictures().size(), 1u);
    // Fetched before the button is destroyed, since the reference to the window belongs to it.
    platform::Object* window = link->LinkWindow.Get();
    engine.Destroy(link->gameObject());
    engine.Frame(1.0 / 60.0);
    // The entry lives as long as some image still uses it: removing the button leaves the window's
    // use, and removing the window ends the last one.
    EXPECT_NE(engine.pictures().Find(art), nullptr) << "the window still shows it";
    engine.Destroy(*window);
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(engine.pictures().Find(art), nullptr);
}

TEST_F(PomvexLinkButtonTest, ABadPictureKeepsTheAuthoredOneAndStillShowsTheAd) {
    PomvexLinkButtonHelper::dataWWW = Answer("/fault/notimage/images/b.png");
    ASSERT_TRUE(ImageDone());
    EXPECT_TRUE(ErrorLogged());
    EXPECT_EQ(link->Name->text(), "Play Brightfall");
    EXPECT_TRUE(PomvexImage::Of(*link->Image).empty());
    // The window's image was made without a sprite, so equality here means that it was given the
    // button's authored one.
    EXPECT_EQ(windowImage->sprite(), authored);
}

// A picture that claims a huge size, or starts like a PNG and is not one, never replaces the
// authored picture: the button would turn invisible.
TEST_F(PomvexLinkButtonTest, APictureThatDoesNotDecodeWholeKeepsTheAuthoredOne) {
    struct Case {
        const char* path;
        // Only the start of the expected log line, which is why some of these stop in the middle
        // of a sentence.
        const char* reason;
    };
    const Case cases[] = {
        {"/fault/bomb/images/b.png",
         "WWW Error: the picture is 40000x40000 pixels, over the limit"},
        {"/fault/fakepng/images/b.png", "WWW Error: the PNG picture has no header"},
        // Vector bombs, refused on their text before any rasterising.
        {"/fault/svg-circles/images/b.png", "WWW Error: the SVG picture is 3480"},
        {"/fault/svg-deep/images/b.png", "WWW Error: the SVG picture nests deeper"},
        {"/fault/svg-huge/images/b.png", "WWW Error: the picture is 100000x100000 pixels"},
        {"/fault/svg-filters/images/b.png", "WWW Error: the SVG picture declares 2000x2000"},
        {"/fault/svg-path/images/b.png", "WWW Error: the SVG picture's "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The ad was shown by the case before, and ImageDone would return at once if it were not
        // hidden again.
        link->AD->SetActive(false);
        PomvexLinkButtonHelper::dataWWW = Answer(c.path);
        // Called directly so that each case starts its own fill, whatever the button has already
        // done with an earlier answer.
        link->SetData();
        ASSERT_TRUE(ImageDone());
        ASSERT_TRUE(RunUntil([&] { return engine.runningRoutineCount() == 0; }));
        // The log keeps the lines of earlier cases, so this proves something only because no two
        // reasons are alike.
        EXPECT_TRUE(Logged(c.reason));
        EXPECT_TRUE(PomvexImage::Of(*link->Image).empty());
        EXPECT_EQ(link->Image->sprite(), authored);
        EXPECT_EQ(windowImage->sprite(), authored);
        // A refused picture must not leave an entry in the store either.
        EXPECT_EQ(engine.pictures().size(), 0u);
    }
}

TEST_F(PomvexLinkButtonTest, AnswersWithoutJsonOrFieldsLeaveTheAdHidden) {
    // Text that is no JSON, an object without the needed fields, and an array where an object is
    // expected.
    for (const char* answer : {"<html>not json</html>", R"({"status": "ok"})", "[1, 2]"}) {
        PomvexLinkButtonHelper::dataWWW = answer;
        RunUntil([] { return false; }, 10);
        EXPECT_FALSE(link->AD->activeSelf()) << answer;
        EXPECT_EQ(link->URL, "") << answer;
    }
    // The answers were placed by hand, so any request here would be an attempt to fetch a picture.
    EXPECT_TRUE(NewRequests().empty());
}

TEST_F(PomvexLinkButtonTest, TheLinkReportsOpensAndClosesTheWindow) {
    PomvexLinkButtonHelper::dataWWW = Answer("/images/b.png");
    ASSERT_TRUE(ImageDone());
    // Opened first, so that finding the window closed later is the work of the link and not its
    // starting state.
    link->OnClick_OpenLinkWindow();
    EXPECT_TRUE(link->LinkWindow->activeSelf());
    link->OnClick_PomvexLink();
    EXPECT_EQ(engine.device().openedUrls(), std::vector<std::string>{"https://play.example/b"});
    EXPECT_FALSE(link->LinkWindow->activeSelf());
    ASSERT_FALSE(engine.analytics().events().empty());
    EXPECT_EQ(engine.analytics().events().back().name, "BUTTON_START_POMVEX_ADS");
}

TEST_F(PomvexLinkButtonTest, AnAddressOfAnotherSchemeIsNotOpened) {
    // The raw string needs its own delimiter because the text contains a closing bracket followed
    // by a quote, which would end a plain one early.
    PomvexLinkButtonHelper::dataWWW =
        R"j({"caption": "x", "url": "javascript:alert(1)", "image": "file:///etc/passwd"})j";
    // The refused picture does not hold back the ad, so the link can still be pressed and has to
    // refuse its address by itself.
    ASSERT_TRUE(ImageDone());
    EXPECT_TRUE(ErrorLogged()) << "the picture address is refused";
    link->OnClick_PomvexLink();
    EXPECT_TRUE(engine.device().openedUrls().empty());
}

TEST_F(PomvexTest, MoreGamesOpensTheAccountPageFromTheService) {
    const MoreGames moreGames = AddMoreGames();
    platform::Button& button = moreGames.button;
    PomvexLink& more = moreGames.link;
    // Before any answer the button opens the authored page, which gives the later press something
    // to differ from.
    button.Press();
    EXPECT_EQ(engine.device().openedUrls().back(), "https://play.example/authored");

    more.LoadLink("maker", *host);
    ASSERT_TRUE(RunUntil([&] { return engine.runningRoutineCount() == 0; }));
    EXPECT_EQ(NewRequests(), std::vector<std::string>{"GET /api/accounturl/maker"});
    EXPECT_TRUE(Logged("connect"));
    // The button was set up before the answer came, so the address has to be read at the press and
    // not at the start.
    button.Press();
    EXPECT_EQ(engine.device().openedUrls().back(), "https://play.example/store/apps/dev?id=maker");
}

TEST_F(PomvexTest, AFailedAccountRequestKeepsTheAuthoredPage) {
    UseBase(server->base() + "/fault/500");
    auto& more = engine.Find("Canvas")->CreateChild("MoreGames").AddComponent<PomvexLink>();
    more.UrlAccount = "https://play.example/authored";
    engine.Frame(1.0 / 60.0);
    more.LoadLink("maker", *host);
    // Waits for the routine and not for the log line, so the address is checked after the request
    // has fully ended.
    ASSERT_TRUE(RunUntil([&] { return engine.runningRoutineCount() == 0; }));
    EXPECT_TRUE(ErrorLogged());
    EXPECT_EQ(more.UrlAccount, "https://play.example/authored");
}

TEST_F(PomvexTest, AnAccountAnswerWithoutAnAddressLeavesNothingToOpen) {
    UseBase(server->base() + "/fault/nofields");
    const MoreGames moreGames = AddMoreGames();
    platform::Button& button = moreGames.button;
    PomvexLink& more = moreGames.link;
    more.LoadLink("maker", *host);
    ASSERT_TRUE(RunUntil([&] { return engine.runningRoutineCount() == 0; }));
    EXPECT_FALSE(ErrorLogged());
    // Unlike a failed request, an answer that arrives without an address replaces the authored
    // page with nothing, and the press then opens no page.
    EXPECT_EQ(more.UrlAccount, "");
    button.Press();
    EXPECT_TRUE(engine.device().openedUrls().empty());
}

}  // namespace

namespace {

// Answers that are valid JSON and would cost a frame and hundreds of megabytes to parse, from
// the test service: refused with one log line, leaving the ad hidden and the authored page.
class PomvexHostileAnswerTest : public PomvexLinkButtonTest,
                                public ::testing::WithParamInterface<const char*> {
protected:
    int RefusalLines() {
        int count = 0;
        for (const std::string& line : engine.log().lines()) {
            // Counts instead of only looking, because a refusal repeated on each frame would fail
            // the test just as a missing one would.
            count += line.rfind("JSON answer of ", 0) == 0 ? 1 : 0;
        }
        return count;
    }
};

TEST_P(PomvexHostileAnswerTest, IsRefusedWithOneLogLine) {
    UseBase(server->base() + "/fault/" + GetParam());
    PomvexAdsIcon::LoadAd("greyhide", *host);
    ASSERT_TRUE(StartScreenDone());
    // The answer is stored unread; the refusal comes later, when the button tries to use it.
    ASSERT_FALSE(PomvexLinkButtonHelper::dataWWW.empty());
    // Ten frames give the button many chances to look at the same text again, yet one log line is
    // all that is allowed.
    RunUntil([] { return false; }, 10);
    EXPECT_FALSE(link->AD->activeSelf());
    EXPECT_EQ(link->URL, "");
    EXPECT_EQ(RefusalLines(), 1);

    const MoreGames moreGames = AddMoreGames();
    // The account request goes to the same fault address, so it gets the same kind of answer and
    // adds exactly one more line, making two.
    moreGames.link.LoadLink("maker", *host);
    ASSERT_TRUE(RunUntil([&] { return engine.runningRoutineCount() == 0; }));
    EXPECT_EQ(moreGames.link.UrlAccount, "");
    EXPECT_EQ(RefusalLines(), 2);
}

INSTANTIATE_TEST_SUITE_P(Bombs, PomvexHostileAnswerTest,
                         ::testing::Values("nested", "nested-object", "wide"),
                         [](const auto& info) {
                             std::string name = info.param;
                             // Test names may not contain a dash, so "nested-object" becomes
                             // "nestedobject".
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name;
                         });

}  // namespace
