/*
 * Runs a parsed tarvo-convert command: it reads the saved settings, lets the command line override
 * the output folder, overwrite choice, profile and watermark, and then converts the files. The
 * accepted files are imported and converted in parts of at most 16 through the task control and
 * converter, while the main-thread queue is served and a stop request is polled. Engine events are
 * wrapped so the task control settles each task before the progress report shows it. Setup
 * problems throw TBadArgument, which RunConvert turns into the bad-argument exit; otherwise Run's
 * result is the exit status.
 */
#include "cli/ConvertRun.h"

#include "cli/ProgressReport.h"
#include "cli/StopSignals.h"
#include "core/MainThreadQueue.h"
#include "i18n/Language.h"
#include "media/PictureFile.h"
#include "model/AppPaths.h"
#include "model/OutputList.h"
#include "tasks/OutputFile.h"
#include "tasks/SizeConfig.h"
#include "tasks/SourceProblem.h"
#include "tasks/TaskControl.h"
#include "tasks/WatermarkPlace.h"

#include <chrono>
#include <filesystem>
#include <set>

namespace tarvo::cli {
namespace {

namespace fs = std::filesystem;

// Thrown while TRun is being built, and only caught in RunConvert, so no conversion starts after
// it.
struct TBadArgument {
  std::string Text;
};

// Leaves the device default in place when the option was not given.
void applyChoice(const std::optional<std::int32_t> &choice, std::int32_t &into) {
  if (choice)
    into = *choice;
}

// The command line's profile, frame-size text and watermark on top of the device defaults.
struct TTaskSettings {
  const TCommandLine &Options;
  tasks::SizeConfig Sizes;
  media::RgbaPicture Watermark;
  std::string WatermarkFile;

