/*
 * Builds the preview's window design: the application's main frame or a dialog frame built here,
 * each with a wrapping label and two demo buttons in a panel, plus the edit and combo box of
 * InputDemo for the dialog. Positions differ by kind, starting from an inner margin of 6 for the
 * main frame and 8 for the dialog.
 */
#include "PreviewWindow.h"
#include "InputDemo.h"

#include "Controls/DDUI/DDUIImage.h"
#include "Controls/DDUI/DDUISkin.h"
#include "app/MainFrame.h"
#include "platform/Application.h"

namespace tarvo::preview {

using namespace ddui;

namespace {

// A push button for showing the look: a three-frame strip and a centred caption.
class DemoButton : public TDduiGraphicControl {
public:
  DemoButton(TDduiControl *parent, const TPngImage &strip, std::string caption)
      : TDduiGraphicControl(parent), caption_(std::move(caption)) {
    // The strip holds three frames, which DrawTo uses as normal, hovered and pressed.
    for (int i = 0; i < 3; ++i)
      frames_[i] = CutStateFrame(strip, 3, i);
    Font.color = RGBColor(0x1d, 0x3b, 0x5e);
  }
  void DrawTo(TDduiSurface &surface) override {
    // Pressed is checked first, so a held button under the pointer shows its pressed frame.
    const TPngImage &frame = Pressed() ? frames_[2] : Hovered() ? frames_[1] : frames_[0];
    DrawPngAt(frame, surface, CachedRect());
    DrawSurfaceText(surface, Font, CachedRect(),
                    platform::tfCenter | platform::tfVCenter | platform::tfSingleLine, caption_);
  }

private:
  TPngImage frames_[3];
  std::string caption_;
};

class DemoLabel : public TDduiGraphicControl {
public:
  DemoLabel(TDduiControl *parent, std::string text)
      : TDduiGraphicControl(parent), text_(std::move(text)) {
    Font.color = RGBColor(0x33, 0x40, 0x50);
  }
  void DrawTo(TDduiSurface &surface) override {
    DrawSurfaceText(surface, Font, CachedRect(), platform::tfWordBreak, text_);
  }

private:
  std::string text_;
};

// Passes error through so the name that fails to load fills the reason.
bool Load(TPngImage &png, const std::string &dir, const std::string &name, std::string &error) {
  return LoadSkin(png, dir, name, platform::deviceScale(), &error);
}

std::unique_ptr<TDDUIForm> MakeDialogFrame(const std::string &skinDir, std::string &error) {
  auto form = std::make_unique<TDDUIForm>();
  TPngImage skin;
  // Stops at the first missing skin and returns null with error set.
  if (!Load(skin, skinDir, "dialog", error) || !Load(form->ImgLogo, skinDir, "logo", error) ||
      !Load(form->ImgBtnSingleClose, skinDir, "btn_singleclose", error))
    return nullptr;
  form->SetBounds(120, 120, 400, 260);
  form->OutAlphaBox = {8, 8, 8, 8};
  form->FormSplit = {60, 50, 340, 200};
  form->SetFormBtns(0);
  form->BtnCloseHint = "Close";
  form->SetCaptionFont(app::CaptionFont());
  form->SetCaption("Output Settings");
  form->SetImgForm(skin);
  form->SetUseSkin(true);
  return form;
}

} // namespace

std::unique_ptr<TDDUIForm> MakePreviewWindow(WindowKind kind, const std::string &skinDir,
                                             std::string &error) {
  const bool main = kind == WindowKind::Main;
  auto form = main ? app::MakeMainFrame(skinDir, error) : MakeDialogFrame(skinDir, error);
  TPngImage button;
  if (!form || !Load(button, skinDir, "button", error))
    return nullptr;
  // Only the main frame is resized here; the dialog keeps the 400x260 bounds MakeDialogFrame gave
  // it.
  if (main)
    form->SetBounds(40, 40, 880, 561);

  const int inner = main ? 6 : 8;
  auto *label =
      new DemoLabel(form.get(), main ? "Drop video files here, or add them with the button below."
                                     : "Choose the folder for converted files.");
  label->SetBounds(inner + 24, main ? 110 : 60, main ? 500 : 340, 40);
  auto *panel = new TDduiParentControl(form.get());
  panel->SetBounds(inner + 24, main ? 170 : 110, 360, 40);
  auto *add = new DemoButton(panel, button, main ? "Add Video" : "OK");
  // Only this button is named, so a lookup by name finds it and not the second one.
  add->Name = "DemoButton";
  add->SetBounds(0, 0, 100, 30);
  auto *convert = new DemoButton(panel, button, main ? "Convert" : "Cancel");
  // Placed relative to the panel: the first button's 100 px width plus a 16 px gap.
  convert->SetBounds(116, 0, 100, 30);
  // A failed input demo drops the whole form, with error from the failing skin.
  if (!main && !AddInputDemo(*form, skinDir, error))
    return nullptr;
  return form;
}

} // namespace tarvo::preview
