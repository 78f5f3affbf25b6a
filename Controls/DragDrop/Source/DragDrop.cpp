/*
 * Picks a drop effect from the modifier keys held, within an or-ed set of allowed effects.
 */
#include "DragDrop.h"

#include "platform/Input.h"

namespace tarvo::ddui {

int ChooseDropEffect(TShiftState shift, unsigned allowed) {
  const bool ctrl = shift & platform::modCtrl, shiftKey = shift & platform::modShift;
  const int wanted = ctrl && shiftKey ? DROPEFFECT_LINK : ctrl ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
  if (allowed & unsigned(wanted))
    return wanted;
  // E.g. Ctrl with allowed move|link (6): copy is refused, so move is returned.
  for (const int effect : {DROPEFFECT_COPY, DROPEFFECT_MOVE, DROPEFFECT_LINK})
    if (allowed & unsigned(effect))
      return effect;
  return DROPEFFECT_NONE;
}

} // namespace tarvo::ddui