  // Overrides the imported task's device defaults with what the command line chose, then
  // recomputes the frame-size text from the final FrameSize and the source's own width and height;
  // the watermark is set only when a picture was loaded.
  void Apply(TTaskItem &task) const {
    const TProfileChoice &p = Options.Profile;
    if (Options.Format)
      task.Format = *Options.Format;
    for (auto [choice, into] : {std::pair{&p.VideoCodec, &task.VideoCodec},
                                {&p.FrameSize, &task.FrameSize},
                                {&p.VideoBitRate, &task.VideoBitRate},
                                {&p.FrameRate, &task.FrameRate},
                                {&p.Aspect, &task.Aspect},
                                {&p.AudioCodec, &task.AudioCodec},
                                {&p.SampleRate, &task.SampleRate},
                                {&p.AudioBitRate, &task.AudioBitRate},
                                {&p.Channels, &task.Channels},
                                {&p.Volume, &task.Volume}})
      applyChoice(*choice, *into);
    task.FrameSizeText = Sizes.frameSizeText(task.FrameSize, task.SrcWidth, task.SrcHeight);
    if (!Watermark.empty()) {
      task.Watermark = 1;
      task.WatermarkFile = WatermarkFile;
      task.WatermarkPicture = Watermark;
      task.WatermarkPos = {Options.WatermarkX, Options.WatermarkY};
    }
  }
};

// When --out is given, the folder is made if needed and stored as an absolute, normalized path; a
// trailing '/' is added to any non-empty path, so "/data/out" becomes "/data/out/".
app::Settings settingsFor(const TCommandLine &options, const TRunEnvironment &env) {
  app::Settings settings = app::ReadConfig(app::ConfigFilePath(env.DataDir));
  if (options.OutDir) {
    const std::string &folder = *options.OutDir;
    std::error_code ec;
    if (fs::exists(folder, ec) && !fs::is_directory(folder, ec))
      throw TBadArgument{"the output folder is a file, not a folder: " + folder};
    fs::create_directories(folder, ec);
    // Checked without the error code, so a folder that already exists passes even when
    // create_directories reported nothing to do; ec then carries the reason for the message.
    if (!fs::is_directory(folder))
      throw TBadArgument{"cannot make the output folder " + folder + ": " + ec.message()};
    settings.OutPath = fs::absolute(folder).lexically_normal().string();
  }
  if (!settings.OutPath.empty() && settings.OutPath.back() != '/')
    settings.OutPath += '/';
  if (options.Overwrite)
    settings.OverWrite = *options.Overwrite;
  return settings;
}

// A sizeconfig.txt with 5 lines accepts --frame-size 0 to 4 and rejects 5; the watermark is loaded
// once here and its picture is shared by every task through Apply.
TTaskSettings taskSettingsFor(const TCommandLine &options, const TRunEnvironment &env) {
  TTaskSettings result{
      options, tasks::SizeConfig::load(env.ResourceDir + "sizeconfig.txt"), {}, {}};
  std::int32_t lines = std::int32_t(result.Sizes.lines().size());
  if (options.Profile.FrameSize && *options.Profile.FrameSize >= lines)
    throw TBadArgument{"invalid value '" + std::to_string(*options.Profile.FrameSize) +
                       "' for --frame-size (sizeconfig.txt has lines 0 to " +
                       std::to_string(lines - 1) + ")"};
  if (options.WatermarkFile) {
    std::string error;
    result.WatermarkFile = fs::absolute(*options.WatermarkFile).string();
    result.Watermark = media::LoadPicture(result.WatermarkFile, error);
    if (result.Watermark.empty())
      throw TBadArgument{"cannot read the watermark picture: " + error};
    // Either dimension over its limit rejects the picture before any file is imported.
    if (result.Watermark.width > kWatermarkMaxWidth ||
        result.Watermark.height > kWatermarkMaxHeight)
      throw TBadArgument{"the watermark picture is larger than 128x64: " + *options.WatermarkFile};
  }
  return result;
}

// A batch is imported and converted this many files at a time: what a queued task holds (its
// thumbnail, the engine's opened input and encoders) then never adds up with the batch's size.
constexpr std::size_t kFilesAtOnce = 16;

// A signal cannot wake the main thread's queue: waits look at the flag this often.
constexpr std::chrono::milliseconds kInterruptCheck(50);

// Without a stop handler in the environment, the run is never considered interrupted.
bool interrupted(const TRunEnvironment &env) {
  return env.Stop && env.Stop->Requested();
}

TProgressMode shownProgress(TProgressMode chosen, const TRunEnvironment &env) {
  if (chosen != TProgressMode::Auto)
    return chosen;
  return env.Terminal ? TProgressMode::Bar : TProgressMode::Plain;
}

class TRun {
public:
  // Members start in their declaration order, so list_, converter_, settings_ and outputs_ already
  // exist when control_ takes them; that order must be kept.
  TRun(const TCommandLine &options, TRunEnvironment &env)
      : options_(options), env_(env), settings_(settingsFor(options, env)),
        taskSettings_(taskSettingsFor(options, env)),
        control_(list_, converter_, settings_, outputs_, host()),
        report_(shownProgress(options.Progress, env), env.Out, env.Err, env.Columns) {
    converter_.AppPath = env.ExeDir;
    converter_.Priority = std::uint8_t(TThreadPriority::Normal);
    outputs_.load(app::OutputListFile(env.DataDir));
    // Called after control_ is built, so the handlers it installed on converter_ are the ones that
    // get wrapped.
    followEngineEvents();
  }

  // Works in parts: 40 files are imported and converted as files 0 to 15, 16 to 31 and 32 to 39,
  // and the task settings are applied to each part's tasks after its import.
  int Run() {
    const std::vector<std::string> files = acceptedFiles();
    control_.LaterSources = files;
    for (std::size_t first = 0; first < files.size() && !interrupted(env_); first += kFilesAtOnce) {
      const std::size_t end = std::min(first + kFilesAtOnce, files.size());
      importFiles({files.begin() + std::ptrdiff_t(first), files.begin() + std::ptrdiff_t(end)});
      // The list holds only this part's tasks, because settlePart empties it after every part.
      for (int i = 0; i < list_.Count(); ++i) {
        taskSettings_.Apply(list_.Task(i));
        warnOfWatermarkOutside(i);
      }
      if (options_.DryRun)
        dryRun();
      else if (list_.Count() > 0 && !interrupted(env_))
        convert();
      settlePart();
    }
    // "no file to convert" is reported only when nothing was imported, nothing failed and no stop
    // came; report counts it as a failure, so the exit says some failed.
    if (tasksSeen_ == 0 && !interrupted(env_) && failures_ == 0)
      report("no file to convert");
    // A dry run returns before the output list is stored and before unconverted tasks are counted
    // against it.
    if (options_.DryRun)
      return failures_ == 0 ? exitAllConverted : exitSomeFailed;
    outputs_.pruneAndStore(app::OutputListFile(env_.DataDir));
    // A stop takes precedence over the other results: the status comes from the signal that asked
    // for it.
    if (interrupted(env_))
      return TStopSignals::ExitStatus(env_.Stop->Signal());
    return failures_ == 0 && unconverted_ == 0 ? exitAllConverted : exitSomeFailed;
  }

private:
  TTaskControlHost host() {
    TTaskControlHost host;
    // Called on the import worker right after the name was queued: shown on the main thread.
    host.PostAddFailed = [this] { reportFailedFile("addfileError", "Can't add File:"); };
    host.PostThumbFailed = [this] { reportFailedFile("ScreenShotError", "Can't Get ScreenShot:"); };
    host.ImportEnded = [this] { importEnded_ = true; };
    return host;
  }

