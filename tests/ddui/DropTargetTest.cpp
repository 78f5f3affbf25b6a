// The file drop target on a real window: drags from a file manager, decoded from their raw
// "text/uri-list", reach the registered controls with the point in the control's coordinates.
#include "Controls/DDUI/DDUIForm.h"
#include "Controls/DragDrop/Source/DragDropFile.h"

#include "platform/SyntheticInput.h"

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo::ddui;
using tarvo::platform::DropEffect;
using tarvo::platform::fileDrag;
using tarvo::platform::modCtrl;
using tarvo::platform::modShift;
using tarvo::platform::Point;
using tarvo::platform::sendDragLeave;
using tarvo::platform::sendDragMove;
using tarvo::platform::sendDrop;
using Paths = std::vector<std::string>;

namespace {

// A bare parent control with nothing added to TDduiParentControl, so the tests can nest
// hit-testable areas and register them with a drop target.
class Panel : public TDduiParentControl {
public:
  using TDduiParentControl::TDduiParentControl;
};

// A window with a picture panel (x 100..299, y 50..149) holding a child, a list below it
// (y 200..299) and bare window elsewhere. The drop target serves the panel, as on the home page.
struct DropFixture {
  TDDUIForm form;
  // Each is created with new against a parent and never deleted by the fixture;
  // DestroyingEitherSideUnregisters deletes two of them itself to check that registration is
  // dropped.
  Panel *panel, *child, *list;
  TDropFileTarget dft;
  // Every handler call in order: "name x,y effect" for enter and over, "leave", or "drop effect".
  // Tests compare the whole vector, so both order and count matter.
  std::vector<std::string> log;
  // Set only by OnDrop. dropPoint starts at -1,-1, so a drop that never reached the handler shows
  // up in the point check.
  Paths dropped;
  Point dropPoint{-1, -1};

  DropFixture() {
    form.SetBounds(0, 0, 500, 400);
    panel = new Panel(&form);
    panel->SetBounds(100, 50, 200, 100);
    child = new Panel(panel);
    child->SetBounds(20, 10, 40, 40);
    list = new Panel(&form);
    list->SetBounds(100, 200, 200, 100);
    // Move and link only, with no copy. KeysAndTheSourcesEffectsDecideTheEffect relies on this:
    // Ctrl asks for copy, which is refused here and falls back to move.
    dft.DragTypes = dtMove | dtLink;
    // MultiTarget lets Register add controls beside the one given to SetTarget.
    // OneTargetServesSeveralControlsOnlyAsAMultiTarget turns it off to see SetTarget leave a
    // single control.
    dft.MultiTarget = true;
    dft.SetTarget(panel);
    dft.OnEnter = Logger("enter");
    dft.OnDragOver = Logger("over");
    dft.OnLeave = [this](TCustomDropTarget *) { log.push_back("leave"); };
    dft.OnDrop = [this](TCustomDropTarget *sender, TShiftState, TPoint p, int &effect) {
      log.push_back("drop " + std::to_string(effect));
      // Files is read through the sender, so the tests check what the target itself holds at the
      // moment of the drop.
      dropped = static_cast<TDropFileTarget *>(sender)->Files;
      dropPoint = p;
    };
    // Shown only after the controls are placed, the target is set and every handler is bound.
    form.Show();
  }
  // Builds the enter and over handlers. Each records the point it gets, in the target control's
  // coordinates, and the effect as an int.
  TDropEvent Logger(const std::string &name) {
    return [this, name](TCustomDropTarget *, TShiftState, TPoint p, int &effect) {
      log.push_back(name + " " + std::to_string(p.x) + "," + std::to_string(p.y) + " " +
                    std::to_string(effect));
    };
  }
  tarvo::platform::Window &window() { return form.Window(); }
};

} // namespace

