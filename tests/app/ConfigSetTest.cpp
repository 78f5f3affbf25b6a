// The output settings dialog on a real offscreen window, driven through its drop-down lists.
#include "app/FrmConfigSet.h"
#include "tests/app/DialogDriver.h"

#include <gtest/gtest.h>

namespace tarvo::app {
namespace {

using namespace ddui;
using tarvo::test::DialogDriver;

// Collects the twelve profile fields in one fixed order, so that a single EXPECT_EQ compares the
// whole profile. The order is Device, Format, VideoCodec, FrameSize, VideoBitRate, FrameRate,
// Aspect, AudioCodec, SampleRate, AudioBitRate, Channels, Volume, which is also the order of
// kEveryList below.
std::vector<std::int32_t> ProfileOf(const TTaskItem &t) {
  return {t.Device, t.Format,     t.VideoCodec, t.FrameSize,    t.VideoBitRate, t.FrameRate,
          t.Aspect, t.AudioCodec, t.SampleRate, t.AudioBitRate, t.Channels,     t.Volume};
}

// Holds the task that the dialog edits, the dialog itself and the driver that clicks it. Each test
// calls Open first, because every other member stays empty until then.
struct ConfigSetFixture : ::testing::Test {
  TTaskItem task;
  std::unique_ptr<TFrmConfigSet> dialog;
  std::unique_ptr<DialogDriver> user;
  // Counts OnApplied calls. The tests expect 1 after OK and 0 after Cancel or Close.
  int applied = 0;