  // Every reported message counts as a failure in the exit status.
  void report(const std::string &text) {
    env_.Err << "tarvo-convert: " << text << "\n";
    ++failures_;
  }

  void warnOfWatermarkOutside(int index) {
    if (std::string warning = WatermarkOutsideWarning(list_.Task(index)); !warning.empty())
      env_.Err << "tarvo-convert: " << list_.Entry(index).Caption << ": warning: " << warning
               << "\n";
  }

  void reportFailedFile(const std::string &key, const std::string &fallback) {
    TMainThreadQueue::instance().call([&] {
      // Pops one entry per notice; when none is waiting nothing is printed.
      if (std::optional<TFailedFile> file = control_.FailedFile.Pop())
        report(file->Notice(i18n::Translate("Message", key, fallback)));
    });
  }

  // What cannot be a file to convert is named with its reason before any import begins; a file
  // named twice is converted once.
  std::vector<std::string> acceptedFiles() {
    // Duplicates are found by TTaskList::SourceKey of the absolute, normalized path; a file with a
    // source problem is reported once and never imported.
    std::vector<std::string> files;
    std::set<std::string> keys;
    for (const std::string &file : options_.Files) {
      std::string path = fs::absolute(file).lexically_normal().string();
      if (std::string problem = SourceProblem(path); !problem.empty())
        report(TFailedFile{path, problem}.Notice(
            i18n::Translate("Message", "addfileError", "Can't add File:")));
      else if (keys.insert(TTaskList::SourceKey(path)).second)
        files.push_back(path);
    }
    return files;
  }

  // Serves the main-thread queue until the import worker signals its end, checking every 50 ms for
  // a stop, and cancels the import just once.
  void importFiles(const std::vector<std::string> &files) {
    importEnded_ = false;
    control_.BeginImport(files, options_.Device);
    bool cancelled = false;
    while (!importEnded_) {
      TMainThreadQueue::instance().serveUntil([this] { return importEnded_; }, kInterruptCheck);
      if (interrupted(env_) && !cancelled) {
        control_.CancelImport();
        cancelled = true;
      }
    }
    // Counts what was imported in this part, which the end-of-run "no file to convert" check uses.
    tasksSeen_ += list_.Count();
  }

  // A part of the batch is done: what did not convert was reported and leaves the list, and the
  // names written stay taken for the parts still to come.
  void settlePart() {
    // Every task still listed when its part ends counts as unconverted; removing from the end
    // keeps the remaining indices valid.
    unconverted_ += list_.Count();
    while (list_.Count() > 0)
      list_.Delete(list_.Count() - 1);
    // All outputs written so far are reserved again before the next part starts.
    for (const std::string &output : writtenOutputs_)
      converter_.ReserveOutput(output);
  }

  // Prints the output path and option string of each task; reserving each name keeps it taken for
  // the tasks after it, as a real run's written outputs are.
  void dryRun() {
    converter_.OutputPath = settings_.OutPath;
    converter_.Overwrite = settings_.OverWrite ? 1 : 0;
    for (int i = 0; i < list_.Count(); ++i) {
      TOutputOptions output = converter_.BuildOutputOptions(list_.Task(i));
      converter_.ReserveOutput(output.FileName);
      env_.Out << output.FileName << "\n" << output.Options << "\n";
    }
  }

