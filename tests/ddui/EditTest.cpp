// The edit box on a real offscreen window driven by synthetic keys, pointer and input-method
// events: characters are whole grapheme clusters, selection, clipboard, undo and composition.
#include "ControlFixtures.h"
#include "Controls/DDUI/DDUIEdit.h"
#include "Controls/DDUI/DDUIForm.h"
#include "Controls/DDUI/DDUIMenuForm.h"
#include "Controls/DDUI/DDUIPopupMenu.h"
#include "PngFixtures.h"

#include "platform/Application.h"
#include "platform/SyntheticInput.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tarvo::ddui;
using namespace tarvo::ddui::test;
using namespace tarvo::platform;

namespace {

constexpr char kAcute[] = "\xCC\x81";                             // U+0301 combining
// kThumbDark, kFamily and kFlag are each one character to the box although each spans several code
// points. The emoji case expects CharCount to count each of them once.
constexpr char kThumbDark[] = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"; // 👍🏽
constexpr char kFamily[] = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91"
                           "\xA7";                           // 👨‍👩‍👧
constexpr char kFlag[] = "\xF0\x9F\x87\xAB\xF0\x9F\x87\xAE"; // 🇫🇮

// A 400 x 200 form holding one 200 x 26 edit at 20,20 in a monospaced font, so each ASCII
// character is one cell of CharWidth. changes counts OnChange calls.
struct EditFixture {
  TDDUIForm form;
  TDDUIEdit *edit;
  int changes = 0;

  EditFixture() {
    form.SetBounds(0, 0, 400, 200);
    form.CutPoint = TCutPoint::TcNone;
    edit = new TDDUIEdit(&form);
    edit->Font.family = "DejaVu Sans Mono";
    edit->SetBounds(20, 20, 200, 26);
    edit->OnChange = [this](TDduiControl *) { ++changes; };
    form.Show();
  }
  Window &window() { return form.Window(); }
  void focus() { form.SetFocusedControl(edit); }
  void key(int k, unsigned mods = 0) { sendKey(window(), k, mods, ""); }
  // Sends text with no key code, so only the text is inserted.
  void type(const std::string &text) { sendKey(window(), keyUnknown, 0, text); }
  // Relies on the codes from keyA onward running in letter order. The letter must be upper case.
  void ctrl(char letter) { key(keyA + (letter - 'A'), modCtrl); }
  // A point of the text area at x pixels from where the text starts.
  Point textPoint(double x) const { return {edit->TextArea().left + int(x), 33}; }
};

// Averages ten letters to get one monospaced cell as a fraction. Tests multiply it to reach a
// given character's edge or middle.
double CharWidth(const TDDUIEdit &edit) {
  return MeasureSurfaceText(edit.Font, "abcdefghij").width / 10.0;
}

} // namespace

// For each script, Shift+Right grows the selection by one cluster at a time. byte keeps the
// running byte length, so the expected SelText is the first i+1 clusters. Then Backspace at the
// end and Delete at Home must each remove exactly one whole cluster.
TEST(EditCharacters, CaretAndSelectionStepOverWholeClusters) {
  struct Case {
    const char *what;
    std::vector<std::string> chars;
  };
  const Case cases[] = {
      {"ASCII", {"a", "b", "c"}},
      {"precomposed accents", {"\xC3\xA9", "t", "\xC3\xA9"}},
      {"combining accents", {std::string("e") + kAcute, "t", std::string("e") + kAcute}},
      {"CJK", {"\xE6\x98\xA0", "\xE7\x94\xBB", "\xE9\xA4\xA8"}},
      {"emoji sequences", {kThumbDark, "x", kFamily, kFlag}},
  };
  for (const Case &c : cases) {
    // A fresh fixture per case, so the text, caret and undo history start from nothing each time.
    EditFixture f;
    std::string text;
    for (const std::string &ch : c.chars)
      text += ch;
    f.edit->SetText(text);
    f.focus();
    EXPECT_EQ(f.edit->CharCount(), int(c.chars.size())) << c.what;
    f.key(keyHome);
    std::size_t byte = 0;
    for (std::size_t i = 0; i < c.chars.size(); ++i) {
      f.key(keyRight, modShift);
      EXPECT_EQ(f.edit->SelText(), text.substr(0, byte + c.chars[i].size())) << c.what << " " << i;
      byte += c.chars[i].size();
    }
    f.key(keyRight, modShift); // at the end already
    // SelLength counts characters, not bytes, so it equals the number of clusters.
    EXPECT_EQ(f.edit->SelLength(), int(c.chars.size())) << c.what;
    f.key(keyLeft, modShift);
    EXPECT_EQ(f.edit->SelText(), text.substr(0, text.size() - c.chars.back().size())) << c.what;
    f.key(keyEnd);
    f.key(keyBack);
    EXPECT_EQ(f.edit->Text(), text.substr(0, text.size() - c.chars.back().size())) << c.what;
    f.key(keyHome);
    f.key(keyDelete);
    EXPECT_EQ(f.edit->Text(), text.substr(c.chars[0].size(),
                                          text.size() - c.chars[0].size() - c.chars.back().size()))
        << c.what;
  }
}

