// Objects removed in the middle of the ad and cross-promotion callbacks are never called, and
// the packaged ad and rate templates come with every authored reference set.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "ads/pomvex_ads.h"
#include "ads/pomvex_ads_icon.h"
#include "ads/pomvex_ads_scheduler_icon.h"
#include "platform/core/app_settings.h"
#include "platform/services/banner_ad_service.h"
#include "platform/ui/canvas.h"
#include "scenes/pomvex_templates.h"
#include "scenes/rate_template.h"
#include "tests/test_engine.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A listener of both formats that writes down its calls; `onLoadAction` runs inside onLoad.
class Listener : public platform::Component,
                 public IPomvexAdsListener,
                 public IPomvexAdsListenerIcon {
public:
    // `seen` is borrowed from the fixture, so calls from several listeners land in one list in the
    // order they happen.
    Listener(std::string name, std::vector<std::string>* seen)
        : name_(std::move(name)), seen_(seen) {}
    void onLoad() override {
        seen_->push_back(name_ + ".onLoad");
        // An empty std::function throws when called, so listeners without an action skip this.
        if (onLoadAction) {
            onLoadAction();
        }
    }
    void onFail() override { seen_->push_back(name_ + ".onFail"); }
    void onClose() override { seen_->push_back(name_ + ".onClose"); }

    std::function<void()> onLoadAction;

private:
    std::string name_;
    std::vector<std::string>* seen_;
};

class AdHandlesTest : public ::testing::Test {
protected:
    AdHandlesTest() {
        engine.screens().Register("StartScreen", 0, [](platform::Engine& e) {
            e.CreateObject("Canvas").AddComponent<platform::Canvas>();
        });
        engine.LoadScreen(0);
        engine.Frame(0.1);
    }
    // The listeners are set through static functions and would carry over into the next test, so
    // they are cleared here, before the engine member and its objects are destroyed.
    ~AdHandlesTest() override {
        PomvexAds::SetListener(nullptr);
        PomvexAdsIcon::SetListener(nullptr);
    }

    Listener& AddListener(const std::string& name) {
        return engine.CreateObject(name).AddComponent<Listener>(name, &seen);
    }

    platform::Engine engine{QuietOptions()};
    std::vector<std::string> seen;
};

TEST_F(AdHandlesTest, EveryAdAndRateTemplateSetsItsReferences) {
    RegisterPomvexTemplates(engine.templates());
    RegisterRateTemplate(engine.templates());
    for (const std::string_view path :
         {std::string_view(PomvexAds::kTemplatePath),
          std::string_view(PomvexAdsIcon::kTemplatePath),
          std::string_view(PomvexAdsSchedulerIcon::kIntersitialTemplatePath), kRateTemplatePath}) {
        // ASSERT rather than EXPECT, because the next line dereferences the result.
        const platform::Template* loaded = engine.templates().Load(path);
        ASSERT_NE(loaded, nullptr) << path;
        engine.Instantiate(*loaded);
        engine.Frame(0.1);
        EXPECT_THAT(MissingLines(engine), IsEmpty()) << path;
    }
}

// The icon's onLoad destroys the object of the other listener before that one has heard anything.
// The three later calls still go through PomvexAds::Listener(), which must return something
// callable, yet they add nothing to the list.
TEST_F(AdHandlesTest, AListenerRemovedInsideAnotherOnLoadIsNotCalled) {
    Listener& icon = AddListener("icon");
    Listener& full = AddListener("full");
    PomvexAdsIcon::SetListener(&icon);
    PomvexAds::SetListener(&full);
    icon.onLoadAction = [&] { engine.DestroyImmediate(full.gameObject()); };

    PomvexAdsIcon::Listener().onLoad();
    PomvexAds::Listener().onLoad();
    PomvexAds::Listener().onClose();
    PomvexAds::Listener().onFail();
    EXPECT_THAT(seen, ElementsAre("icon.onLoad"));
}

// Plain has no game object whose removal could end the registration, so that has to follow from
// the end of its own lifetime. The inner block ends it between the two onLoad calls, and just the
// first is recorded.
TEST_F(AdHandlesTest, AListenerThatIsNoComponentLeavesWhenDestroyed) {
    struct Plain : IPomvexAdsListener {
        std::vector<std::string>* seen;
        void onLoad() override { seen->push_back("plain.onLoad"); }
        void onFail() override {}
        void onClose() override {}
    };
    {
        Plain plain;
        plain.seen = &seen;
        PomvexAds::SetListener(&plain);
        PomvexAds::Listener().onLoad();
    }
    PomvexAds::Listener().onLoad();
    EXPECT_THAT(seen, ElementsAre("plain.onLoad"));
}

TEST_F(AdHandlesTest, ABannersOwnerGoneBeforeItsLoadCompletesIsNotCalled) {
    engine.appSettings().Set("ads.loadSeconds", "0");
    engine.appSettings().Set("ads.bannerFill", "true");
    const auto banner = engine.Module<platform::BannerAdService>().CreateBanner("unit");
    Listener& owner = AddListener("owner");
    int calls = 0;
    // Passing the owner to Connect ties the handler to that component. The handler touches a local
    // counter alone, so a wrong call shows up as a count.
    banner->onAdLoaded().Connect(owner, [&] { ++calls; });
    banner->LoadAd(platform::AdRequest());
    // A load with zero latency still needs a frame to complete, which leaves this gap. The banner
    // itself goes on loading, so isLoaded turns true while the count stays 0.
    engine.DestroyImmediate(owner.gameObject());
    engine.Frame(0.1);
    EXPECT_TRUE(banner->isLoaded());
    EXPECT_EQ(calls, 0);
}

}  // namespace
