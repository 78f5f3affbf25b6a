/*
 * Edits one task's output settings in a dialog. The constructor builds a header (thumbnail, file
 * name, device and format lists) and one label-and-list row for each video or audio parameter.
 * Each row is kept in params_ with a pointer to the OutputProfile field it edits. Load fills the
 * lists from a task and keeps a pointer to it, and the device and format handlers enable or
 * disable the dependent rows. Ok writes every list's index back into that task, refreshes its
 * frame-size text, raises OnApplied and closes.
 */
#include "app/FrmConfigSet.h"

#include "app/PictureImage.h"
#include "i18n/Language.h"
#include "tasks/OutputProfile.h"

#include <filesystem>

namespace tarvo::app {

using namespace ddui;
using tasks::OutputProfile;

namespace {

constexpr int kWidth = 459, kHeight = 542;
constexpr int kListLeft = 220, kListWidth = 194, kListHeight = 22;
constexpr int kRowLabelLeft = 55, kLabelWidth = 160, kLabelHeight = 18;

std::string translated(const char *key, const char *fallback) {
  return i18n::Translate("ConfigSet", key, fallback);
}

// The name of a path without its folder.
std::string fileNameOf(const std::string &path) {
  // For example, "/a/b/movie.mkv" gives "movie.mkv", and a path ending in a separator gives an
  // empty name.
  return std::filesystem::path(path).filename().string();
}

} // namespace

TFrmConfigSet::TFrmConfigSet(const std::string &skinDir, const TDDUIForm *owner,
                             tasks::SizeConfig sizes)
    : dialog_(skinDir, kWidth, kHeight, owner), sizes_(std::move(sizes)) {
  // With an empty fallback, the title stays blank when the key is missing.
  dialog_.SetTitle(i18n::Translate("Translation", "FrmConfigSet.caption", ""));
  buildHeader();
  buildLists();
  btnok = dialog_.AddButton("btnok", 237, 504, 100, 25, translated("Btnok.caption", "Apply"));
  btnok->Onclick = [this](TDduiControl *) { btnokClick(); };
  btncancel =
      dialog_.AddButton("btncancel", 343, 504, 100, 25, translated("BtnCancel.caption", "Cancel"));
  btncancel->Onclick = [this](TDduiControl *) { dialog_.Close(); };
}

void TFrmConfigSet::buildHeader() {
  imgshot = dialog_.AddImage("imgshot", 18, 40, 120, 68);
  imgshot->SetStretch(true);
  imgshot->SetSmooth(true);
  // Runs from x 152 to 18 pixels before the right edge: 459 - 152 - 18 = 289 wide.
  lbltitle = dialog_.AddLabel("lbltitle", 152, 40, kWidth - 152 - 18, kLabelHeight, "");
  lbltitle->Font.bold = true;
  lbloutdevice = dialog_.AddLabel("lbloutdevice", 35, 134, kLabelWidth, kLabelHeight,
                                  translated("lbloutdevice.caption", "Out Device:"));
  cboutdevice = addList("cboutdevice", 132, tasks::DeviceLabels());
  lbloutformat = dialog_.AddLabel("lbloutformat", 35, 162, kLabelWidth, kLabelHeight,
                                  translated("lbloutformat.caption", "Out Format:"));
  cboutformat = addList("cboutformat", 160, tasks::FormatLabels());
  cboutdevice->OnChange = [this](TDDUICombobox *, TDDUICboxItem *) { cboutdeviceChange(); };
  cboutformat->OnChange = [this](TDDUICombobox *, TDDUICboxItem *) { cboutformatChange(); };
}

void TFrmConfigSet::buildLists() {
  // One picture serves both separator lines, each stretched to 360 by 1.
  const TPngImage line = SolidPng(0xc9, 0xd3, 0xe0);
  lblvideo = dialog_.AddLabel("lblvideo", 22, 189, 54, kLabelHeight,
                              translated("lblVideo.caption", "Video"));
  lblvideo->Font.bold = true;
  TDDUIImage *imgline = dialog_.AddImage("imgline", 78, 200, 360, 1);
  imgline->SetStretch(true);
  imgline->SetPicture(line);
  LblAudio = dialog_.AddLabel("LblAudio", 22, 339, 54, kLabelHeight,
                              translated("lblAudio.caption", "Audio"));
  LblAudio->Font.bold = true;
  TDDUIImage *audioLine = dialog_.AddImage("DDUIImage1", 78, 349, 360, 1);
  audioLine->SetStretch(true);
  audioLine->SetPicture(line);

  // One parameter row: where to store the new label and list, their names, the list's top, the
  // caption's key and fallback, the choices, the profile field it edits, and whether it is a video
  // setting.
  struct Row {
    ddui::TDDUILabel **label;
    ddui::TDDUICombobox **list;
    const char *labelName, *listName;
    int top;
    const char *key, *fallback;
    std::vector<std::string> entries;
    // A pointer to member lets one loop read and write the field on any task as task.*field.
    std::int32_t OutputProfile::*field;
    bool video;
  };
  const Row rows[] = {
      {&lblVideoCodec, &cbVCode, "lblVideoCodec", "cbVCode", 211, "lblVideoCodec.caption",
       "Video Codec:", tasks::VideoCodecLabels(), &OutputProfile::VideoCodec, true},
      {&lblvideoSize, &cbVsize, "lblvideoSize", "cbVsize", 236, "lblvideoSize.caption",
       "Video Frame size:", sizes_.lines(), &OutputProfile::FrameSize, true},
      {&lblvideoBitRate, &cbVbitrate, "lblvideoBitRate", "cbVbitrate", 261,
       "lblvideoBitRate.caption", "Video BitRate:", tasks::VideoBitRateLabels(),
       &OutputProfile::VideoBitRate, true},
      {&lblvideofps, &cbvfps, "lblvideofps", "cbvfps", 286, "lblvideofps.caption",
       "Video FPS:", tasks::FrameRateLabels(), &OutputProfile::FrameRate, true},
      {&lblvideoAspect, &cbvaspect, "lblvideoAspect", "cbvaspect", 311, "lblvideoAspect.caption",
       "Video Aspect:", tasks::AspectLabels(), &OutputProfile::Aspect, true},
      {&lblaudiocodec, &cbAcodec, "lblaudiocodec", "cbAcodec", 362, "lblaudiocodec.caption",
       "Audio Codec:", tasks::AudioCodecLabels(), &OutputProfile::AudioCodec, false},
      {&lblaudiosample, &cbasampleRate, "lblaudiosample", "cbasampleRate", 387,
       "lblaudiosample.caption", "Audio Sample rate:", tasks::SampleRateLabels(),
       &OutputProfile::SampleRate, false},
      {&lblaudiobitrate, &cbAbitrate, "lblaudiobitrate", "cbAbitrate", 412,
       "lblaudiobitrate.caption", "Audio BitRate:", tasks::AudioBitRateLabels(),
       &OutputProfile::AudioBitRate, false},
      {&lblaudiochannel, &cbachannel, "lblaudiochannel", "cbachannel", 438,
       "lblaudiochannel.caption", "Audio Channel:", tasks::ChannelLabels(),
       &OutputProfile::Channels, false},
      {&lblaudiovolume, &CbAvolume, "lblaudiovolume", "CbAvolume", 464, "lblaudiovolume.caption",
       "Audio Volume:", tasks::VolumeLabels(), &OutputProfile::Volume, false}};
  for (const Row &row : rows) {
    *row.label = addRowLabel(row.labelName, row.top + 2, row.key, row.fallback);
    *row.list = addList(row.listName, row.top, row.entries);
    // Load, cboutformatChange and btnokClick all walk these rows.
    params_.push_back({*row.label, *row.list, row.field, row.video});
  }
}

TDDUILabel *TFrmConfigSet::addRowLabel(const char *name, int y, const char *key,
                                       const char *fallback) {
  return dialog_.AddLabel(name, kRowLabelLeft, y, kLabelWidth, kLabelHeight,
                          translated(key, fallback));
}

TDDUICombobox *TFrmConfigSet::addList(const char *name, int top,
                                      const std::vector<std::string> &entries) {
  TDDUICombobox *list = dialog_.AddCombo(name, kListLeft, top, kListWidth, kListHeight);
  // Items go in the given order, so an item's index is the value kept in the profile field.
  for (const std::string &entry : entries)
    list->NewItem(entry);
  return list;
}

void TFrmConfigSet::Load(TTaskItem &task) {
  imgshot->SetPicture(PngOfPicture(task.Thumbnail));
  lbltitle->SetCaption(fileNameOf(task.Source.FileName));
  // Kept for btnokClick, which writes the choices back to this task.
  task_ = &task;
  cboutdevice->SetIndex(task.Device);
  cboutformat->SetIndex(task.Format);
  // Only the PC device lets the user pick a format; other devices show it greyed.
  const bool pc = task.Device == tasks::DevicePC;
  cboutformat->SetEnabled(pc);
  lbloutformat->SetEnabled(pc);
  for (const TParamRow &row : params_)
    row.list->SetIndex(task.*row.field);
}

void TFrmConfigSet::cboutdeviceChange() {
  const bool pc = cboutdevice->index() == tasks::DevicePC;
  cboutformat->SetEnabled(pc);
  lbloutformat->SetEnabled(pc);
  // Any device other than PC forces the MP4 format.
  if (!pc)
    cboutformat->SetIndex(tasks::FormatMP4);
}

void TFrmConfigSet::cboutformatChange() {
  // Choosing MP3 disables every video row; the audio rows are left as they are.
  const bool video = cboutformat->index() != tasks::FormatMP3;
  for (const TParamRow &row : params_)
    if (row.video) {
      row.list->SetEnabled(video);
      row.label->SetEnabled(video);
    }
}

void TFrmConfigSet::btnokClick() {
  // Without a prior Load there is no task, and Ok returns without writing or closing.
  if (!task_)
    return;
  // An index below zero means nothing is selected; the task then keeps its device and format.
  if (cboutdevice->index() >= 0)
    task_->Device = std::uint8_t(cboutdevice->index());
  if (cboutformat->index() >= 0)
    task_->Format = std::uint8_t(cboutformat->index());
  // Each parameter row stores its list's index as the field's value.
  for (const TParamRow &row : params_)
    (*task_).*row.field = row.list->index();
  // The target size shown in the task list follows the frame-size choice.
  task_->FrameSizeText = sizes_.frameSizeText(task_->FrameSize, task_->SrcWidth, task_->SrcHeight);
  // The handler gets the updated task before the dialog closes.
  if (OnApplied)
    OnApplied(*task_);
  dialog_.Close();
}

} // namespace tarvo::app