// The mark, typed alone, joins the preceding e into one character. Three inputs therefore give
// CharCount 2, with the caret after the x at 2.
TEST(EditCharacters, ACombiningMarkTypedAfterALetterJoinsIt) {
  EditFixture f;
  f.focus();
  f.type("e");
  f.type(kAcute);
  f.type("x");
  EXPECT_EQ(f.edit->Text(), std::string("e") + kAcute + "x");
  EXPECT_EQ(f.edit->CharCount(), 2);
  EXPECT_EQ(f.edit->CaretPosition(), 2);
}

// CharCount 3 shows the replaced byte became one character between a and b, rather than being
// dropped or merged into a neighbour.
TEST(EditCharacters, InvalidUtf8IsReplacedNotSplit) {
  EditFixture f;
  f.edit->SetText("a\xFF"
                  "b");
  EXPECT_EQ(f.edit->Text(), "a\xEF\xBF\xBD"
                            "b");
  EXPECT_EQ(f.edit->CharCount(), 3);
}

// Ctrl+Right from 0 stops at 6, the start of "world", and Shift+End selects to 11. Left with a
// selection collapses it rather than stepping. Two pastes of the 11-character clipboard give 22
// characters and leave the caret at 22.
TEST(EditKeys, HomeEndShiftSelectionAndClipboard) {
  EditFixture f;
  f.edit->SetText("hello world");
  f.focus();
  f.key(keyHome);
  f.key(keyRight, modCtrl);
  EXPECT_EQ(f.edit->CaretPosition(), 6) << "Ctrl+Right goes to the next word";
  f.key(keyEnd, modShift);
  EXPECT_EQ(f.edit->SelText(), "world");
  f.ctrl('C');
  EXPECT_EQ(clipboardText(), "world");
  f.key(keyLeft);
  EXPECT_EQ(f.edit->SelLength(), 0);
  EXPECT_EQ(f.edit->CaretPosition(), 6) << "Left collapses to the selection's start";
  f.ctrl('A');
  EXPECT_EQ(f.edit->SelText(), "hello world");
  f.ctrl('X');
  EXPECT_EQ(f.edit->Text(), "");
  EXPECT_EQ(clipboardText(), "hello world");
  f.ctrl('V');
  f.ctrl('V');
  EXPECT_EQ(f.edit->Text(), "hello worldhello world");
  EXPECT_EQ(f.edit->CaretPosition(), 22);
  // KeyDown returns false for these keys, so the form gets them.
  for (int k : {keyReturn, keyEscape, keyTab})
    EXPECT_FALSE(f.edit->KeyDown(k, 0)) << k << " is left to the window";
}

