#pragma once
// The File page: the converted files of the converted-file list, with their duration, size and
// folder. An entry opens the file or its folder; deleting entries asks first and can delete the
// files from the disk too.

#include "Controls/DDUI/DDUIListView.h"
#include "Controls/DDUI/DDUIPopupMenu.h"
#include "model/Startup.h"

#include <functional>
#include <memory>
#include <string>

namespace tarvo::app {

class TFrmAsk;

// Which entries of the page's menu can be used now.
struct TFileMenuState {
  bool Open, DeleteFile, SelectAll, OpenFilePath;
};

class TFrmFile : public ddui::TDduiFrameControl {
public:
  // updateTabCaption(2) recounts the File tab.
  TFrmFile(ddui::TDduiControl *parent, AppState &state, std::string skinDir,
           std::function<void(int kind)> updateTabCaption);

  ddui::TDDUIListView *listfile;
  // Open, Delete File, Select All, a separator, Open File Path.
  std::unique_ptr<ddui::TDDUIPopupMenu> pmlist;
  ddui::TDDUIMenuItem *pmOpen, *pmDeleteFile, *pmSelectAll, *pmOpenFilePath;
  // The answers of the last delete question: Ok, and the files to be deleted too.
  bool Confirmed = false;
  bool DeleteFiles = false;

  // Fonts, column and menu captions in the current language.
  void TranslateFilePage();
  // Rebuilds the list from the converted-file list when their counts differ.
  void Refresh();

  // The entry the menu acts on: the one last pressed, else the first selected.
  ddui::TDDUILvItem *CurrentEntry() const;
  // The output file of an entry: its folder column, then its name.
  std::string PathOf(const ddui::TDDUILvItem *entry) const;
  TFileMenuState MenuState() const;

  void Open();
  void OpenFolder();
  void SelectAll();
  // Asks, then removes the selected entries and their lines (and their files, if asked to).
  void Delete();
  // The question while it is open.
  TFrmAsk *AskDialog() const { return ask_; }

protected:
  void Resized() override;

private:
  void buildList();
  void buildMenu();
  void menuPopup();

  void addEntry(const std::string &line);
  void openEntry(const ddui::TDDUILvItem *entry);
  void drawRow(ddui::TDduiSurface &canvas, int index, ddui::TDDUILvItem *item);
  void drawEmpty(ddui::TDduiSurface &canvas, const ddui::TRect &rect);
  bool ask();

  AppState &state_;
  std::string skinDir_;
  std::function<void(int)> updateTabCaption_;
  ddui::TPngImage imgEmpty_, imgSelected_;
  TFrmAsk *ask_ = nullptr;
};

} // namespace tarvo::app