// No keys pick move, Ctrl picks copy, Ctrl+Shift picks link and Shift alone picks move. When the
// picked effect is not allowed, the cases show a fall back to another allowed one. With nothing
// allowed the result is none.
TEST(DropEffectChoice, KeysPickAnAllowedEffect) {
  const unsigned all = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
  struct Case {
    TShiftState keys;
    unsigned allowed;
    int effect;
  };
  const Case cases[] = {
      {0, all, DROPEFFECT_MOVE},
      {modCtrl, all, DROPEFFECT_COPY},
      {modCtrl | modShift, all, DROPEFFECT_LINK},
      {modShift, all, DROPEFFECT_MOVE},
      {0, dtMove | dtLink, DROPEFFECT_MOVE},
      {modCtrl, dtMove | dtLink, DROPEFFECT_MOVE}, // copy not allowed: first allowed one
      {modCtrl | modShift, dtCopy | dtMove, DROPEFFECT_COPY},
      {0, dtLink, DROPEFFECT_LINK},
      {0, 0, DROPEFFECT_NONE},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ChooseDropEffect(c.keys, c.allowed), c.effect)
        << "keys " << c.keys << " allowed " << c.allowed;
}

// The window point 170,120 lies in the panel at 100,50, so every handler gets 70,70. The log shows
// enter, over and drop, each seeing the same effect value.
TEST(DropFileTarget, ThreeDroppedFilesArriveExactlyWithThePointInTheTarget) {
  DropFixture f;
  // The paths hold spaces and non-ASCII bytes. The equality check needs each path back byte for
  // byte after the trip through the uri-list.
  const Paths files = {"/media/Holiday 2023/caf\xC3\xA9.mp4", "/media/\xE6\x98\xA0\xE7\x94\xBB.avi",
                       "/media/raw\xFF\xFEname.mkv"};
  const DropEffect effect = sendDrop(f.window(), fileDrag(files), {170, 120});
  EXPECT_EQ(f.dropped, files);
  EXPECT_EQ(f.dropPoint, (Point{70, 70}));
  EXPECT_EQ(f.log, (std::vector<std::string>{"enter 70,70 2", "over 70,70 2", "drop 2"}));
  // A plain drag is a move, reported to the file manager as a copy so that it keeps the files.
  EXPECT_EQ(effect, DropEffect::Copy);
}

// The points are bare window (10,10), the list, which has no target (150,250), and the last pixel
// of the 500 x 400 window. Neither a move nor a drop at any of them reaches a handler.
TEST(DropFileTarget, AreasWithoutATargetShowNoDropAndRefuseTheDrop) {
  DropFixture f;
  for (const Point p : {Point{10, 10}, Point{150, 250}, Point{499, 399}}) {
    EXPECT_EQ(sendDragMove(f.window(), fileDrag({"/a.mp4"}), p), DropEffect::None);
    EXPECT_EQ(sendDrop(f.window(), fileDrag({"/a.mp4"}), p), DropEffect::None);
  }
  EXPECT_TRUE(f.log.empty());
  EXPECT_TRUE(f.dft.Files.empty());
}

// 100,50 is the panel's top-left, so enter reports 0,0, and the first move logs no over. 299,149
// is its last pixel, giving 199,99. At 300,149, one past the right edge, the target leaves and
// DropControl becomes null. 101,51 enters again at 1,1.
TEST(DropFileTarget, ADragCrossingTheWindowEntersAndLeavesTheTarget) {
  DropFixture f;
  const auto drag = fileDrag({"/a.mp4"});
  EXPECT_EQ(sendDragMove(f.window(), drag, {10, 10}), DropEffect::None);
  EXPECT_EQ(sendDragMove(f.window(), drag, {100, 50}), DropEffect::Move);
  EXPECT_EQ(f.dft.DropControl(), f.panel);
  EXPECT_EQ(sendDragMove(f.window(), drag, {299, 149}), DropEffect::Move);
  EXPECT_EQ(sendDragMove(f.window(), drag, {300, 149}), DropEffect::None);
  EXPECT_EQ(f.dft.DropControl(), nullptr);
  EXPECT_EQ(sendDragMove(f.window(), drag, {101, 51}), DropEffect::Move);
  sendDragLeave(f.window());
  EXPECT_EQ(f.log, (std::vector<std::string>{"enter 0,0 2", "over 199,99 2", "leave", "enter 1,1 2",
                                             "leave"}));
  EXPECT_TRUE(f.dft.Files.empty()) << "the files are read at the drop";
}

