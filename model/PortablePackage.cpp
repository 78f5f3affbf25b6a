/*
 * Builds the list of files under an application folder and writes them into a ZIP archive through
 * libzip. PortableEntries walks the folder recursively with addFolder, dropping names that leftOut
 * rejects and the skip file, and returns path and name pairs in which folder entries end in "/".
 * WritePortablePackage opens the archive and adds every entry through addEntry. addEntry gives
 * each file a callback source (readFile over a FileReader), so file bytes are read only when
 * zip_close writes them. A shared Progress counts those bytes against the sizes summed while
 * adding, and onCancel also consults it during the close.
 */
#include "model/PortablePackage.h"

#include "core/IniFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <zip.h>

namespace tarvo::app {
namespace fs = std::filesystem;

namespace {

// Works on the path relative to the top folder. The uninstaller's three files are dropped at any
// depth, but config.ini only when its parent part is empty, that is, directly in the top folder.
// The name is lowercased first, so "Config.INI" is dropped too.
bool leftOut(const fs::path &relative) {
  const std::string name = toLowerAscii(relative.filename().string());
  if (name == "unins000.dat" || name == "unins000.exe" || name == "unins000.msg")
    return true;
  return relative.parent_path().empty() && name == "config.ini";
}

// An empty skip never matches. A failed check, for example when the skip file does not exist yet,
// gives false through the error code instead of throwing.
bool sameFile(const fs::path &a, const std::string &b) {
  std::error_code error;
  return !b.empty() && fs::equivalent(a, b, error);
}

// Folders before files, then by name, so that the archive lists a folder before its content.
void addFolder(const fs::path &folder, const fs::path &relative, const std::string &skip,
               std::vector<PackEntry> &entries) {
  // A folder that cannot be listed leaves the iterator at its end, so it adds no children and no
  // error.
  std::error_code error;
  std::vector<fs::directory_entry> children;
  for (const fs::directory_entry &child : fs::directory_iterator(folder, error))
    children.push_back(child);
  std::sort(children.begin(), children.end(), [](const auto &a, const auto &b) {
    std::error_code e;
    // A symlink to a folder counts as a non-folder here and below, so it is neither descended into
    // nor listed as a folder; a symlink to a regular file still passes is_regular_file and is
    // stored as a file.
    const bool aDir = a.is_directory(e) && !a.is_symlink(e);
    const bool bDir = b.is_directory(e) && !b.is_symlink(e);
    return aDir != bDir ? aDir : a.path().filename() < b.path().filename();
  });
  for (const fs::directory_entry &child : children) {
    const fs::path name = relative / child.path().filename();
    // name begins with the top folder's name, so taking it relative to its first element gives the
    // path leftOut expects: "Converter/config.ini" becomes "config.ini" with an empty parent.
    if (leftOut(name.lexically_relative(*relative.begin())) || sameFile(child.path(), skip))
      continue;
    std::error_code e;
    if (child.is_directory(e) && !child.is_symlink(e)) {
      // The trailing "/" on Name is what makes addEntry add a directory instead of reading a file.
      // The entry is pushed before recursing, so the folder comes before its content.
      entries.push_back({child.path().string() + "/", name.generic_string() + "/"});
      addFolder(child.path(), name, skip, entries);
    } else if (child.is_regular_file(e)) {
      entries.push_back({child.path().string(), name.generic_string()});
    }
  }
}

// Progress by bytes read, so that one large file moves the display as much as it takes time.
struct Progress {
  // Holds references to the caller's callbacks, so a Progress must not outlive the functions given
  // to WritePortablePackage.
  const std::function<void(double)> &report;
  const std::function<bool()> &cancelled;
  // total is the sum of the sizes taken by stat as each file is added; done is the number of bytes
  // readFile has handed to libzip.
  std::uint64_t total = 0, done = 0;
  int shown = -1; // the last whole percent reported

  void add(std::uint64_t bytes) {
    done += bytes;
    // Whole percent, capped at 100 in case a file grew after stat. With a total of 0 (folders
    // only), every call reports 100. For example, 3 MiB read of 8 gives 37 and report(0.37).
    const int percent = total ? int(std::min<std::uint64_t>(done * 100 / total, 100)) : 100;
    if (percent != shown && report) {
      shown = percent;
      report(percent / 100.0);
    }
  }
};

// A nonzero return makes libzip stop writing; zip_close then fails with ZIP_ER_CANCELLED, which
// WritePortablePackage tests.
int onCancel(zip_t *, void *state) {
  const auto &cancelled = static_cast<Progress *>(state)->cancelled;
  return cancelled && cancelled() ? 1 : 0;
}

// One file of the package, read when libzip writes its entry.
struct FileReader {
  // Allocated per file and owned by its libzip source from creation on; the ZIP_SOURCE_FREE
  // command deletes it.
  std::string path;
  std::uint64_t size = 0;
  time_t mtime = 0;
  Progress *progress = nullptr;
  std::FILE *file = nullptr;
  zip_error_t error{};

