/*
 * Turns the task list into a line-based text file and back, and keeps that file in step with the
 * list. Encoding writes a header line, then for each task a "task" line followed by key=value
 * lines in a fixed order, then "end" with the task count. Decoding reads exactly that order
 * through TReader, which records the first fault with its line number, and takes no tasks when
 * anything is wrong. TTaskStore observes the list and rewrites the file on each add, change or
 * remove, except while held or when the bytes would not change.
 */
#include "tasks/TaskStore.h"

#include "core/AtomicFile.h"
#include "media/PictureFile.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace tarvo {
namespace {

constexpr char kHeader[] = "tarvo waiting tasks 1";
constexpr char kTaskLine[] = "task";
constexpr char kEndLine[] = "end ";

using tasks::OutputProfile;

// The profile's choice indices, in the order the file holds them.
struct TIndexField {
  const char *key;
  std::int32_t OutputProfile::*field;
};
// Encoding and decoding both walk this table, so adding, removing or reordering an entry changes
// the file layout for both at once, and a file in another order is then rejected.
constexpr TIndexField kIndexFields[] = {
    {"videocodec", &OutputProfile::VideoCodec},
    {"framesize", &OutputProfile::FrameSize},
    {"videobitrate", &OutputProfile::VideoBitRate},
    {"framerate", &OutputProfile::FrameRate},
    {"aspect", &OutputProfile::Aspect},
    {"audiocodec", &OutputProfile::AudioCodec},
    {"samplerate", &OutputProfile::SampleRate},
    {"audiobitrate", &OutputProfile::AudioBitRate},
    {"channels", &OutputProfile::Channels},
    {"volume", &OutputProfile::Volume},
};

// Values may hold any bytes: control bytes and "%" are written as %XX, so that a line is a line.
std::string escape(const std::string &value) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : value) {
    // Example: a newline becomes "%0A" and "%" itself becomes "%25", so a value never splits a
    // line and a literal percent sign cannot be taken for an escape.
    if (c < 0x20 || c == 0x7f || c == '%') {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += char(c);
    }
  }
  return out;
}

bool unescape(std::string_view text, std::string &value) {
  value.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      value += text[i];
      continue;
    }
    unsigned byte = 0;
    const char *first = text.data() + i + 1;
    // Needs two characters after the percent sign that read fully as hexadecimal; "%4" at the end
    // or "%G1" rejects the whole value.
    if (text.size() < i + 3 || std::from_chars(first, first + 2, byte, 16).ptr != first + 2)
      return false;
    value += char(byte);
    i += 2;
  }
  return true;
}

bool toInt(const std::string &text, long min, long max, long &value) {
  const char *last = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), last, value);
  // Rejects an empty text, trailing characters such as "12x", and any value outside [min, max].
  return ec == std::errc() && ptr == last && !text.empty() && value >= min && value <= max;
}

// Reads the lines of a file one by one, with the reason of the first fault.
class TReader {
public:
  explicit TReader(const std::string &bytes) : in_(bytes) {}

  bool line(std::string &text) {
    ++number_;
    // A final line without its newline also counts as the file ending early, because getline then
    // sets eof; every line, the last included, must end in "\n".
    if (!std::getline(in_, text) || in_.eof())
      return fail("the file ends early");
    return true;
  }
  bool expect(const std::string &wanted) {
    std::string text;
    return line(text) && (text == wanted || fail("\"" + wanted + "\" expected"));
  }
  bool value(const char *key, std::string &value) {
    std::string text;
    if (!line(text))
      return false;
    // The key must start the line with "=" right after it, so "source=a" matches the key "source"
    // but "sources=a" does not.
    const std::string prefix = std::string(key) + "=";
    if (text.compare(0, prefix.size(), prefix) != 0)
      return fail("\"" + prefix + "\" expected");
    return unescape(std::string_view(text).substr(prefix.size()), value) ||
           fail("a damaged % escape");
  }
  bool number(const char *key, long min, long max, long &number) {
    std::string text;
    return value(key, text) && (toInt(text, min, max, number) || fail("a bad number"));
  }
  bool end() {
    // Called after the end line: any byte left, even an empty line, is a fault.
    if (in_.peek() == std::char_traits<char>::eof())
      return true;
    ++number_;
    return fail("more after the end");
  }
  bool fail(const std::string &reason) {
    // Keeps only the first reason, so later failures on the way out do not hide where reading went
    // wrong.
    if (problem_.empty())
      problem_ = "line " + std::to_string(number_) + ": " + reason;
    return false;
  }
  const std::string &problem() const { return problem_; }

private:
  std::istringstream in_;
  int number_ = 0;
  std::string problem_;
};

