// The probe on real-world media made by other projects (odd sizes, rotations, damaged files):
// every file opens or fails with a message, and a cleanly decodable video gives pictures.
#include "engine/binding/FFLoad.h"
#include "engine/binding/FFLog.h"
#include "engine/probe/FFDecode.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

struct ManifestRow {
  std::string file;
  std::string summary;
  std::string decode;
};

// Strips spaces and backticks from both ends, so " `a.mp4` " gives "a.mp4"; a cell made only of
// them gives "".
std::string Trim(const std::string &text) {
  const size_t first = text.find_first_not_of(" `");
  return first == std::string::npos ? ""
                                    : text.substr(first, text.find_last_not_of(" `") - first + 1);
}

// Rows of the table "| # | file | origin | licence | size | summary | decode | note |".
std::vector<ManifestRow> ReadManifest(const fs::path &folder) {
  std::ifstream manifest(folder / "MANIFEST.md");
  std::vector<ManifestRow> rows;
  std::string line;
  while (std::getline(manifest, line)) {
    // Only lines starting with "| " and a digit are data rows, so the header and separator rows
    // are skipped.
    if (line.rfind("| ", 0) != 0 || line.size() < 3 ||
        !std::isdigit(static_cast<unsigned char>(line[2])))
      continue;
    std::vector<std::string> cells;
    // Dropping the leading '|' makes cells[0] the # column, so file, summary and decode land at
    // cells 1, 5 and 6.
    std::stringstream cellsText(line.substr(1));
    std::string cell;
    while (std::getline(cellsText, cell, '|'))
      cells.push_back(Trim(cell));
    // Rows with fewer than seven cells are ignored rather than read out of range.
    if (cells.size() >= 7)
      rows.push_back({cells[1], cells[5], cells[6]});
  }
  return rows;
}

TEST(ProbeMediaTest, EveryFileOpensOrFailsWithAMessage) {
  const fs::path folder = TARVO_SHARED_MEDIA;
  if (!fs::exists(folder / "MANIFEST.md"))
    GTEST_SKIP() << "no shared media in " << folder;
  ASSERT_TRUE(TFFLoader::Instance().Load(DecoderLibraries));
  TFFLogger::Logger().SetTriggerEventInMainThread(false);
  const std::vector<ManifestRow> rows = ReadManifest(folder);
  ASSERT_FALSE(rows.empty());
  for (const ManifestRow &row : rows) {
    const std::string path = (folder / row.file).string();
    // Files listed in the manifest but absent from the folder are skipped without failing.
    if (!fs::exists(path))
      continue;
    TFFDecoder decoder;
    if (!decoder.LoadFile(path)) {
      EXPECT_FALSE(decoder.LastErrorMessage().empty()) << row.file;
      continue;
    }
    // The results are unused; these calls only have to survive each opened file.
    decoder.FileInfoText();
    decoder.GetVideoStreamInfo();
    decoder.GetAudioStreamInfo();
    // Pictures are required only when the decode column is exactly "clean" and the summary names a
    // video stream with "V:".
    const bool cleanVideo = row.decode == "clean" && row.summary.find("V:") != std::string::npos;
    int pictures = 0;
    TBitmap bitmap;
    while (pictures < 3 && decoder.Decode()) {
      EXPECT_TRUE(decoder.CopyToBitmap(bitmap)) << row.file << ": " << decoder.LastErrorMessage();
      ++pictures;
    }
    // Stopping before three pictures means Decode returned false, and that must leave a message
    // even at the end of a short file.
    if (pictures < 3) {
      EXPECT_FALSE(decoder.LastErrorMessage().empty()) << row.file;
    }
    if (cleanVideo) {
      EXPECT_GT(pictures, 0) << row.file << ": " << decoder.LastErrorMessage();
    }
  }
}

} // namespace
} // namespace tarvo