// Selecting positions 1 to 3 and pasting two characters leaves the caret at 1 + 2 = 3. The first
// undo restores the text and reselects "bc". A second Ctrl+Z brings the paste back, so undo
// toggles a single step.
TEST(EditUndo, UndoAfterPasteRestoresTextAndCaretAndUndoesItself) {
  EditFixture f;
  f.edit->SetText("abcdef");
  f.focus();
  f.key(keyHome);
  f.key(keyRight);
  f.key(keyRight, modShift);
  f.key(keyRight, modShift); // "bc" selected, caret at 3
  setClipboardText("\xE6\x98\xA0\xE7\x94\xBB");
  f.ctrl('V');
  EXPECT_EQ(f.edit->Text(), "a\xE6\x98\xA0\xE7\x94\xBB"
                            "def");
  EXPECT_EQ(f.edit->CaretPosition(), 3);
  f.ctrl('Z');
  EXPECT_EQ(f.edit->Text(), "abcdef");
  EXPECT_EQ(f.edit->SelStart(), 1);
  EXPECT_EQ(f.edit->SelText(), "bc") << "the selection replaced by the paste comes back";
  f.ctrl('Z');
  EXPECT_EQ(f.edit->Text(), "a\xE6\x98\xA0\xE7\x94\xBB"
                            "def");
  EXPECT_EQ(f.edit->CaretPosition(), 3);
}

// Backspace over a two-character selection is one undo step, and the second Ctrl+Z toggles back.
// Delete at Home then undoes to caret 0, where the removed character stood.
TEST(EditUndo, UndoAfterDeletingASelectionAndAfterDelete) {
  EditFixture f;
  f.edit->SetText("abcdef");
  f.focus();
  f.key(keyEnd);
  f.key(keyLeft, modShift);
  f.key(keyLeft, modShift);
  f.key(keyBack);
  EXPECT_EQ(f.edit->Text(), "abcd");
  f.ctrl('Z');
  EXPECT_EQ(f.edit->Text(), "abcdef");
  f.ctrl('Z');
  EXPECT_EQ(f.edit->Text(), "abcd");
  f.key(keyHome);
  f.key(keyDelete);
  EXPECT_EQ(f.edit->Text(), "bcd");
  f.ctrl('Z');
  EXPECT_EQ(f.edit->Text(), "abcd");
  EXPECT_EQ(f.edit->CaretPosition(), 0);
}

TEST(EditModes, NumberOnlyPasswordAndReadOnly) {
  {
    EditFixture f;
    // A typed x is dropped. A paste is checked whole, and "2.5" shows a decimal point is accepted,
    // giving "4" then "42.5".
    f.edit->OnlyNumber = true;
    f.focus();
    f.type("4");
    f.type("x");
    EXPECT_EQ(f.edit->Text(), "4");
    setClipboardText("12a");
    f.ctrl('V');
    EXPECT_EQ(f.edit->Text(), "4") << "a paste holding a letter is refused whole";
    setClipboardText("2.5");
    f.ctrl('V');
    EXPECT_EQ(f.edit->Text(), "42.5");
  }
  {
    EditFixture f;
    // Copying from a password box yields six stars for the text's six characters, though the text
    // takes seven bytes.
    f.edit->PasswordChar = "\xE2\x80\xA2"; // •
    f.edit->SetText("s\xC3\xA9"
                    "cret");
    f.focus();
    f.ctrl('A');
    f.ctrl('C');
    EXPECT_EQ(clipboardText(), "******") << "one star per character, never the password";
  }
  {
    EditFixture f;
    // changes is reset after SetText, so only the attempts below count. Typing, Backspace, Delete,
    // cut, paste and undo must each leave the text alone and fire no OnChange.
    f.edit->OnlyRead = true;
    f.edit->SetText("/home/user/Videos/");
    f.focus();
    f.changes = 0;
    f.type("x");
    f.key(keyBack);
    f.key(keyDelete);
    f.ctrl('A');
    f.ctrl('X');
    setClipboardText("pasted");
    f.ctrl('V');
    f.ctrl('Z');
    EXPECT_EQ(f.edit->Text(), "/home/user/Videos/");
    EXPECT_EQ(f.changes, 0);
    f.ctrl('A');
    f.ctrl('C');
    EXPECT_EQ(clipboardText(), "/home/user/Videos/") << "a read-only box still copies";
  }
}

