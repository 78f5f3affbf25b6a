/*
 * Builds the sharing dialog from labels, clickable skin pictures and a download button, each of
 * which opens one link of links_ through the shell. addLabel records a point offset for each
 * label. TranslateShare applies the dialog font to every state of the labels and the button, adds
 * those offsets, and then replaces captions and hints with translated text, keeping the current
 * text when a key is missing.
 */
#include "app/FrmLikeIt.h"

#include "Controls/DDUI/DDUISkin.h"
#include "i18n/Font.h"
#include "i18n/Language.h"
#include "platform/Application.h"
#include "platform/Shell.h"

namespace tarvo::app {

using namespace ddui;

namespace {

constexpr int kWidth = 684, kHeight = 414;
constexpr int kLeft = 48, kTextWidth = 588, kPictureLeft = 300, kIconStep = 46;
// The download button's text is this many points larger when bold.
constexpr int kDownloadTag = 2;

// Every key is looked up under "frmlikeit." in the Translation section, so "lblrate.Caption"
// becomes "frmlikeit.lblrate.Caption".
std::string translated(const std::string &key, const std::string &fallback) {
  return i18n::Translate("Translation", "frmlikeit." + key, fallback);
}

} // namespace

Tfrmlikeit::Tfrmlikeit(const std::string &skinDir, const TDDUIForm *owner)
    : skinDir_(skinDir), dialog_(skinDir, kWidth, kHeight, owner) {
  lblTitle = addLabel("lblTitle", kLeft, 62, kTextWidth, 40,
                      "If you like Tarvo Video Converter, please introduce this lovely tool to "
                      "your beloved.",
                      1);
  // The title's tag of 1 makes it one point larger than the other labels once TranslateShare runs.
  lblTitle->Font.bold = true;
  lblTitle->WordBreak = true;
  lblrate = addLabel("lblrate", kLeft, 120, 240, 20, "Rate Tarvo Video Converter:");
  imgrate = addPicture("imgrate", "share_rate", kPictureLeft, 117, &Tfrmlikeit::imgrateclick);
  imgrate->Hint = "Give us 5 star award";
  lblshare = addLabel("lblshare", kLeft, 170, 240, 20, "Share Tarvo Video Converter:");
  imgmail = addPicture("imgmail", "share_mail", kPictureLeft, 162, &Tfrmlikeit::imgmailclick);
  imgface1 = addPicture("imgface1", "share_site", kPictureLeft + kIconStep, 162,
                        &Tfrmlikeit::imgface1click);
  imgtwitter1 = addPicture("imgtwitter1", "share_tweet", kPictureLeft + 2 * kIconStep, 162,
                           &Tfrmlikeit::imgtwitter1click);
  lblfollow = addLabel("lblfollow", kLeft, 220, 240, 20, "Follow us on:");
  imgface2 = addPicture("imgface2", "share_site", kPictureLeft, 212, &Tfrmlikeit::imgface2click);
  imgtwitter2 = addPicture("imgtwitter2", "share_tweet", kPictureLeft + kIconStep, 212,
                           &Tfrmlikeit::imgtwitter2click);
  lbldownload =
      addLabel("lbldownload", kLeft, 270, 240, 36, "More Free Software Download Our Website");
  lbldownload->WordBreak = true;
  btndownload = dialog_.AddButton("btndownload", kPictureLeft, 266, 120, 30, "Download");
  btndownload->FontNormal.bold = true;
  btndownload->Onclick = [this](TDduiControl *) { btndownloadClick(); };
  lblinfo = addLabel("lblinfo", kLeft, 320, kTextWidth, 60,
                     "Please share Tarvo Video Converter with your family, friends, classmates, "
                     "and colleagues by Email, Blog, Twitter, YouTube, Facebook, etc. Well done! "
                     "You will bring convenience and efficiency to their lives.");
  lblinfo->WordBreak = true;
  TranslateShare();
}

TDDUILabel *Tfrmlikeit::addLabel(const std::string &name, int x, int y, int width, int height,
                                 const std::string &caption, int tag) {
  TDDUILabel *label = dialog_.AddLabel(name, x, y, width, height, caption);
  // The tag is kept beside the label so each translation pass can add it again after copying the
  // shared font.
  labelTags_[label] = tag;
  return label;
}

TDDUIImage *Tfrmlikeit::addPicture(const std::string &name, const std::string &skin, int x, int y,
                                   void (Tfrmlikeit::*click)()) {
  TPngImage picture;
  LoadSkin(picture, skinDir_, skin, platform::deviceScale());
  // The image control is sized to the skin picture's logical size instead of a fixed size.
  const TSize size = LogicalSize(picture);
  TDDUIImage *image = dialog_.AddImage(name, x, y, size.width, size.height);
  image->SetPicture(picture);
  image->Cursor = platform::CursorShape::Hand;
  image->Showhint = true;
  // The member pointer ties each picture to its own handler, for example imgmail to imgmailclick.
  image->Onclick = [this, click](TDduiControl *) { (this->*click)(); };
  return image;
}

void Tfrmlikeit::TranslateShare() {
  const TDduiFont font = DialogFont();
  dialog_.SetTitle(
      i18n::Translate("Translation", "FrmLikeit.caption", "Like Tarvo Video Converter"));
  // Boldness is read from FontNormal before the loop, because the loop copies the dialog font onto
  // FontNormal first.
  const bool bold = btndownload->FontNormal.bold;
  for (TDduiFont *state : {&btndownload->FontNormal, &btndownload->FontOver, &btndownload->FontDown,
                           &btndownload->FontFocus, &btndownload->FontDisable}) {
    i18n::CopyFont(*state, font);
    state->bold = bold;
    if (bold)
      state->pointSize += kDownloadTag;
  }
  // Hints and captions fall back to their current text, so an untranslated key leaves them
  // unchanged; the hint is only shown when it is not empty.
  btndownload->Hint = translated("btndownload.hint", btndownload->Hint);
  btndownload->Showhint = !btndownload->Hint.empty();
  btndownload->SetCaption(translated("btndownload.caption", btndownload->Caption()));
  for (const auto &[label, tag] : labelTags_) {
    for (TDduiFont *state :
         {&label->Font, &label->FontOver, &label->FontDown, &label->FontDisable}) {
      i18n::CopyFont(*state, font);
      state->pointSize += tag;
    }
    // The key is built from the label's Name, for example "lblrate.Caption".
    label->SetCaption(translated(label->Name + ".Caption", label->Caption()));
  }
  for (TDDUIImage *image : {imgrate, imgmail, imgface1, imgtwitter1, imgface2, imgtwitter2})
    image->Hint = translated(image->Name + ".Hint", image->Hint);
}

void Tfrmlikeit::btndownloadClick() {
  // Each handler only opens its link; the dialog stays open.
  platform::ShellOpen(links_.Download);
}
void Tfrmlikeit::imgrateclick() {
  platform::ShellOpen(links_.Rate);
}
void Tfrmlikeit::imgmailclick() {
  platform::ShellOpen(links_.Mail);
}
void Tfrmlikeit::imgface1click() {
  platform::ShellOpen(links_.ShareSite);
}
void Tfrmlikeit::imgtwitter1click() {
  platform::ShellOpen(links_.Tweet);
}
void Tfrmlikeit::imgface2click() {
  platform::ShellOpen(links_.FollowPage);
}
void Tfrmlikeit::imgtwitter2click() {
  platform::ShellOpen(links_.FollowTweets);
}

} // namespace tarvo::app
