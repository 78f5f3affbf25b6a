/*
 * Lays out and drives the home page. HomeLayout turns the page size into positions and a picture
 * step; FormResize applies them and copies the step into the picture panel, so DeviceAt hit-tests
 * with the same spacing. The panel tracks hover, press and keyboard focus per picture and reports
 * a chosen picture through OnDeviceClick. The page then asks ChooseFiles for videos and passes
 * them with the device to addFiles_. Files dropped on the panel skip the dialog and go to
 * addFiles_ with the picture under the drop point.
 */
#include "app/FrmHome.h"

#include "Controls/DDUI/DDUIButtonFace.h"
#include "Controls/DDUI/DDUIForm.h"
#include "i18n/Font.h"
#include "i18n/Language.h"
#include "platform/Application.h"

#include <algorithm>

namespace tarvo::app {

using namespace ddui;

namespace {

constexpr int kLabelHeight = 25;
// On a low page the pictures stay this far down, below the hint.
constexpr int kLowestPictures = 48;
const TColor kLabelColour = RGBColor(0x1d, 0x3b, 0x5e);

} // namespace

THomeLayout HomeLayout(int width, int height) {
  THomeLayout layout;
  // The gap shrinks on narrow pages, but the step never drops below a picture's width: width 800
  // gives (800 - 200) / 2 = 300, capped at 230; width 560 gives 180, raised to 200.
  layout.Step = std::clamp((width - kDeviceWidth) / 2, kDeviceWidth, kDeviceStep);
  layout.Pictures = {(width - layout.PicturesWidth()) / 2,
                     std::max(kLowestPictures, (height - kDeviceHeight) / 2 - 70)};
  // The hint sits halfway down the space above the pictures, less 32: pictures at 155 put it at
  // 61, pictures at 48 put it at 8.
  layout.Hint = {layout.Pictures.x, (layout.Pictures.y - 32) / 2};
  for (int i = 0; i < 3; ++i)
    layout.Names[i] = {layout.Pictures.x + layout.Step * i, layout.Pictures.y + kDeviceHeight + 6};
  return layout;
}

int DeviceAt(int x, int y, int step) {
  // x is tested before dividing because integer division rounds toward zero, so x = -10 would
  // otherwise count as picture 0.
  if (x < 0 || y < 0 || y >= kDeviceHeight)
    return -1;
  const int device = x / step;
  // With step 230, x = 215 falls in picture 0's slot but past its 200-pixel width, so it is a gap;
  // x = 250 is picture 1, 20 pixels in.
  if (device > 2 || x - device * step >= kDeviceWidth)
    return -1;
  return device;
}

std::string VideoFileFilter() {
  return "Video Files (*.3GP *.ASF *.AVI *.AVM *.AVS *.DAT *.FLV *.MKV *.MOV *.MP4 *.MPEG *.MPG "
         "*.NSV *.OGM *.RM *.RMVB *.TP *.TS *.VOB *.WMV *.3gp *.asf *.avi *.avm *.avs *.dat *.flv "
         "*.mkv *.mov *.mp4 *.mpeg *.mpg *.nsv *.ogm *.rm *.rmvb *.tp *.ts *.vob *.wmv)";
}

// --- pnlimg ----------------------------------------------------------------------------------

TDevicePictures::TDevicePictures(TDduiControl *parent) : TDduiGraphicControl(parent) {
  imgtype.ImgWidth = kDeviceWidth;
  imgtype.ImgHeight = kDeviceHeight;
  // Repaints come from the Invalidate calls in setHovered, setFocused and FocusChanged instead of
  // from every state change.
  RepaintOnStateChange = false;
  TabStop = true;
}

void TDevicePictures::DrawTo(TDduiSurface &surface) {
  const TRect r = CachedRect();
  for (int i = 0; i < 3; ++i)
    imgtype.Draw(surface, r.left + Step * i, r.top, 2 * i + (hovered_ == i ? 1 : 0));
  if (Focused())
    DrawFocusRing(surface,
                  TRect::fromSize(r.left + Step * focused_, r.top, kDeviceWidth, kDeviceHeight));
}

void TDevicePictures::setFocused(int device) {
  if (device == focused_)
    return;
  focused_ = device;
  Invalidate();
}

void TDevicePictures::TabbedIn(bool backwards) {
  setFocused(backwards ? 2 : 0);
}

bool TDevicePictures::KeyDown(int key, TShiftState shift) {
  // Left and Shift+Tab step back; Right and plain Tab step forward.
  const bool backwards =
      key == platform::keyLeft || (key == platform::keyTab && (shift & platform::modShift));
  if (key == platform::keyTab || key == platform::keyLeft || key == platform::keyRight) {
    const int next = focused_ + (backwards ? -1 : 1);
    if (next < 0 || next > 2)
      return key != platform::keyTab; // Tab past the last picture goes on to the next control
    setFocused(next);
    return true;
  }
  if (key != platform::keySpace && key != platform::keyReturn)
    return false;
  if (OnDeviceClick)
    OnDeviceClick(std::uint8_t(focused_));
  return true;
}

void TDevicePictures::setHovered(int device) {
  if (device == hovered_)
    return;
  hovered_ = device;
  const platform::CursorShape shape =
      device >= 0 ? platform::CursorShape::Hand : platform::CursorShape::Arrow;
  Cursor = shape;
  // The cursor shape is also passed to the top layer, when there is one.
  if (TopLayer())
    TopLayer()->SetCursorShape(shape);
  Invalidate();
}

void TDevicePictures::MouseMove(TShiftState shift, int x, int y) {
  TDduiGraphicControl::MouseMove(shift, x, y);
  setHovered(DeviceAt(x, y, Step));
}

void TDevicePictures::MouseLeave() {
  TDduiGraphicControl::MouseLeave();
  pressed_ = false;
  setHovered(-1);
}

void TDevicePictures::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TDduiGraphicControl::MouseDown(button, shift, x, y);
  // Only a press on a picture arms the release; a press in a gap leaves pressed_ false.
  pressed_ = hovered_ >= 0;
  if (pressed_)
    setFocused(hovered_); // the press gave the control the focus
}

