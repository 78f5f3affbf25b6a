#include "model/PortablePackage.h"

#include "core/IniFile.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <zip.h>

namespace tarvo::app {
namespace fs = std::filesystem;

namespace {

bool leftOut(const fs::path &relative) {
  const std::string name = toLowerAscii(relative.filename().string());
  if (name == "unins000.dat" || name == "unins000.exe" || name == "unins000.msg")
    return true;
  return relative.parent_path().empty() && name == "config.ini";
}

bool sameFile(const fs::path &a, const std::string &b) {
  std::error_code error;
  return !b.empty() && fs::equivalent(a, b, error);
}

// Folders before files, then by name, so that the archive lists a folder before its content.
void addFolder(const fs::path &folder, const fs::path &relative, const std::string &skip,
               std::vector<PackEntry> &entries) {
  std::error_code error;
  std::vector<fs::directory_entry> children;
  for (const fs::directory_entry &child : fs::directory_iterator(folder, error))
    children.push_back(child);
  std::sort(children.begin(), children.end(), [](const auto &a, const auto &b) {
    std::error_code e;
    const bool aDir = a.is_directory(e) && !a.is_symlink(e);
    const bool bDir = b.is_directory(e) && !b.is_symlink(e);
    return aDir != bDir ? aDir : a.path().filename() < b.path().filename();
  });
  for (const fs::directory_entry &child : children) {
    const fs::path name = relative / child.path().filename();
    if (leftOut(name.lexically_relative(*relative.begin())) || sameFile(child.path(), skip))
      continue;
    std::error_code e;
    if (child.is_directory(e) && !child.is_symlink(e)) {
      entries.push_back({child.path().string() + "/", name.generic_string() + "/"});
      addFolder(child.path(), name, skip, entries);
    } else if (child.is_regular_file(e)) {
      entries.push_back({child.path().string(), name.generic_string()});
    }
  }
}

struct Progress {
  const std::function<void(double)> &report;
  const std::function<bool()> &cancelled;
};

void onProgress(zip_t *, double done, void *state) {
  if (static_cast<Progress *>(state)->report)
    static_cast<Progress *>(state)->report(done);
}

int onCancel(zip_t *, void *state) {
  const auto &cancelled = static_cast<Progress *>(state)->cancelled;
  return cancelled && cancelled() ? 1 : 0;
}

std::string errorText(zip_t *archive) {
  return zip_strerror(archive);
}

bool addEntry(zip_t *archive, const PackEntry &entry) {
  if (!entry.Name.empty() && entry.Name.back() == '/')
    return zip_dir_add(archive, entry.Name.c_str(), ZIP_FL_ENC_UTF_8) >= 0;
  zip_source_t *source = zip_source_file(archive, entry.Path.c_str(), 0, -1);
  if (!source)
    return false;
  const zip_int64_t index = zip_file_add(archive, entry.Name.c_str(), source, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    zip_source_free(source);
    return false;
  }
  return zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 9) == 0;
}

} // namespace

std::vector<PackEntry> PortableEntries(const std::string &appDir, const std::string &skip) {
  fs::path folder = fs::path(appDir).lexically_normal();
  if (!folder.has_filename())
    folder = folder.parent_path();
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
  if (!zip) {
    zip_error_t error;
    zip_error_init_with_code(&error, openError);
    PackStatus status{PackResult::Failed, zip_error_strerror(&error)};
    zip_error_fini(&error);
    return status;
  }
  for (const PackEntry &entry : entries)
    if (!addEntry(zip, entry)) {
      PackStatus status{PackResult::Failed, entry.Path + ": " + errorText(zip)};
      zip_discard(zip);
      return status;
    }
  Progress state{progress, cancelled};
  zip_register_progress_callback_with_state(zip, 0.01, onProgress, nullptr, &state);
  zip_register_cancel_callback_with_state(zip, onCancel, nullptr, &state);
  if (zip_close(zip) == 0) {
    if (progress)
      progress(1.0);
    return {PackResult::Done, {}};
  }
  const bool wasCancelled = zip_error_code_zip(zip_get_error(zip)) == ZIP_ER_CANCELLED;
  PackStatus status{wasCancelled ? PackResult::Cancelled : PackResult::Failed, errorText(zip)};
  zip_discard(zip);
  return status;
}

} // namespace tarvo::app