  void Open(std::uint8_t device, const std::function<void(TTaskItem &)> &adjust = {}) {
    // The device defaults come first, and adjust runs after them. This lets a test put in values
    // that the defaults would otherwise overwrite, such as the out-of-range indexes in the last
    // test.
    tasks::ApplyDeviceDefaults(task, device);
    if (adjust)
      adjust(task);
    // The title caption is expected to show only the base name "holiday clip.mkv", with its space
    // kept.
    task.Source.FileName = "/videos/holiday clip.mkv";
    // This 1280x720 source size is what FrameSizeText falls back to, as "1280*720", when no
    // frame-size entry is chosen.
    task.SrcWidth = 1280;
    task.SrcHeight = 720;
    // The frame-size list comes from resources/sizeconfig.txt. The first test expects 15 entries,
    // with entry 5 being "640x480 VGA (4:3)".
    dialog = std::make_unique<TFrmConfigSet>(
        TARVO_APP_DIR "/skins", nullptr,
        tasks::SizeConfig::load(TARVO_SOURCE_DIR "/resources/sizeconfig.txt"));
    dialog->OnApplied = [this](TTaskItem &t) {
      // Compares addresses, so the callback must be handed the fixture's own task object.
      EXPECT_EQ(&t, &task);
      ++applied;
    };
    // The task is loaded before the form is shown. The driver is made last, because its clicks go
    // to the shown window.
    dialog->Load(task);
    dialog->Form().Show();
    user = std::make_unique<DialogDriver>(dialog->Form());
  }
  // Uses the same order as VideoLabels and as the before/after index vectors in the MP3 test.
  std::vector<TDDUICombobox *> VideoLists() const {
    return {dialog->cbVCode, dialog->cbVsize, dialog->cbVbitrate, dialog->cbvfps,
            dialog->cbvaspect};
  }
  std::vector<TDDUILabel *> VideoLabels() const {
    return {dialog->lblVideoCodec, dialog->lblvideoSize, dialog->lblvideoBitRate,
            dialog->lblvideofps, dialog->lblvideoAspect};
  }
  // These audio lists must stay enabled when the format is MP3.
  std::vector<TDDUICombobox *> AudioLists() const {
    return {dialog->cbAcodec, dialog->cbasampleRate, dialog->cbAbitrate, dialog->cbachannel,
            dialog->CbAvolume};
  }
};

TEST_F(ConfigSetFixture, ShowsTheTasksNameAndProfile) {
  // The thumbnail is set before Open, because Load takes it from the task. Its width of 120 is
  // then read back from imgshot.
  task.Thumbnail = media::RgbaPicture(120, 68);
  Open(tasks::DevicePad);
  EXPECT_EQ(dialog->lbltitle->Caption(), "holiday clip.mkv");
  EXPECT_EQ(dialog->imgshot->Picture().Width(), 120);
  EXPECT_EQ(dialog->cboutdevice->Text(), "PAD");
  // A list's selected index is the task's stored value itself, with no mapping in between.
  EXPECT_EQ(dialog->cbvfps->index(), task.FrameRate);
  EXPECT_EQ(dialog->cbVbitrate->index(), task.VideoBitRate);
  EXPECT_EQ(dialog->cbVsize->Count(), 15) << "every line of the frame-size file";
  EXPECT_EQ(dialog->cbVsize->Items(5)->Caption, "640x480 VGA (4:3)");
  EXPECT_EQ(dialog->CbAvolume->Items(10)->Caption, "100");
  EXPECT_EQ(dialog->cbachannel->Items(1)->Caption, "Mono");
}

TEST_F(ConfigSetFixture, FormatListIsOpenOnlyForPcAndFallsBackToMp4) {
  // A Mobile task shows MP4 in a format list that is disabled, and its label is disabled too.
  Open(tasks::DeviceMobile);
  EXPECT_FALSE(dialog->cboutformat->Enabled());
  EXPECT_FALSE(dialog->lbloutformat->Enabled());
  EXPECT_EQ(dialog->cboutformat->Text(), "MP4");

  user->Choose(dialog->cboutdevice, tasks::DevicePC);
  EXPECT_TRUE(dialog->cboutformat->Enabled());
  EXPECT_TRUE(dialog->lbloutformat->Enabled());
  user->Choose(dialog->cboutformat, tasks::FormatWebM);
  EXPECT_EQ(dialog->cboutformat->index(), tasks::FormatWebM);

  // Leaving PC resets the format to MP4 even after WebM was chosen. This is why the device must be
  // chosen before the format.
  user->Choose(dialog->cboutdevice, tasks::DevicePad);
  EXPECT_FALSE(dialog->cboutformat->Enabled());
  EXPECT_FALSE(dialog->lbloutformat->Enabled());
  EXPECT_EQ(dialog->cboutformat->index(), tasks::FormatMP4);
  // Choose cannot be used here, because it asserts that the list drops down. A plain click checks
  // that the list stays closed.
  user->Click(dialog->cboutformat);
  EXPECT_FALSE(dialog->cboutformat->DroppedDown()) << "a disabled list does not open";
}

TEST_F(ConfigSetFixture, Mp3DisablesTheVideoListsAndAviBringsBackTheirChoices) {
  Open(tasks::DevicePC);
  // Records the video choices before anything changes, so they can be compared after the round
  // trip through MP3.
  const std::vector<int> before = {dialog->cbVCode->index(), dialog->cbVsize->index(),
                                   dialog->cbVbitrate->index(), dialog->cbvfps->index(),
                                   dialog->cbvaspect->index()};
  // The aspect is changed before MP3 disables the lists. The final check expects this 2, not the
  // earlier value, to come back.
  user->Choose(dialog->cbvaspect, 2);
  user->Choose(dialog->cboutformat, tasks::FormatMP3);
  for (TDDUICombobox *list : VideoLists())
    EXPECT_FALSE(list->Enabled()) << list->Name;
  for (TDDUILabel *label : VideoLabels())
    EXPECT_FALSE(label->Enabled()) << label->Name;
  for (TDDUICombobox *list : AudioLists())
    EXPECT_TRUE(list->Enabled()) << list->Name;

  user->Choose(dialog->cboutformat, tasks::FormatAVI);
  for (TDDUICombobox *list : VideoLists())
    EXPECT_TRUE(list->Enabled()) << list->Name;
  for (TDDUILabel *label : VideoLabels())
    EXPECT_TRUE(label->Enabled()) << label->Name;
  const std::vector<int> after = {dialog->cbVCode->index(), dialog->cbVsize->index(),
                                  dialog->cbVbitrate->index(), dialog->cbvfps->index(),
                                  dialog->cbvaspect->index()};
  // The first four indexes are the original ones, and the fifth is the aspect chosen before MP3.
  EXPECT_EQ(after, (std::vector<int>{before[0], before[1], before[2], before[3], 2}));
}

// Each list set through the pointer to an entry that differs from the device's default.
struct Choice {
  // A pointer to member, so that one table can drive every list of the same dialog through
  // (*dialog).*c.list.
  TDDUICombobox *TFrmConfigSet::*list;
  int entry;
};
// The device comes first, because a device change resets the format list. Any later order could
// undo the WebM choice.
const Choice kEveryList[] = {{&TFrmConfigSet::cboutdevice, tasks::DevicePC},
                             {&TFrmConfigSet::cboutformat, tasks::FormatWebM},
                             {&TFrmConfigSet::cbVCode, 1},
                             {&TFrmConfigSet::cbVsize, 3},
                             {&TFrmConfigSet::cbVbitrate, 8},
                             {&TFrmConfigSet::cbvfps, 1},
                             {&TFrmConfigSet::cbvaspect, 2},
                             {&TFrmConfigSet::cbAcodec, 1},
                             {&TFrmConfigSet::cbasampleRate, 2},
                             {&TFrmConfigSet::cbAbitrate, 5},
                             {&TFrmConfigSet::cbachannel, 1},
                             {&TFrmConfigSet::CbAvolume, 7}};

TEST_F(ConfigSetFixture, ApplyWritesEveryListIntoTheTask) {
  // A Mobile task, so that every entry in kEveryList differs from what the dialog starts with.
  Open(tasks::DeviceMobile);
  for (const Choice &c : kEveryList)
    user->Choose((*dialog).*c.list, c.entry);
  user->Click(dialog->btnok);
  // Traced through kEveryList in ProfileOf order, the test expects PC to be stored as 2 and WebM
  // as 6, and the other ten values to be the chosen list indexes.
  EXPECT_EQ(ProfileOf(task), (std::vector<std::int32_t>{2, 6, 1, 3, 8, 1, 2, 1, 2, 5, 1, 7}));
  // FrameSizeText takes the caption of frame-size entry 3.
  EXPECT_EQ(task.FrameSizeText, "480x320 HVGA (3:2)") << "line 3 of the frame-size file";
  EXPECT_EQ(applied, 1);
  EXPECT_FALSE(dialog->Form().Window().isVisible()) << "Apply closes the dialog";
}

TEST_F(ConfigSetFixture, CancelOrCloseAfterChangingEveryListLeavesTheTaskAsItWas) {
  // Each pass runs Open again, which rebuilds the dialog and driver and reloads the task. The
  // snapshot is taken after Open, and applied is never reset, so 0 at the end proves that neither
  // pass applied.
  for (const bool viaCloseButton : {false, true}) {
    Open(tasks::DeviceMobile);
    const std::vector<std::int32_t> before = ProfileOf(task);
    for (const Choice &c : kEveryList)
      user->Choose((*dialog).*c.list, c.entry);
    if (viaCloseButton)
      user->Click(dialog->Form().Button("BtnClose"));
    else
      user->Click(dialog->btncancel);
    EXPECT_FALSE(dialog->Form().Window().isVisible()) << viaCloseButton;
    EXPECT_EQ(ProfileOf(task), before) << viaCloseButton;
    EXPECT_EQ(applied, 0);
  }
}

// 42 and 99 are past the ends of the volume and frame-size lists. The lists show nothing selected,
// and OK stores -1 for both.
TEST_F(ConfigSetFixture, AnIndexOutsideItsListStaysUnselectedAndIsWrittenBackAsMinusOne) {
  Open(tasks::DevicePC, [](TTaskItem &t) {
    t.Volume = 42;
    t.FrameSize = 99;
  });
  EXPECT_EQ(dialog->CbAvolume->index(), -1);
  EXPECT_EQ(dialog->cbVsize->index(), -1);
  user->Click(dialog->btnok);
  EXPECT_EQ(task.Volume, -1);
  EXPECT_EQ(task.FrameSize, -1);
  // With no frame size chosen, the text is built from SrcWidth and SrcHeight with a '*', unlike
  // the 'x' of the list captions.
  EXPECT_EQ(task.FrameSizeText, "1280*720") << "no frame size: the source's";
}

} // namespace
} // namespace tarvo::app