// w is one cell. 4w + w/3 lies left of the fifth cell's middle, so the caret goes to 4. 5w + 2w/3
// lies right of the sixth cell's middle, so it goes to 6. Dragging back to 1w + w/4 selects
// positions 1 to 6, "ne tw", with the caret at 1. At 150 px the pointer is past the text, giving
// 13.
TEST(EditPointer, ClickPlacesTheCaretDragSelectsDoubleClickSelectsEverything) {
  EditFixture f;
  f.edit->SetText("one two three");
  const double w = CharWidth(*f.edit);
  ASSERT_GT(w, 3);
  // A press left of a character's middle puts the caret before it, right of it after it.
  sendMousePress(f.window(), f.textPoint(4 * w + w / 3));
  sendMouseRelease(f.window(), f.textPoint(4 * w + w / 3));
  EXPECT_EQ(f.form.FocusedControl(), f.edit);
  EXPECT_EQ(f.edit->CaretPosition(), 4);
  EXPECT_EQ(f.edit->SelLength(), 0);
  sendMousePress(f.window(), f.textPoint(5 * w + 2 * w / 3));
  EXPECT_EQ(f.edit->CaretPosition(), 6);
  // Drag to the left: the selection runs from the press to the pointer.
  sendMouseMove(f.window(), f.textPoint(1 * w + w / 4), modLeftButton);
  sendMouseRelease(f.window(), f.textPoint(1 * w + w / 4));
  EXPECT_EQ(f.edit->SelText(), "ne tw");
  EXPECT_EQ(f.edit->CaretPosition(), 1);
  // Beyond the text end.
  sendMousePress(f.window(), f.textPoint(150));
  sendMouseRelease(f.window(), f.textPoint(150));
  EXPECT_EQ(f.edit->CaretPosition(), 13);
  sendMouseMove(f.window(), f.textPoint(9 * w));
  // A double click selects the whole text, not one word, and leaves the caret at its end.
  sendDoubleClick(f.window(), f.textPoint(9 * w + 1));
  sendMouseRelease(f.window(), f.textPoint(9 * w + 1));
  EXPECT_EQ(f.edit->SelText(), "one two three");
  EXPECT_EQ(f.edit->CaretPosition(), 13);
  // Shift+End extends from a click.
  sendMousePress(f.window(), f.textPoint(4 * w + w / 3));
  sendMouseRelease(f.window(), f.textPoint(4 * w + w / 3));
  f.key(keyEnd, modShift);
  EXPECT_EQ(f.edit->SelText(), "two three");
}

// prefixes[k] is the first k characters joined, so it has chars.size() + 1 entries. Each pass
// drags from 0 to x. The selection must equal some prefix, its index must never fall as x grows,
// and the caret must equal that index. By the end reached must be 8, the whole text.
TEST(EditPointer, DraggingAcrossWideCharactersSelectsWholeOnesOnly) {
  const std::vector<std::string> chars = {"\xC3\xA9",     std::string("e") + kAcute,
                                          "\xE6\x98\xA0", "\xE7\x94\xBB",
                                          kThumbDark,     kFamily,
                                          kFlag,          "z"};
  std::string text;
  std::vector<std::string> prefixes = {""};
  for (const std::string &ch : chars)
    prefixes.push_back(text += ch);
  EditFixture f;
  f.edit->SetText(text);
  // From the text's start to every pixel across it: the selection is always a whole prefix,
  // grows with the pointer and ends with the whole text.
  std::size_t reached = 0;
  for (int x = 0; x < f.edit->TextArea().width() - 2; ++x) {
    sendMousePress(f.window(), f.textPoint(0));
    sendMouseMove(f.window(), f.textPoint(x), modLeftButton);
    sendMouseRelease(f.window(), f.textPoint(x));
    const auto at = std::find(prefixes.begin(), prefixes.end(), f.edit->SelText());
    ASSERT_NE(at, prefixes.end()) << "a character split at x " << x;
    ASSERT_GE(std::size_t(at - prefixes.begin()), reached) << "x " << x;
    reached = std::size_t(at - prefixes.begin());
    EXPECT_EQ(f.edit->CaretPosition(), int(reached)) << "x " << x;
  }
  EXPECT_EQ(reached, chars.size());
}