// Each case checks the effect shown during a move, then the effect the drop reports to the source.
// With OptimizedMove at its default, a move is reported as copy; turning it off reports the move
// itself.
TEST(DropFileTarget, KeysAndTheSourcesEffectsDecideTheEffect) {
  DropFixture f;
  struct Case {
    unsigned keys;
    unsigned sourceAllows;
    DropEffect shown, reported;
  };
  const unsigned copyOnly = unsigned(DropEffect::Copy);
  const Case cases[] = {
      {0, 7, DropEffect::Move, DropEffect::Copy},
      {modCtrl | modShift, 7, DropEffect::Link, DropEffect::Link},
      {modCtrl, 7, DropEffect::Move, DropEffect::Copy},  // copy is not among the drag types
      {0, copyOnly, DropEffect::None, DropEffect::None}, // nothing both sides allow
  };
  for (const Case &c : cases) {
    auto drag = fileDrag({"/a.mp4"}, c.keys);
    drag.allowed = c.sourceAllows;
    EXPECT_EQ(sendDragMove(f.window(), drag, {150, 60}), c.shown)
        << c.keys << " " << c.sourceAllows;
    EXPECT_EQ(sendDrop(f.window(), drag, {150, 60}), c.reported) << c.keys << " " << c.sourceAllows;
  }
  f.dft.OptimizedMove = false;
  EXPECT_EQ(sendDrop(f.window(), fileDrag({"/a.mp4"}), {150, 60}), DropEffect::Move);
}

TEST(DropFileTarget, HandlersMayRefuseOrChangeTheEffect) {
  DropFixture f;
  // The effect is passed by reference, and what the handler leaves in it is what the window
  // reports. 120,60 is panel x 20, below the cut at 50; 200,60 is panel x 100.
  f.dft.OnDragOver = [](TCustomDropTarget *, TShiftState, TPoint p, int &effect) {
    if (p.x < 50)
      effect = DROPEFFECT_NONE; // the left quarter of the panel takes nothing
  };
  EXPECT_EQ(sendDragMove(f.window(), fileDrag({"/a.mp4"}), {120, 60}), DropEffect::None);
  EXPECT_EQ(sendDragMove(f.window(), fileDrag({"/a.mp4"}), {200, 60}), DropEffect::Move);
  // A drop handler can refuse a drop the drag-over allowed...
  f.dft.OnDrop = [](TCustomDropTarget *, TShiftState, TPoint, int &effect) {
    effect = DROPEFFECT_NONE;
  };
  EXPECT_EQ(sendDrop(f.window(), fileDrag({"/a.mp4"}), {200, 60}), DropEffect::None);
  // ...or choose link, which the drag types allow, although no keys asked for move.
  f.dft.OnDrop = [](TCustomDropTarget *, TShiftState, TPoint, int &effect) {
    effect = DROPEFFECT_LINK;
  };
  EXPECT_EQ(sendDrop(f.window(), fileDrag({"/a.mp4"}), {200, 60}), DropEffect::Link);
}