  // Once for the run: the control's own handlers first, then the report.
  void followEngineEvents() {
    showProgress_ = converter_.OnProgress;
    // Progress goes to the control's handler first, then to the report, but only for engine tasks
    // still in the list.
    converter_.OnProgress = [this](TFFEncoder *sender, PProgressInfo info) {
      showProgress_(sender, info);
      if (int index = list_.FindEngineIndex(info->TaskIndex); index >= 0)
        report_.Progress(list_.Task(index), list_.Entry(index).Caption, *info);
    };
    settleTask_ = converter_.OnTerminate;
    converter_.OnTerminate = [this](TFFEncoder *sender, const TTerminateInfo &info) {
      // Events for no task or a task not in the list go straight to the control's handler.
      int index = info.TaskIndex >= 0 ? list_.FindEngineIndex(info.TaskIndex) : -1;
      if (index < 0) {
        settleTask_(sender, info);
        return;
      }
      // The name, source and output are copied before settleTask_ runs, which may remove the task;
      // the pointer is then only used to look it up, and its error text read only while it is
      // still listed.
      const TTaskItem *task = &list_.Task(index);
      TTaskEnd end;
      end.Name = list_.Entry(index).Caption;
      end.Source = task->Source.FileName;
      end.Output = task->OutputFile;
      settleTask_(sender, info);
      // A task the control took out of the list completed, and its output is kept for later parts.
      end.Completed = list_.IndexOf(task) < 0;
      if (end.Completed)
        writtenOutputs_.push_back(end.Output);
      else
        end.Error = task->ErrorText;
      report_.Ended(end);
    };
  }

  // Starts the queued tasks, reports those refused at set-up, then serves the queue until the
  // control is no longer busy, asking it to stop once after a stop request.
  void convert() {
    report_.Started();
    control_.StartConversion();
    reportRefusedTasks();
    guardPartialFiles();
    bool stopped = false;
    while (control_.Busy) {
      TMainThreadQueue::instance().serveUntil([this] { return !control_.Busy; }, kInterruptCheck);
      if (interrupted(env_) && !stopped) {
        stopped = true;
        control_.StopConversion();
      }
    }
    // Once conversion ends no partial file is left to remove, so a later second signal deletes
    // nothing.
    if (env_.Stop)
      env_.Stop->SetFilesInProgress({});
  }

  // Tasks the engine refused at set-up; those it ran are reported as they end.
  void reportRefusedTasks() {
    // A task with Queued 0 was refused and never produces an end event, so it is reported here.
    for (int i = 0; i < list_.Count(); ++i)
      if (list_.Task(i).Queued == 0)
        report(list_.Entry(i).Caption + ": " + list_.Task(i).ErrorText);
  }

  // A queued task writes its partial file once it starts: a second Ctrl+C, which ends the
  // process at once, removes every one of them.
  void guardPartialFiles() {
    // Without a stop handler there is nowhere to register the partial files.
    if (!env_.Stop)
      return;
    std::vector<std::string> partialFiles;
    // Only tasks with Queued 1 have a partial file that a second Ctrl+C must remove.
    for (int i = 0; i < list_.Count(); ++i)
      if (list_.Task(i).Queued == 1)
        partialFiles.push_back(list_.Task(i).PartialFile);
    env_.Stop->SetFilesInProgress(partialFiles);
  }

  const TCommandLine &options_;
  TRunEnvironment &env_;
  app::Settings settings_;
  TTaskSettings taskSettings_;
  TTaskList list_;
  TConverter converter_;
  app::OutputList outputs_;
  TTaskControl control_;
  TProgressReport report_;
  // failures_ counts reported messages, tasksSeen_ imported tasks and unconverted_ tasks left in
  // the list when their part ended.
  int failures_ = 0;
  int tasksSeen_ = 0;
  int unconverted_ = 0;
  std::vector<std::string> writtenOutputs_;
  bool importEnded_ = false;
  TProgressEvent showProgress_;
  TTerminateEvent settleTask_;
};

} // namespace

// Catches only TBadArgument, from the settings built in TRun's constructor; a run that started
// always returns Run's own status.
int RunConvert(const TCommandLine &options, TRunEnvironment &environment) {
  try {
    TRun run(options, environment);
    return run.Run();
  } catch (const TBadArgument &bad) {
    environment.Err << "tarvo-convert: " << bad.Text << "\n";
    return exitBadArgument;
  }
}

} // namespace tarvo::cli