void TDevicePictures::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TDduiGraphicControl::MouseUp(button, shift, x, y);
  if (!pressed_)
    return;
  pressed_ = false;
  // The picture under the pointer at the release, so a press dragged away does nothing.
  setHovered(DeviceAt(x, y, Step));
  // A release over a different picture clicks that one: pressed on Mobile and released on Pad
  // gives device 1.
  if (hovered_ >= 0 && OnDeviceClick)
    OnDeviceClick(std::uint8_t(hovered_));
}

// --- the page --------------------------------------------------------------------------------

Tfrmhome::Tfrmhome(TDduiControl *parent, const std::string &skinDir, TAddFiles addFiles)
    : TDduiFrameControl(parent), addFiles_(std::move(addFiles)) {
  Name = "frmhome";
  pnlimg = new TDevicePictures(this);
  pnlimg->Name = "pnlimg";
  TPngImage devices;
  // If the file does not load, the image list gets no images.
  if (devices.LoadFromFile(skinDir + "/home_devices.png"))
    pnlimg->imgtype.Add(devices);
  pnlimg->OnDeviceClick = [this](std::uint8_t device) { deviceClicked(device); };
  dft.DragTypes = dtMove | dtLink;
  dft.SetTarget(pnlimg);
  // The drop point is handed on in the coordinates of pnlimg, the target set above.
  dft.OnDrop = [this](TCustomDropTarget *, TShiftState, TPoint point, int &) {
    DropFiles(dft.Files, point.x, point.y);
  };
  ChooseFiles = [] { return platform::openFileDialog("", "", VideoFileFilter(), true); };
  // The hint starts as wide as the pictures at the designed step, 2 * 230 + 200 = 660; FormResize
  // later sizes it to the current layout.
  LblHint = makeLabel("LblHint", 2 * kDeviceStep + kDeviceWidth);
  lblmobile = makeLabel("lblmobile", kDeviceWidth);
  lblpad = makeLabel("lblpad", kDeviceWidth);
  lblpc = makeLabel("lblpc", kDeviceWidth);
  TranslateHomePage();
}

TDDUILabel *Tfrmhome::makeLabel(const char *name, int width) {
  auto *label = new TDDUILabel(this);
  label->Name = name;
  label->Alignment = TAlignment::taCenter;
  label->Font.color = kLabelColour;
  label->SetBounds(0, 0, width, kLabelHeight);
  return label;
}

void Tfrmhome::TranslateHomePage() {
  const TDduiFont font = i18n::LanguageFont();
  for (TDDUILabel *label : {LblHint, lblmobile, lblpad, lblpc})
    i18n::CopyFont(label->Font, font);
  // One point larger than the other labels, added after the language font has been copied onto it.
  LblHint->Font.pointSize += 1;
  const auto text = [](const char *key, const char *fallback) {
    return i18n::Translate("Translation", key, fallback);
  };
  lblmobile->SetCaption(text("frmhome.lblmobile.caption", "Mobile Device"));
  lblpad->SetCaption(text("frmhome.lblpad.caption", "Pad Device"));
  lblpc->SetCaption(text("frmhome.lblpc.caption", "PC Device"));
  LblHint->SetCaption(
      text("frmhome.lblhint.caption",
           "Please click your play device icon below or drag your video(s) to it."));
  for (TDDUILabel *label : {LblHint, lblmobile, lblpad, lblpc})
    label->Invalidate();
}

Tfrmhome::~Tfrmhome() = default;

void Tfrmhome::FormResize() {
  const THomeLayout layout = HomeLayout(Width(), Height());
  // pnlimg's step must match the layout, since both its drawing and its hit tests use it.
  pnlimg->Step = layout.Step;
  pnlimg->SetBounds(layout.Pictures.x, layout.Pictures.y, layout.PicturesWidth(), kDeviceHeight);
  LblHint->SetBounds(layout.Hint.x, layout.Hint.y, layout.PicturesWidth(), kLabelHeight);
  TDDUILabel *names[3] = {lblmobile, lblpad, lblpc};
  for (int i = 0; i < 3; ++i)
    names[i]->SetBounds(layout.Names[i].x, layout.Names[i].y, kDeviceWidth, kLabelHeight);
}

void Tfrmhome::deviceClicked(std::uint8_t device) {
  // Without a ChooseFiles the click acts like a cancel; a cancel adds nothing and leaves
  // LastDevice as it was.
  std::vector<std::string> files = ChooseFiles ? ChooseFiles() : std::vector<std::string>{};
  if (files.empty())
    return;
  addFiles_(files, device);
  LastDevice = device;
}

void Tfrmhome::DropFiles(const std::vector<std::string> &files, int x, int y) {
  const int device = DeviceAt(x, y, pnlimg->Step);
  // Drops in a gap or outside the pictures are ignored, as are empty drops.
  if (device >= 0 && !files.empty())
    addFiles_(files, std::uint8_t(device));
}

} // namespace tarvo::app