// The composition is shown at the caret and moves CaretX, but it stays out of Text. The commit
// inserts at position 1 and leaves the caret after it at 2. A composition left open is cleared
// when the focus moves away.
TEST(EditInputMethod, CompositionShowsAtTheCaretAndOnlyTheCommitEntersTheText) {
  EditFixture f;
  f.edit->SetText("ab");
  f.focus();
  f.key(keyHome);
  f.key(keyRight);
  const int caretBefore = f.edit->CaretX();
  sendInputMethod(f.window(), "ni", "");
  EXPECT_EQ(f.edit->Preedit(), "ni");
  EXPECT_EQ(f.edit->Text(), "ab");
  EXPECT_GT(f.edit->CaretX(), caretBefore) << "the caret follows the composed text";
  sendInputMethod(f.window(), "", "\xE4\xBD\xA0"); // 你
  EXPECT_EQ(f.edit->Preedit(), "");
  EXPECT_EQ(f.edit->Text(), "a\xE4\xBD\xA0"
                            "b");
  EXPECT_EQ(f.edit->CaretPosition(), 2);
  sendInputMethod(f.window(), "hao", "");
  f.form.SetFocusedControl(nullptr);
  EXPECT_EQ(f.edit->Preedit(), "") << "a composition does not outlive the focus";
}

// Hover, focus, typing and a Shift selection must each push only the edit's own rectangle, 20,20
// to 220,46, and never the whole window. With 61 characters, End scrolls so the caret sits within
// the last two cells of the text area; Home returns it to the area's left.
TEST(EditDrawing, ChangesPushOnlyTheBoxAndTheCaretStaysInside) {
  EditFixture f;
  f.edit->SetText(std::string(60, 'w'));
  f.window().recordPushes(true);
  sendMouseMove(f.window(), {30, 30});
  f.focus();
  f.type("x");
  f.key(keyLeft, modShift);
  ASSERT_FALSE(f.window().pushes().empty());
  for (const Window::Push &p : f.window().pushes()) {
    EXPECT_FALSE(p.full);
    EXPECT_EQ(p.rect, (Rect{20, 20, 220, 46}));
  }
  const Rect area = f.edit->TextArea();
  f.key(keyEnd);
  EXPECT_LT(f.edit->CaretX(), area.right);
  EXPECT_GE(f.edit->CaretX(), area.right - 2 * CharWidth(*f.edit)) << "scrolled to the end";
  f.key(keyHome);
  EXPECT_EQ(f.edit->CaretX(), area.left);
}

// The second character spans area.left + w to area.left + 2w. Pixels one in from those edges at y
// 24, inside the box at 20..46, are tested for blue. Only the low 24 bits are compared, so alpha
// is ignored.
TEST(EditDrawing, SelectionAndCaretAreDrawnWhereTheTextIs) {
  EditFixture f;
  f.edit->SetSelColor(RGBColor(0, 0, 255));
  f.edit->SetText("abcd");
  f.focus();
  f.key(keyHome);
  f.key(keyRight);
  f.key(keyRight, modShift);
  const int w = int(CharWidth(*f.edit));
  const Rect area = f.edit->TextArea();
  const TDduiSurface &s = f.form.Surface();
  auto blue = [&](int x) { return (s.Pixel(x, 24) & 0xFFFFFF) == 0x0000FF; };
  EXPECT_FALSE(blue(area.left + w / 2));
  EXPECT_TRUE(blue(area.left + w + 1)) << "the selection covers the second character";
  EXPECT_FALSE(blue(area.left + 2 * w + 1));
  f.form.SetFocusedControl(nullptr);
  EXPECT_FALSE(blue(area.left + w + 1)) << "losing the focus clears the selection";
}

