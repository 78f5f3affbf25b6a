/*
 * Runs the update check and then the news check as HttpGet requests. Each is answered through a
 * callback that first drops its request object, then acts through the TOnlineHost callbacks.
 * updateRunning_ and newsCheck_ keep to one fetch of each kind. A finished update check always
 * starts the news check, which is how FirstShow chains the two. ManualCheck decides whether a
 * failure or a lack of updates is shown to the user.
 */
#include "app/OnlineChecks.h"

#include "app/FrmMain.h"
#include "i18n/Language.h"
#include "model/Endpoints.h"

namespace tarvo::app {

std::string WebAddressOr(const std::string &address, const std::string &fallback) {
  const std::string lower = toLowerAscii(address.substr(0, 8));
  const bool web = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
  return web ? address : fallback;
}

TOnlineChecks::TOnlineChecks(AppState &state, TOnlineHost host)
    : state_(state), host_(std::move(host)) {}

TOnlineChecks::~TOnlineChecks() = default;

void TOnlineChecks::FirstShow() {
  if (state_.Config.CheckNewVersion)
    StartUpdateCheck(false);
  else
    StartNewsCheck();
}

void TOnlineChecks::StartUpdateCheck(bool manual) {
  if (updateRunning_)
    return;
  ManualCheck = manual;
  updateRunning_ = true;
  // updateGet_ owns the request until its answer arrives in UpdateChecked.
  updateGet_ = std::make_unique<platform::HttpGet>(
      Endpoint("verinfo"), [this](const platform::HttpResponse &r) { UpdateChecked(r); }, Limits);
}

void TOnlineChecks::UpdateChecked(const platform::HttpResponse &response) {
  updateGet_.reset();
  if (response.Outcome == platform::HttpOutcome::Ok)
    offerDownload(ParseUpdateDocument(response.Body, state_.Build, Endpoint("download")));
  else if (ManualCheck)
    host_.ShowMessageBox(i18n::Translate("Message", "CheckFailed",
                                         "Could not reach the server. Please check the "
                                         "connection and try again later."),
                         i18n::Translate("Translation", "Warning", "Warning"), kMbOk, kIconWarning);
  // ManualCheck is cleared after each answer, so the next automatic check stays quiet.
  // StartNewsCheck runs whatever the outcome and refuses on its own when Getnews is off or news is
  // settled.
  ManualCheck = false;
  updateRunning_ = false;
  StartNewsCheck();
}

void TOnlineChecks::offerDownload(const UpdateInfo &info) {
  // Only a strictly higher build offers the download; an equal build counts as no update.
  if (state_.Build < info.Build) {
    const int answer = host_.ShowMessageBox(
        i18n::Translate("Message", "NewVer",
                        "A new version is available! Do you want upgrade it now?"),
        i18n::Translate("Translation", "Confirm", "Confirmation"), kMbYesNo, kIconQuestion);
    if (answer == kIdYes)
      host_.OpenUrl(WebAddressOr(info.NewGetUrl, Endpoint("download")));
  } else if (ManualCheck) {
    host_.ShowMessageBox(i18n::Translate("Message", "NoNewVer", "No effective update found."),
                         i18n::Translate("Translation", "Information", "Information"), kMbOk,
                         kIconInformation);
  }
}

void TOnlineChecks::StartNewsCheck() {
  // Both Fetching and Settled block a new fetch. Only Idle, after a message was handed to the
  // host, allows another one.
  if (newsCheck_ != NewsState::Idle || !state_.Config.Getnews)
    return;
  newsCheck_ = NewsState::Fetching;
  newsGet_ = std::make_unique<platform::HttpGet>(
      NewsEndpoint(), [this](const platform::HttpResponse &r) { NewsReceived(r); }, Limits);
}

void TOnlineChecks::NewsReceived(const platform::HttpResponse &response) {
  newsGet_.reset();
  NewsInfo news;
  if (response.Outcome == platform::HttpOutcome::Ok)
    news = ParseNewsDocument(response.Body, NewsPageEndpoint());
  // Nothing new keeps the check settled for the rest of the run.
  if (news.MsgID <= 0 || news.MsgID == state_.Config.Msgid) {
    newsCheck_ = NewsState::Settled;
    return;
  }
  // The state goes back to Idle, so a later StartNewsCheck can fetch again. Msgid is stored only
  // when shown() runs, so the same message can be offered again until it is displayed.
  newsCheck_ = NewsState::Idle;
  if (!host_.ShowNews)
    return;
  news.Url = WebAddressOr(news.Url, NewsPageEndpoint());
  const int number = news.MsgID;
  // The id is captured by value, so shown() stores this message's number even after news is gone.
  host_.ShowNews(news, [this, number] { state_.Config.Msgid = number; });
}

} // namespace tarvo::app
