#pragma once
// The home page: three device pictures. Videos dropped on a picture, or chosen in the file
// dialog after a click on it, are added as tasks for that device.

#include "Controls/DDUI/DDUICore.h"
#include "Controls/DDUI/DDUIImageList.h"
#include "Controls/DDUI/DDUILabel.h"
#include "Controls/DragDrop/Source/DragDropFile.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarvo::app {

using TAddFiles = std::function<void(const std::vector<std::string> &files, std::uint8_t device)>;

inline constexpr int kDeviceWidth = 200;
inline constexpr int kDeviceHeight = 150;
inline constexpr int kDeviceStep = 230; // a picture and the gap after it

struct THomeLayout {
  int Step = kDeviceStep; // less on a page too narrow for the designed gaps
  ddui::TPoint Pictures;  // pnlimg, PicturesWidth() x 150
  ddui::TPoint Hint;      // LblHint, as wide, 25 high
  ddui::TPoint Names[3];  // lblmobile, lblpad, lblpc, 200 x 25 each
  int PicturesWidth() const { return 2 * Step + kDeviceWidth; }
};
// Where the page's parts sit on a page of this size.
THomeLayout HomeLayout(int width, int height);

// The device picture under a point of the picture panel whose pictures are step apart: 0 Mobile,
// 1 Pad, 2 PC; -1 in the gaps and outside.
int DeviceAt(int x, int y, int step = kDeviceStep);

// pnlimg: paints the pictures, highlights the one under the pointer, takes clicks. For the
// keyboard each picture is a button of its own: Tab and Shift+Tab go from one to the next, as do
// Left and Right; Space and Enter click the focused one, which the focus ring marks.
class TDevicePictures : public ddui::TDduiGraphicControl {
public:
  explicit TDevicePictures(ddui::TDduiControl *parent);
  ddui::TDDUIImageList imgtype; // 0 Mobile, 1 highlighted, 2 Pad, 3, 4 PC, 5
  int Step = kDeviceStep;       // picture to picture
  // A click on a picture: the device.
  std::function<void(std::uint8_t device)> OnDeviceClick;
  int HoveredDevice() const { return hovered_; }
  // The picture the keys act on while the control has the focus.
  int FocusedDevice() const { return focused_; }

  void DrawTo(ddui::TDduiSurface &surface) override;
  void MouseMove(ddui::TShiftState shift, int x, int y) override;
  void MouseLeave() override;
  void MouseDown(ddui::TMouseButton button, ddui::TShiftState shift, int x, int y) override;
  void MouseUp(ddui::TMouseButton button, ddui::TShiftState shift, int x, int y) override;
  bool KeyDown(int key, ddui::TShiftState shift) override;
  void FocusChanged(bool) override { Invalidate(); }
  void TabbedIn(bool backwards) override;

private:
  void setHovered(int device);
  void setFocused(int device);
  int hovered_ = -1;
  int focused_ = 0;
  bool pressed_ = false;
};

class Tfrmhome : public ddui::TDduiFrameControl {
public:
  // skinDir holds home_devices.png; addFiles is the main window's AddFiles.
  Tfrmhome(ddui::TDduiControl *parent, const std::string &skinDir, TAddFiles addFiles);
  ~Tfrmhome() override;

  // The device of the last choice made through the file dialog; a drop does not change it.
  std::uint8_t LastDevice = 0;
  // Shows the file dialog; empty when the user cancels. Tests answer it themselves.
  std::function<std::vector<std::string>()> ChooseFiles;

  TDevicePictures *pnlimg = nullptr;
  ddui::TDDUILabel *LblHint = nullptr;
  ddui::TDDUILabel *lblmobile = nullptr, *lblpad = nullptr, *lblpc = nullptr;
  // Takes files dragged from the file manager onto pnlimg.
  ddui::TDropFileTarget dft;

  // Drops on the picture panel, the point in its coordinates.
  void DropFiles(const std::vector<std::string> &files, int x, int y);
  // Lays the parts out for the page's size.
  void FormResize();
  // The labels' font and texts from the current language.
  void TranslateHomePage();

protected:
  void Resized() override { FormResize(); }

private:
  void deviceClicked(std::uint8_t device);
  ddui::TDDUILabel *makeLabel(const char *name, int width);
  TAddFiles addFiles_;
};

// The file dialog's filter: the video types the program suggests.
std::string VideoFileFilter();

} // namespace tarvo::app
