/*
 * Words the end-of-queue notice from the number of tasks with an error text, and shows it only
 * while the main window is not active.
 */
#include "app/QueueNotice.h"

#include "i18n/Language.h"
#include "model/Startup.h"
#include "platform/DesktopNotification.h"

namespace tarvo::app {
std::string QueueFinishedBody(const TTaskList &tasks) {
  int failed = 0;
  for (const TTaskEntry &entry : tasks.Entries())
    failed += entry.Task->ErrorText.empty() ? 0 : 1;
  if (failed == 0)
    return i18n::Translate("Message", "QueueDone", "All videos have been converted.");
  return i18n::Translate("Message", "QueueDoneFailed", "Videos that could not be converted:") +
         " " + std::to_string(failed);
}

// The desktop entry and the icon share the application's id.
void NotifyQueueFinished(ddui::TDDUIForm &mainForm, const TTaskList &tasks) {
  // The user is already looking at the window, so no notification is shown.
  if (mainForm.Window().isActive())
    return;
  platform::showDesktopNotification(
      {kAppTitle, i18n::Translate("Message", "QueueFinished", "Conversion finished"),
       QueueFinishedBody(tasks), TARVO_APP_ID, TARVO_APP_ID});
}

} // namespace tarvo::app