// The menu takes the box's Tag, 7, and opens at the pointer's screen position. The right click
// keeps characters 10 to 16 selected. While the menu shows, the application's OnMenuClose is
// wrapped: the log gets "menu closed" before the item's handler runs, and one more entry after
// Escape.
TEST(EditPopupMenu, RightClickShowsTheMenuAtThePointerForThisBoxAndHandsItsCloseHandlerBack) {
  EditFixture f;
  f.edit->OnlyRead = true; // as the output folder box: the menu copies from it
  f.edit->Tag = 7;
  f.edit->SetText("/home/ana/Videos");
  TDDUIPopupMenu menu;
  menu.AssociateForm = &f.form;
  menu.ImgBack = SolidRgba(24, 33, {255, 255, 255, 255});
  std::vector<std::string> log;
  menu.OnMenuClose = [&log](TTarvoPopupMenu *, bool) { log.push_back("menu closed"); };
  menu.AddItem("Copy", [&](TDDUIMenuItem *item) {
    log.push_back("copy for " + std::to_string(item->Menu()->Tag));
    f.edit->CopyToClipboard();
  });
  f.edit->PopupMenu = &menu;
  f.focus();
  f.edit->SetSelStart(10);
  f.edit->SetSelLength(6);

  const Point at = f.textPoint(20);
  sendMousePress(f.window(), at, MouseButton::Right);
  sendMouseRelease(f.window(), at, MouseButton::Right);
  ASSERT_TRUE(menu.Showing());
  EXPECT_TRUE(f.edit->PopupShowing());
  EXPECT_EQ(menu.Tag, 7);
  const Point screen = f.window().mapToGlobal(at);
  EXPECT_EQ(menu.LevelForm(0)->Window().geometry().left, screen.x);
  EXPECT_EQ(menu.LevelForm(0)->Window().geometry().top, screen.y);
  EXPECT_EQ(f.edit->SelText(), "Videos") << "a right click keeps the selection";

  const TDDUIMenuItem *copy = menu.Items(0);
  // The middle of the first item's rectangle, in the menu window's coordinates.
  const Point item{(copy->ItemRect.left + copy->ItemRect.right) / 2,
                   (copy->ItemRect.top + copy->ItemRect.bottom) / 2};
  Window &level = menu.LevelForm(0)->Window();
  sendMouseMove(level, item);
  sendMousePress(level, item);
  sendMouseRelease(level, item);
  EXPECT_FALSE(menu.Showing());
  EXPECT_FALSE(f.edit->PopupShowing());
  EXPECT_EQ(clipboardText(), "Videos");
  EXPECT_EQ(log, (std::vector<std::string>{"menu closed", "copy for 7"}));

  // The application's own handler is back, once: a second showing closed by Escape reports it
  // one time more.
  sendMousePress(f.window(), at, MouseButton::Right);
  sendMouseRelease(f.window(), at, MouseButton::Right);
  ASSERT_TRUE(menu.Showing());
  f.key(keyEscape);
  EXPECT_FALSE(menu.Showing());
  EXPECT_FALSE(f.edit->PopupShowing());
  EXPECT_EQ(log.size(), 3u);
  EXPECT_EQ(log.back(), "menu closed");

  // A menu without items, or a left button, shows nothing.
  sendMousePress(f.window(), at);
  sendMouseRelease(f.window(), at);
  EXPECT_FALSE(menu.Showing());
  menu.ClearItems();
  sendMousePress(f.window(), at, MouseButton::Right);
  sendMouseRelease(f.window(), at, MouseButton::Right);
  EXPECT_FALSE(menu.Showing());
  EXPECT_FALSE(f.edit->PopupShowing());
}