// Reads the keys in the order EncodeSavedTasks writes them; a missing, reordered or out-of-range
// line ends the read with the reader's problem set.
bool readTask(TReader &in, TSavedTask &task) {
  long device = 0, format = 0, watermark = 0, x = 0, y = 0;
  if (!in.value("source", task.Source) || !in.number("device", 0, 2, device) ||
      !in.number("format", 0, 8, format))
    return false;
  // The ranges checked above make these narrowing casts lossless.
  task.Profile.Device = std::uint8_t(device);
  task.Profile.Format = std::uint8_t(format);
  for (const TIndexField &f : kIndexFields) {
    long index = 0;
    if (!in.number(f.key, INT32_MIN, INT32_MAX, index))
      return false;
    task.Profile.*f.field = std::int32_t(index);
  }
  if (!in.value("framesizetext", task.FrameSizeText) || !in.number("watermark", 0, 1, watermark) ||
      !in.value("watermarkfile", task.WatermarkFile) ||
      !in.number("watermarkx", INT32_MIN, INT32_MAX, x) ||
      !in.number("watermarky", INT32_MIN, INT32_MAX, y))
    return false;
  task.Watermark = std::uint8_t(watermark);
  task.WatermarkPos = {std::int32_t(x), std::int32_t(y)};
  return true;
}

} // namespace

std::vector<TSavedTask> SavedTasksOf(const TTaskList &list) {
  std::vector<TSavedTask> saved;
  for (const TTaskEntry &entry : list.Entries()) {
    const TTaskItem &task = *entry.Task;
    // The task itself fills the profile field, so only its OutputProfile part is copied there.
    saved.push_back({task.Source.FileName, task, task.FrameSizeText, task.Watermark,
                     task.WatermarkFile, task.WatermarkPos});
  }
  return saved;
}

std::string EncodeSavedTasks(const std::vector<TSavedTask> &tasks) {
  std::string out = std::string(kHeader) + "\n";
  auto put = [&out](const char *key, const std::string &value) {
    out += std::string(key) + "=" + value + "\n";
  };
  for (const TSavedTask &task : tasks) {
    out += std::string(kTaskLine) + "\n";
    put("source", escape(task.Source));
    put("device", std::to_string(task.Profile.Device));
    put("format", std::to_string(task.Profile.Format));
    for (const TIndexField &f : kIndexFields)
      put(f.key, std::to_string(task.Profile.*f.field));
    put("framesizetext", escape(task.FrameSizeText));
    // Any nonzero flag is written as 1, matching the 0..1 range the reader accepts.
    put("watermark", std::to_string(task.Watermark ? 1 : 0));
    put("watermarkfile", escape(task.WatermarkFile));
    put("watermarkx", std::to_string(task.WatermarkPos.X));
    put("watermarky", std::to_string(task.WatermarkPos.Y));
  }
  // The count at the end shows that the file is whole.
  out += kEndLine + std::to_string(tasks.size()) + "\n";
  return out;
}

