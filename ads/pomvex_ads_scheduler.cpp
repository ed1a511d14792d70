/*
 * Runs one copy of the full-screen ad, from filling it on start to destroying it on either button.
 * Both buttons report onClose, so the listener can't tell a dismissal from a visit to the game.
 */
#include "ads/pomvex_ads_scheduler.h"

#include "ads/pomvex_ad.h"
#include "ads/pomvex_ads.h"
#include "ads/pomvex_service.h"
#include "platform/core/engine.h"

const platform::HandlerTable& PomvexAdsScheduler::Handlers() const {
    using platform::Handler;
    static const platform::HandlerTable table(
        "PomvexAdsScheduler", {Handler("onClose", &PomvexAdsScheduler::onClose),
                               Handler("onDownload", &PomvexAdsScheduler::onDownload)});
    return table;
}

void PomvexAdsScheduler::Start() {
    // The record is read once, so a picture that arrives later doesn't reach this copy.
    Fill(gameObject(), PomvexAd::sprite(), PomvexAd::Name());
}

void PomvexAdsScheduler::onClose() {
    engine().Destroy(gameObject());
    PomvexAds::Listener().onClose();
}

void PomvexAdsScheduler::onDownload() {
    // The listener runs before Key and GameURL are read, so a handler that changes PomvexAd also
    // changes which game is reported and opened.
    PomvexAds::Listener().onClose();
    // The report goes out now; the web client finishes it after the copy is gone.
    StartCoroutine(sendClick());
    OpenGame(PomvexAd::GameURL());
    engine().Destroy(gameObject());
}

platform::Routine PomvexAdsScheduler::sendClick() const {
    return ReportClick(PomvexService::GamesClickUrl(PomvexAd::Key()));
}