// Deleting the box while its menu shows closes the menu once. A later Popup and CloseMenu then
// call the application's handler, so closes reaches 2 and nothing from the deleted box runs.
TEST(EditPopupMenu, ABoxGoingAwayWhileItsMenuShowsClosesTheMenu) {
  EditFixture f;
  TDDUIPopupMenu menu;
  menu.AssociateForm = &f.form;
  menu.ImgBack = SolidRgba(24, 33, {255, 255, 255, 255});
  menu.AddItem("Select All");
  int closes = 0;
  menu.OnMenuClose = [&closes](TTarvoPopupMenu *, bool) { ++closes; };
  f.edit->PopupMenu = &menu;
  sendMousePress(f.window(), f.textPoint(5), MouseButton::Right);
  sendMouseRelease(f.window(), f.textPoint(5), MouseButton::Right);
  ASSERT_TRUE(menu.Showing());
  delete f.edit;
  EXPECT_FALSE(menu.Showing());
  EXPECT_EQ(closes, 1);
  menu.Popup(100, 100);
  menu.CloseMenu(true);
  EXPECT_EQ(closes, 2) << "the application's handler, not the gone box's";
}

// A path too long for the box replaces the hint, and the earlier hint returns once the text fits.
// processEvents runs before each check.
TEST(EditHint, TextTooLongForTheBoxIsItsHintAndTheFormerHintReturns) {
  EditFixture f;
  f.edit->OnlyRead = true;
  f.edit->Hint = "Output folder";
  const std::string path = "/home/ana/Videos/converted/holiday 2026/the long way round/";
  f.edit->SetText(path);
  Application::processEvents();
  EXPECT_EQ(f.edit->Hint, path);
  f.edit->SetText("/tmp/");
  Application::processEvents();
  EXPECT_EQ(f.edit->Hint, "Output folder");
}

namespace {

// A box with a 18 x 18 button (frames FrameColour(0..2)), a hint of its own and a count of
// button clicks.
struct ButtonEditFixture : EditFixture {
  int clicks = 0;
  // Three 18 x 18 frames, which the tests below expect as the normal, hover and pressed looks.
  ButtonEditFixture() {
    edit->Hint = "Output folder";
    edit->Showhint = true;
    edit->BtnHint = "Choose a folder";
    edit->SetImgBtn(StripOf(3, 18, 18));
    edit->OnBtnClick = [this](TDduiControl *) { ++clicks; };
    edit->SetText("/tmp/");
  }
  // Box offset 191,13 lies in the button's rectangle at x 182..200, y 4..22 of the box.
  Point button() const { return {20 + 191, 20 + 13}; }
  // Reads the form surface at the button point, so the tests can compare it with FrameArgb of the
  // expected frame.
  std::uint32_t buttonLook() const { return form.Surface().Pixel(button().x, button().y); }
};

} // namespace

// The button takes the last 18 of the box's 200 px, and the text area ends at box x 180. With no
// button it ends at 198.
TEST(EditButton, SitsAtTheRightEndAndTheTextEndsBeforeIt) {
  ButtonEditFixture f;
  EXPECT_EQ(f.edit->ButtonRect(), (TRect{182, 4, 200, 22}));
  EXPECT_EQ(f.edit->TextArea(), (TRect{22, 20, 20 + 180, 46}));
  EXPECT_EQ(f.buttonLook(), FrameArgb(0));
  EditFixture plain;
  EXPECT_TRUE(plain.edit->ButtonRect().isEmpty());
  EXPECT_EQ(plain.edit->TextArea().right, 20 + 198);
}

