#pragma once
// What the task page's bottom bar shows and does for a converter state: the action button
// (Convert, Pause or Resume), Stop, Add and the output folder controls. No window: the page
// applies it to its buttons.

#include <cstdint>

namespace tarvo {

// Glyphs of the action button's image list.
inline constexpr int kActionGlyphConvert = 0; // also Resume
inline constexpr int kActionGlyphPause = 4;

struct TTaskBarState {
  bool ActionEnabled = false;
  int ActionGlyph = kActionGlyphConvert;
  // The caption under section "Message".
  const char *CaptionKey = "BtnConvert";
  const char *CaptionDefault = "Convert";
  std::uint32_t CaptionColor = 0; // red in the low byte
  bool AddEnabled = false;
  bool StopEnabled = false;
  bool FolderEnabled = false;
};

// Caption colours: grey while a batch runs, brown for Convert.
inline constexpr std::uint32_t kCaptionGrey = 0x383838;
inline constexpr std::uint32_t kCaptionBrown = 0x05405D; // #5D4005

TTaskBarState TaskBarState(std::uint8_t converterState, int entryCount, bool busy);

enum class TActionCommand { Pause, Resume, Start, AskForFiles };

// What a click on the action button does in this state.
TActionCommand ActionCommand(std::uint8_t converterState, int entryCount);

} // namespace tarvo