TEST(DropFileTarget, DragsWithoutLocalFilesOrWhileDisabledAreRefused) {
  DropFixture f;
  // A uri-list holding only a web address carries no local file, so both the move and the drop are
  // refused.
  tarvo::platform::SyntheticDrag web;
  web.uriList = "https://example.org/clip.mp4\r\n";
  EXPECT_EQ(sendDragMove(f.window(), web, {150, 60}), DropEffect::None);
  EXPECT_EQ(sendDrop(f.window(), web, {150, 60}), DropEffect::None);

  // Each of three switches alone refuses the drop: the target disabled, its control disabled, or
  // its control hidden. Each switch is restored before the next is tried.
  f.dft.Enabled = false;
  EXPECT_EQ(sendDrop(f.window(), fileDrag({"/a.mp4"}), {150, 60}), DropEffect::None);
  f.dft.Enabled = true;
  f.panel->SetEnabled(false);
  EXPECT_EQ(sendDrop(f.window(), fileDrag({"/a.mp4"}), {150, 60}), DropEffect::None);
  f.panel->SetEnabled(true);
  f.panel->SetVisible(false);
  EXPECT_EQ(sendDrop(f.window(), fileDrag({"/a.mp4"}), {150, 60}), DropEffect::None);
  EXPECT_TRUE(f.dropped.empty());
}

// 125,65 lies in the child: panel offset 100,50 plus child offset 20,10 plus 5,5. The child has no
// target, so the panel takes the drop and the handler gets 25,15 in panel coordinates.
TEST(DropFileTarget, AChildWithoutATargetPassesTheDragToItsRegisteredAncestor) {
  DropFixture f;
  sendDrop(f.window(), fileDrag({"/a.mp4"}), {125, 65}); // inside the child at 5,5
  EXPECT_EQ(f.dropPoint, (Point{25, 15}));
  EXPECT_EQ(f.dropped, Paths{"/a.mp4"});
}

TEST(DropFileTarget, OneTargetServesSeveralControlsOnlyAsAMultiTarget) {
  DropFixture f;
  TDduiControl *dropControl = nullptr;
  // DropControl tells the handler which of the registered controls the drop landed on.
  f.dft.OnDrop = [&](TCustomDropTarget *sender, TShiftState, TPoint, int &) {
    dropControl = sender->DropControl();
  };
  f.dft.Register(f.list);
  EXPECT_EQ(sendDrop(f.window(), fileDrag({"/a.mp4"}), {150, 250}), DropEffect::Copy);
  EXPECT_EQ(dropControl, f.list);
  EXPECT_EQ(sendDrop(f.window(), fileDrag({"/a.mp4"}), {150, 60}), DropEffect::Copy);
  EXPECT_EQ(dropControl, f.panel);

  // With MultiTarget off, SetTarget leaves only the list registered, so a drop on the panel is
  // refused while one on the list still succeeds.
  f.dft.MultiTarget = false;
  f.dft.SetTarget(f.list);
  EXPECT_FALSE(f.dft.Registered(f.panel));
  EXPECT_EQ(sendDrop(f.window(), fileDrag({"/a.mp4"}), {150, 60}), DropEffect::None);
  EXPECT_EQ(sendDrop(f.window(), fileDrag({"/a.mp4"}), {150, 250}), DropEffect::Copy);
}

// Deleting the unregistered list changes nothing. Deleting the registered panel while a drag
// hovers over it clears Target and its registration, so a later drop there is refused.
TEST(DropFileTarget, DestroyingEitherSideUnregisters) {
  DropFixture f;
  delete f.list; // not registered: nothing to forget
  sendDragMove(f.window(), fileDrag({"/a.mp4"}), {150, 60});
  delete f.panel; // registered, and the drag is over it
  EXPECT_EQ(f.dft.Target(), nullptr);
  EXPECT_FALSE(f.dft.Registered(f.panel));
  EXPECT_EQ(sendDrop(f.window(), fileDrag({"/a.mp4"}), {150, 60}), DropEffect::None);

  // The reverse case: destroying the target clears the box's DropSink. The box is not registered
  // with dft, so a drop on it is then refused.
  auto other = std::make_unique<TDropFileTarget>();
  auto *box = new Panel(&f.form);
  box->SetBounds(0, 0, 50, 50);
  other->SetTarget(box);
  other.reset();
  EXPECT_EQ(box->DropSink(), nullptr);
  EXPECT_EQ(sendDrop(f.window(), fileDrag({"/a.mp4"}), {10, 10}), DropEffect::None);
}