// Over the text, the box shows its own hint and an I-beam. Over the button it shows the hover
// frame, an arrow and BtnHint, pushing only the box rectangle. Moving back restores all three.
TEST(EditButton, HoverShowsTheButtonsHintAndArrowAndPushesOnlyTheBox) {
  ButtonEditFixture f;
  sendMouseMove(f.window(), f.textPoint(5));
  EXPECT_EQ(f.window().cursor(), CursorShape::IBeam);
  EXPECT_EQ(f.window().hintText(), "Output folder");
  f.window().recordPushes(true);
  sendMouseMove(f.window(), f.button());
  EXPECT_EQ(f.buttonLook(), FrameArgb(1));
  EXPECT_EQ(f.window().cursor(), CursorShape::Arrow);
  EXPECT_EQ(f.window().hintText(), "Choose a folder");
  ASSERT_FALSE(f.window().pushes().empty());
  for (const Window::Push &p : f.window().pushes()) {
    EXPECT_FALSE(p.full);
    EXPECT_EQ(p.rect, (Rect{20, 20, 220, 46}));
  }
  sendMouseMove(f.window(), f.textPoint(5));
  EXPECT_EQ(f.buttonLook(), FrameArgb(0));
  EXPECT_EQ(f.window().cursor(), CursorShape::IBeam);
  EXPECT_EQ(f.window().hintText(), "Output folder");
}

// A press shows frame 2. Dragging off and releasing over the text neither clicks nor selects, and
// restores frame 0. A press and release on the button clicks once, leaving the text and the caret
// at End (5) untouched.
TEST(EditButton, OnlyAReleaseOverThePressedButtonClicksAndTheTextIsLeftAlone) {
  ButtonEditFixture f;
  f.focus();
  f.key(keyEnd);
  sendMouseMove(f.window(), f.button());
  sendMousePress(f.window(), f.button());
  EXPECT_EQ(f.buttonLook(), FrameArgb(2));
  sendMouseMove(f.window(), f.textPoint(2), modLeftButton);
  sendMouseRelease(f.window(), f.textPoint(2));
  EXPECT_EQ(f.clicks, 0);
  EXPECT_EQ(f.edit->SelText(), "") << "a drag from the button selects nothing";
  EXPECT_EQ(f.buttonLook(), FrameArgb(0));
  sendMouseMove(f.window(), f.button());
  sendMousePress(f.window(), f.button());
  sendMouseRelease(f.window(), f.button());
  EXPECT_EQ(f.clicks, 1);
  EXPECT_EQ(f.edit->Text(), "/tmp/");
  EXPECT_EQ(f.edit->CaretPosition(), 5) << "the caret did not move";
}

TEST(EditGlyph, TheImageListsGlyphStandsBeforeTheTextAndMovesItsStart) {
  constexpr Rgba kGlyph{10, 160, 90, 255};
  TDDUIImageList glyphs;
  glyphs.Add(SolidRgba(16, 16, kGlyph));
  struct Case {
    int boxOffset, margin;
  };
  // In each case the text area moves right by the glyph's 16 px plus MarginImgList. The glyph
  // starts at 20 + Boxoffset + margin: for 4,3 it starts at 27, so its middle pixel at 35 has the
  // glyph colour and the pixel at 26 does not.
  for (const Case c : {Case{0, 0}, Case{4, 3}}) {
    EditFixture f;
    f.edit->Boxoffset = c.boxOffset;
    const int plainLeft = f.edit->TextArea().left;
    f.edit->ImageList = &glyphs;
    f.edit->MarginImgList = c.margin;
    f.edit->Imgindex = 0;
    f.edit->SetText("abc");
    EXPECT_EQ(f.edit->TextArea().left, plainLeft + 16 + c.margin) << c.boxOffset;
    const int glyphLeft = 20 + c.boxOffset + c.margin;
    EXPECT_EQ(f.form.Surface().Pixel(glyphLeft + 8, 33), Argb(255, 10, 160, 90)) << c.boxOffset;
    EXPECT_NE(f.form.Surface().Pixel(glyphLeft - 1, 33), Argb(255, 10, 160, 90)) << c.boxOffset;
    // A click just right of the glyph puts the caret before the text.
    f.focus();
    // One pixel into the shifted text area, left of the first cell's middle, so the caret goes to
    // 0.
    sendMousePress(f.window(), f.textPoint(1));
    sendMouseRelease(f.window(), f.textPoint(1));
    EXPECT_EQ(f.edit->CaretPosition(), 0) << c.boxOffset;
  }
}
