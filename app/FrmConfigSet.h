#pragma once
// The output settings of one waiting task: device class, format and the ten conversion
// parameters, each a drop-down list. Apply writes the lists back into the task; Cancel leaves the
// task as it was. Made afresh for each opening.

#include "app/Dialog.h"
#include "tasks/SizeConfig.h"
#include "tasks/TaskItem.h"

#include <functional>
#include <string>

namespace tarvo::app {

class TFrmConfigSet {
public:
  TFrmConfigSet(const std::string &skinDir, const ddui::TDDUIForm *owner, tasks::SizeConfig sizes);

  // Shows the task: its thumbnail, its name and its profile in the lists.
  void Load(TTaskItem &task);
  void ShowModal() { dialog_.ShowModal(); }
  ddui::TDDUIForm &Form() { return dialog_.Form(); }

  // After Apply has written the task: the task page repaints its entry.
  std::function<void(TTaskItem &task)> OnApplied;

  ddui::TDDUIImage *imgshot;
  ddui::TDDUILabel *lbltitle;
  ddui::TDDUILabel *lbloutdevice, *lbloutformat, *lblvideo, *LblAudio;
  ddui::TDDUICombobox *cboutdevice, *cboutformat;
  ddui::TDDUILabel *lblVideoCodec, *lblvideoSize, *lblvideoBitRate, *lblvideofps, *lblvideoAspect,
      *lblaudiocodec, *lblaudiosample, *lblaudiobitrate, *lblaudiochannel, *lblaudiovolume;
  ddui::TDDUICombobox *cbVCode, *cbVsize, *cbVbitrate, *cbvfps, *cbvaspect, *cbAcodec,
      *cbasampleRate, *cbAbitrate, *cbachannel, *CbAvolume;
  ddui::TDDUIStdButton *btnok, *btncancel;

private:
  struct TParamRow {
    ddui::TDDUILabel *label;
    ddui::TDDUICombobox *list;
    std::int32_t tasks::OutputProfile::*field;
    bool video;
  };

  void buildHeader();
  void buildLists();
  ddui::TDDUICombobox *addList(const char *name, int top, const std::vector<std::string> &entries);
  ddui::TDDUILabel *addRowLabel(const char *name, int y, const char *key, const char *fallback);
  void cboutdeviceChange();
  void cboutformatChange();
  void btnokClick();

  TDialog dialog_;
  tasks::SizeConfig sizes_;
  TTaskItem *task_ = nullptr;
  std::vector<TParamRow> params_;
};

} // namespace tarvo::app