  zip_int64_t fail(int code) {
    zip_error_set(&error, code, errno);
    return -1;
  }
};

// libzip drives this per command: stat supplies the size and time stored in the entry, open opens
// the file, read is repeated until it returns 0, then close. Failures record their libzip code
// with errno in reader->error, which the error command copies out.
zip_int64_t readFile(void *state, void *data, zip_uint64_t length, zip_source_cmd_t command) {
  auto *reader = static_cast<FileReader *>(state);
  switch (command) {
  case ZIP_SOURCE_OPEN:
    reader->file = std::fopen(reader->path.c_str(), "rb");
    return reader->file ? 0 : reader->fail(ZIP_ER_OPEN);
  case ZIP_SOURCE_READ: {
    // A count of 0 without a stream error is end of file and tells libzip that the file is
    // complete.
    const std::size_t n = std::fread(data, 1, length, reader->file);
    if (n == 0 && std::ferror(reader->file))
      return reader->fail(ZIP_ER_READ);
    // Progress therefore advances only as libzip consumes data inside zip_close.
    reader->progress->add(n);
    return zip_int64_t(n);
  }
  case ZIP_SOURCE_CLOSE:
    std::fclose(reader->file);
    reader->file = nullptr;
    return 0;
  case ZIP_SOURCE_STAT: {
    auto *stat = static_cast<zip_stat_t *>(data);
    zip_stat_init(stat);
    stat->size = reader->size;
    stat->mtime = reader->mtime;
    stat->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
    // libzip expects the size of the filled structure as the result of a stat command.
    return sizeof(zip_stat_t);
  }
  case ZIP_SOURCE_ERROR:
    return zip_error_to_data(&reader->error, data, length);
  case ZIP_SOURCE_FREE:
    // Free can arrive without a close, for example after a failed write, so a still-open file is
    // closed here.
    if (reader->file)
      std::fclose(reader->file);
    zip_error_fini(&reader->error);
    delete reader;
    return 0;
  case ZIP_SOURCE_SUPPORTS:
    // The bitmap tells libzip which commands this source answers; anything else reaches the
    // default and fails with ZIP_ER_OPNOTSUPP.
    return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                          ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
  default:
    zip_error_set(&reader->error, ZIP_ER_OPNOTSUPP, 0);
    return -1;
  }
}

std::string errorText(zip_t *archive) {
  return zip_strerror(archive);
}

bool addEntry(zip_t *archive, const PackEntry &entry, Progress &progress) {
  // A directory entry reads no file and adds nothing to progress.
  if (!entry.Name.empty() && entry.Name.back() == '/')
    return zip_dir_add(archive, entry.Name.c_str(), ZIP_FL_ENC_UTF_8) >= 0;
  struct stat info {};
  // Size and modification time are taken once here; a stat failure is stored in the archive's
  // error so errorText reports it with errno.
  if (::stat(entry.Path.c_str(), &info) != 0) {
    zip_error_set(zip_get_error(archive), ZIP_ER_OPEN, errno);
    return false;
  }
  auto *reader = new FileReader{entry.Path, std::uint64_t(info.st_size), info.st_mtime, &progress};
  zip_error_init(&reader->error);
  zip_source_t *source = zip_source_function(archive, readFile, reader);
  // When no source was made, libzip does not own the reader, so it is deleted here. Once the
  // source exists, the reader is deleted only through ZIP_SOURCE_FREE.
  if (!source) {
    delete reader;
    return false;
  }
  progress.total += reader->size;
  const zip_int64_t index = zip_file_add(archive, entry.Name.c_str(), source, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    // zip_file_add takes over the source only on success; on failure it is still ours and must be
    // freed.
    zip_source_free(source);
    return false;
  }
  // Sets deflate at level 9 for this entry; the compression itself runs during zip_close.
  return zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 9) == 0;
}

} // namespace

std::vector<PackEntry> PortableEntries(const std::string &appDir, const std::string &skip) {
  // Normalising and dropping an empty filename turn "/opt/Converter/" into "/opt/Converter", so
  // filename() gives the folder's own name, which prefixes every entry name.
  fs::path folder = fs::path(appDir).lexically_normal();
  if (!folder.has_filename())
    folder = folder.parent_path();
  // The top folder itself is always the first entry.
  std::vector<PackEntry> entries{{folder.string() + "/", folder.filename().string() + "/"}};
  addFolder(folder, folder.filename(), skip, entries);
  return entries;
}

PackStatus WritePortablePackage(const std::vector<PackEntry> &entries, const std::string &archive,
                                const std::function<void(double)> &progress,
                                const std::function<bool()> &cancelled) {
  int openError = 0;
  // libzip writes to a temporary file beside the archive and renames it into place on close.
  zip_t *zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &openError);
  // Without a handle there is no archive error to read, so the message is built from the integer
  // code.
  if (!zip) {
    zip_error_t error;
    zip_error_init_with_code(&error, openError);
    PackStatus status{PackResult::Failed, zip_error_strerror(&error)};
    zip_error_fini(&error);
    return status;
  }
  Progress state{progress, cancelled};
  for (const PackEntry &entry : entries)
    if (!addEntry(zip, entry, state)) {
      PackStatus status{PackResult::Failed, entry.Path + ": " + errorText(zip)};
      zip_discard(zip);
      return status;
    }
  // Registered just before the close because reading, compressing and therefore every cancel point
  // happen inside zip_close.
  zip_register_cancel_callback_with_state(zip, onCancel, nullptr, &state);
  if (zip_close(zip) == 0) {
    // Moves the display to 100 when fewer bytes were read than stat reported, for example for a
    // file that shrank.
    state.add(state.total - state.done);
    return {PackResult::Done, {}};
  }
  // Cancellation is told apart from other failures only by libzip's error code.
  const bool wasCancelled = zip_error_code_zip(zip_get_error(zip)) == ZIP_ER_CANCELLED;
  PackStatus status{wasCancelled ? PackResult::Cancelled : PackResult::Failed, errorText(zip)};
  // After a failed close the handle is still open and has to be discarded.
  zip_discard(zip);
  return status;
}

} // namespace tarvo::app