TSavedTasksRead DecodeSavedTasks(const std::string &bytes) {
  TReader in(bytes);
  TSavedTasksRead result;
  // A wrong or missing first line rejects the file before any task is read.
  if (!in.expect(kHeader)) {
    result.Problem = in.problem();
    return result;
  }
  std::vector<TSavedTask> tasks;
  std::string text;
  // Each pass consumes a "task" line; the loop leaves text holding the first other line, which
  // must then be the end line.
  while (in.line(text) && text == kTaskLine) {
    TSavedTask task;
    if (!readTask(in, task))
      break;
    tasks.push_back(std::move(task));
  }
  // Example: after two tasks only "end 2" is accepted; "end 3" or a stray line means the file is
  // not whole.
  if (in.problem().empty() && text != kEndLine + std::to_string(tasks.size()))
    in.fail("\"" + std::string(kEndLine) + std::to_string(tasks.size()) + "\" expected");
  if (in.problem().empty())
    in.end();
  if (in.problem().empty())
    result.Tasks = std::move(tasks);
  result.Problem = in.problem();
  return result;
}

TSavedTasksRead ReadSavedTasks(const std::string &path) {
  std::error_code ec;
  // A missing file is the normal first start: no tasks and no problem.
  if (!std::filesystem::exists(path, ec))
    return {};
  std::ifstream file(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  // A file that cannot be opened leaves the stream neither good nor at eof, which gives this
  // problem rather than decoding empty bytes.
  if (!file.good() && !file.eof())
    return {{}, "cannot be read"};
  return DecodeSavedTasks(bytes);
}

void ApplySavedTask(TTaskItem &task, const TSavedTask &saved, std::string &problem) {
  // Assigns only the OutputProfile part of the task; its other members are set one by one below.
  static_cast<OutputProfile &>(task) = saved.Profile;
  task.FrameSizeText = saved.FrameSizeText;
  task.WatermarkFile = saved.WatermarkFile;
  task.WatermarkPos = saved.WatermarkPos;
  // The watermark starts off and without a picture, so every early return leaves a task that draws
  // nothing.
  task.Watermark = 0;
  task.WatermarkPicture = {};
  if (!saved.Watermark)
    return;
  std::string error;
  task.WatermarkPicture = media::LoadPicture(saved.WatermarkFile, error);
  // An empty picture means loading failed; problem is only assigned here, and on success it keeps
  // whatever it held.
  if (task.WatermarkPicture.empty()) {
    problem = "the watermark " + saved.WatermarkFile + " of " + saved.Source + " cannot be read (" +
              error + "); the task goes without it";
    return;
  }
  task.Watermark = 1;
}

std::string SavedTasksPath(const std::string &dataDir) {
  // No separator is added, so dataDir must end in one: "/home/data/" gives "/home/data/tasks.txt".
  return dataDir + "tasks.txt";
}

TTaskStore::TTaskStore(TTaskList &list, std::string path) : list_(list), path_(std::move(path)) {
  // Registering here means the list must outlive the store; the destructor unregisters.
  list_.AddObserver(this);
}

TTaskStore::~TTaskStore() {
  list_.RemoveObserver(this);
}

void TTaskStore::Release() {
  // Writes straight away, so changes made while held reach the file even when no later change
  // follows.
  held_ = false;
  save();
}

void TTaskStore::save() {
  if (held_)
    return;
  // Progress reports change the list many times a second; the file only when what it keeps does.
  std::string bytes = EncodeSavedTasks(SavedTasksOf(list_));
  // written_ starts empty and an encoding always has its header, so the first save after
  // construction always writes.
  if (bytes == written_)
    return;
  std::error_code ec;
  // The error of making the folder is ignored; only the result of the write decides success.
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
  const bool writeFailedBefore = writeFailed_;
  writeFailed_ = !app::writeFileAtomically(path_, bytes);
  // On failure written_ keeps the last good bytes, so the next change tries again; the message
  // goes out only for the first of a run of failures.
  if (!writeFailed_)
    written_ = std::move(bytes);
  else if (!writeFailedBefore)
    std::fprintf(stderr, "tarvo: the waiting tasks cannot be written to %s\n", path_.c_str());
}

} // namespace tarvo
