/*
 * Reads a four-part version from an ELF file's section named kVersionSectionName without loading
 * the file as a program. GetFileVersion checks the identification bytes, and readLayout takes the
 * section table's place and shape from the header. findVersion then walks the table with
 * readSection, matching each name in the section-name string table. Every read goes through
 * ElfReader's bounds checks, and any failure gives a default FileVersion.
 */
#include "core/FileVersion.h"

#include <cstring>
#include <fstream>
#include <optional>
#include <vector>

namespace tarvo::app {
namespace {

// Reads fixed-width little- or big-endian numbers from an open file at given offsets; every read
// is bounds-checked against the file size, so damaged headers end in "no version".
class ElfReader {
public:
  ElfReader(std::ifstream &in, uint64_t size, bool bigEndian)
      : in_(in), size_(size), bigEndian_(bigEndian) {}

  std::optional<uint64_t> number(uint64_t offset, unsigned width) {
    unsigned char bytes[8];
    if (!read(offset, bytes, width))
      return std::nullopt;
    uint64_t value = 0;
    for (unsigned i = 0; i < width; ++i)
      value |= uint64_t(bytes[bigEndian_ ? width - 1 - i : i]) << (8 * i);
    return value;
  }

  bool read(uint64_t offset, void *target, uint64_t length) {
    // Checking offset first keeps size_ - offset from wrapping below zero.
    if (offset > size_ || length > size_ - offset)
      return false;
    in_.seekg(static_cast<std::streamoff>(offset));
    return static_cast<bool>(in_.read(static_cast<char *>(target), length));
  }

private:
  std::ifstream &in_;
  uint64_t size_;
  bool bigEndian_;
};

struct SectionHeader {
  uint64_t nameOffset = 0;
  uint64_t fileOffset = 0;
  uint64_t size = 0;
};

struct ElfLayout {
  bool is64 = false;
  uint64_t tableOffset = 0;
  uint64_t entrySize = 0;
  uint64_t count = 0;
  uint64_t namesIndex = 0;
};

std::optional<ElfLayout> readLayout(ElfReader &elf) {
  ElfLayout layout;
  // Byte 4 of the ELF identification is the class; 2 means 64-bit, which moves the header's later
  // fields and widens offsets to 8 bytes.
  layout.is64 = elf.number(4, 1) == 2;
  const unsigned word = layout.is64 ? 8 : 4;
  // These are the section header table's offset, entry size and entry count, and the index of the
  // section-name table, each at its ELF header offset for the class.
  const auto tableOffset = elf.number(layout.is64 ? 0x28 : 0x20, word);
  const auto entrySize = elf.number(layout.is64 ? 0x3A : 0x2E, 2);
  const auto count = elf.number(layout.is64 ? 0x3C : 0x30, 2);
  const auto namesIndex = elf.number(layout.is64 ? 0x3E : 0x32, 2);
  if (!tableOffset || !entrySize || !count || !namesIndex || *namesIndex >= *count ||
      *entrySize < (layout.is64 ? 0x40u : 0x28u))
    return std::nullopt;
  layout.tableOffset = *tableOffset;
  layout.entrySize = *entrySize;
  layout.count = *count;
  layout.namesIndex = *namesIndex;
  return layout;
}

std::optional<SectionHeader> readSection(ElfReader &elf, const ElfLayout &layout, uint64_t index) {
  const uint64_t base = layout.tableOffset + index * layout.entrySize;
  const unsigned word = layout.is64 ? 8 : 4;
  const auto name = elf.number(base, 4);
  // In a section header the name offset is at 0; the file offset and size are at 0x18 and 0x20 in
  // 64-bit files, and at 0x10 and 0x14 in 32-bit ones.
  const auto offset = elf.number(base + (layout.is64 ? 0x18 : 0x10), word);
  const auto size = elf.number(base + (layout.is64 ? 0x20 : 0x14), word);
  if (!name || !offset || !size)
    return std::nullopt;
  return SectionHeader{*name, *offset, *size};
}

std::optional<FileVersion> findVersion(ElfReader &elf, const ElfLayout &layout) {
  const auto names = readSection(elf, layout, layout.namesIndex);
  if (!names)
    return std::nullopt;
  // The comparison includes the terminating zero, so a name that only begins with the wanted one
  // does not match.
  const std::size_t wantedLength = std::strlen(kVersionSectionName) + 1;
  std::vector<char> name(wantedLength);
  for (uint64_t i = 0; i < layout.count; ++i) {
    const auto section = readSection(elf, layout, i);
    // A section under 8 bytes cannot hold the four 2-byte fields.
    if (!section || section->nameOffset >= names->size || section->size < 8)
      continue;
    if (!elf.read(names->fileOffset + section->nameOffset, name.data(), name.size()) ||
        std::memcmp(name.data(), kVersionSectionName, wantedLength) != 0)
      continue;
    const auto major = elf.number(section->fileOffset, 2);
    const auto minor = elf.number(section->fileOffset + 2, 2);
    const auto release = elf.number(section->fileOffset + 4, 2);
    const auto build = elf.number(section->fileOffset + 6, 2);
    if (!major || !minor || !release || !build)
      return std::nullopt;
    return FileVersion{uint16_t(*major), uint16_t(*minor), uint16_t(*release), uint16_t(*build)};
  }
  return std::nullopt;
}

} // namespace

FileVersion GetFileVersion(const std::string &path) {
  // Opened at the end so that tellg gives the file's size for the bounds checks.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in)
    return {};
  const auto end = in.tellg();
  if (end <= 0)
    return {};
  unsigned char ident[6] = {};
  in.seekg(0);
  if (!in.read(reinterpret_cast<char *>(ident), sizeof ident) ||
      std::memcmp(ident,
                  "\x7F"
                  "ELF",
                  4) != 0 ||
      (ident[4] != 1 && ident[4] != 2) || (ident[5] != 1 && ident[5] != 2))
    return {};
  // Identification byte 5 is the data encoding; 2 means big-endian.
  ElfReader elf(in, static_cast<uint64_t>(end), ident[5] == 2);
  const auto layout = readLayout(elf);
  if (!layout)
    return {};
  return findVersion(elf, *layout).value_or(FileVersion{});
}

std::string VersionText(const FileVersion &v) {
  return std::to_string(v.major) + "." + std::to_string(v.minor) + std::to_string(v.release) + "." +
         std::to_string(v.build);
}

} // namespace tarvo::app
