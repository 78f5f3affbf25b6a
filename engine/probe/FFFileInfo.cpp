// FileInfoText: a description of the open file in the manner of FFmpeg's format dump.
#include "engine/probe/FFDecode.h"

#include "engine/binding/FFApi.h"
#include "engine/binding/FFUtils.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

namespace tarvo {

namespace {

// One line per entry; a line feed in a value continues on a new line at the same indentation.
void AppendMetadata(std::string &text, const AVDictionary *metadata, const char *indent) {
  // A dictionary holding only "language" prints nothing, since StreamInfoLine already shows the
  // language in parentheses.
  if (metadata == nullptr)
    return;
  const int count = ff::av_dict_count(metadata);
  if (count == 0 || (count == 1 && ff::av_dict_get(metadata, "language", nullptr, 0) != nullptr))
    return;
  text += Format("%sMetadata:\n", indent);
  const AVDictionaryEntry *entry = nullptr;
  // An empty key with AV_DICT_IGNORE_SUFFIX matches every entry, so this walks the whole
  // dictionary in order.
  while ((entry = ff::av_dict_get(metadata, "", entry, AV_DICT_IGNORE_SUFFIX)) != nullptr) {
    if (std::string(entry->key) == "language")
      continue;
    text += Format("%s  %-16s: ", indent, entry->key);
    // Each line feed starts a new line with a blank 16-wide key column, so multi-line values stay
    // aligned under the first line. A carriage return becomes a space.
    for (const char *p = entry->value; *p != '\0'; ++p) {
      if (*p == '\n')
        text += Format("\n%s  %-16s: ", indent, "");
      else
        text += *p == '\r' ? ' ' : *p;
    }
    text += '\n';
  }
}

// Picks the shortest form that keeps two decimals. Examples: 29.97 gives ", 29.97 fps"; 25 gives
// 2500, not a multiple of 100000, so ", 25 fps"; 90000 gives 9000000, a multiple of 100000, so ",
// 90k tbn".
std::string Rate(double value, const char *unit) {
  const uint64_t scaled = llrint(value * 100);
  if (scaled % 100 != 0)
    return Format(", %3.2f %s", value, unit);
  if (scaled % (100 * 1000) != 0)
    return Format(", %1.0f %s", value, unit);
  return Format(", %1.0fk %s", value / 1000, unit);
}

// Each flag set on a stream appends its text in this table's order, so several dispositions can
// follow one another.
const struct {
  int flag;
  const char *text;
} dispositions[] = {{AV_DISPOSITION_DEFAULT, " (default)"},
                    {AV_DISPOSITION_DUB, " (dub)"},
                    {AV_DISPOSITION_ORIGINAL, " (original)"},
                    {AV_DISPOSITION_COMMENT, " (comment)"},
                    {AV_DISPOSITION_LYRICS, " (lyrics)"},
                    {AV_DISPOSITION_KARAOKE, " (karaoke)"},
                    {AV_DISPOSITION_FORCED, " (forced)"},
                    {AV_DISPOSITION_HEARING_IMPAIRED, " (hearing impaired)"},
                    {AV_DISPOSITION_VISUAL_IMPAIRED, " (visual impaired)"},
                    {AV_DISPOSITION_CLEAN_EFFECTS, " (clean effects)"}};

// "Duration: 00:01:02.345, start: 0.000000, bitrate: 128 kb/s"
std::string DurationLine(const AVFormatContext *context) {
  std::string text = "Duration: ";
  if (context->duration != AV_NOPTS_VALUE) {
    // 5000 µs is added before splitting into hours, minutes, seconds and milliseconds, skipped
    // only where it would overflow. Example: 62,340,000 µs becomes 62,345,000, shown as
    // 00:01:02.345.
    const int64_t duration = context->duration + (context->duration <= INT64_MAX - 5000 ? 5000 : 0);
    const int64_t seconds = duration / AV_TIME_BASE;
    text += Format("%.2lld:%.2d:%.2d.%.3d", static_cast<long long>(seconds / 3600),
                   int(seconds / 60 % 60), int(seconds % 60), int(duration % AV_TIME_BASE / 1000));
  } else {
    text += "N/A";
  }
  if (context->start_time != AV_NOPTS_VALUE) {
    // The sign is printed apart from the absolute value so the fraction is never negative.
    // Example: -1,500,000 µs shows as "-1.500000".
    const int64_t start = std::llabs(context->start_time);
    text += Format(", start: %s%d.%.6d", context->start_time < 0 ? "-" : "",
                   int(start / AV_TIME_BASE), int(start % AV_TIME_BASE));
  }
  // bit_rate is in bits per second and is truncated to whole kb/s; zero or unknown shows N/A.
  text += context->bit_rate > 0
              ? Format(", bitrate: %lld kb/s", (long long)(context->bit_rate / 1000))
              : std::string(", bitrate: N/A");
  text += '\n';
  return text;
}

std::string ChaptersText(const AVFormatContext *context) {
  std::string text;
  for (unsigned i = 0; i < context->nb_chapters; ++i) {
    const AVChapter *chapter = context->chapters[i];
    // Start and end are multiplied by the chapter's own time base. Example: start 90000 with
    // 1/90000 prints 1.000000.
    text += Format("Chapter #%u: start %.6f, end %.6f\n", i,
                   chapter->start * av_q2d(chapter->time_base),
                   chapter->end * av_q2d(chapter->time_base));
    AppendMetadata(text, chapter->metadata, "  ");
  }
  return text;
}

} // namespace

// Returns an empty string when no file is open.
std::string TCustomDecoder::FileInfoText() {
  if (!FileOpen())
    return "";
  const AVFormatContext *context = FormatContext();
  std::string text = Format("File Name: %s\n", FileName().c_str());
  text += Format("Format Name: %s\n", context->iformat->name);
  if (context->iformat->long_name != nullptr)
    text += Format("Format Long Name: %s\n", context->iformat->long_name);
  text += Format("File Size: %s\n", FormatFileSize(FileSize()).c_str());
  AppendMetadata(text, context->metadata, "");

  text += DurationLine(context);
  text += ChaptersText(context);

  // Records which streams a program has already printed, so each stream appears once. Program
  // entries outside nb_streams are skipped.
  std::vector<bool> listed(context->nb_streams, false);
  for (unsigned p = 0; p < context->nb_programs; ++p) {
    const AVProgram *program = context->programs[p];
    const AVDictionaryEntry *name = ff::av_dict_get(program->metadata, "name", nullptr, 0);
    text += Format("Program %d %s\n", program->id, name != nullptr ? name->value : "");
    AppendMetadata(text, program->metadata, "  ");
    for (unsigned s = 0; s < program->nb_stream_indexes; ++s) {
      const unsigned index = program->stream_index[s];
      if (index < context->nb_streams && !listed[index]) {
        text += StreamInfoLine(index);
        listed[index] = true;
      }
    }
  }
  const bool unlisted = std::find(listed.begin(), listed.end(), false) != listed.end();
  // The "No Program" header appears only when programs exist and some stream belongs to none;
  // without programs the streams print without a header.
  if (context->nb_programs > 0 && unlisted)
    text += "No Program\n";
  for (unsigned index = 0; index < context->nb_streams; ++index)
    if (!listed[index])
      text += StreamInfoLine(index);
  return text;
}

std::string TCustomDecoder::StreamInfoLine(unsigned index) const {
  const AVFormatContext *context = FormatContext();
  const AVStream *stream = context->streams[index];
  std::string text = Format("  Stream #%u", index);
  // The stream's id is added in hex only for formats that set AVFMT_SHOW_IDS.
  if (context->iformat->flags & AVFMT_SHOW_IDS)
    text += Format("[0x%x]", stream->id);
  const AVDictionaryEntry *language = ff::av_dict_get(stream->metadata, "language", nullptr, 0);
  if (language != nullptr)
    text += Format("(%s)", language->value);
  text += ": " + CodecDescription(stream);
  const AVCodecParameters *codec = stream->codecpar;
  if (codec->codec_type == AVMEDIA_TYPE_VIDEO) {
    if (stream->sample_aspect_ratio.num != 0 && stream->sample_aspect_ratio.den != 0) {
      int displayNum = 0, displayDen = 1;
      // The display ratio is width times SAR.num against height times SAR.den, reduced with parts
      // up to 1024*1024. Example: 720x576 with SAR 16:15 gives 11520:8640, reduced to 4:3.
      ff::av_reduce(&displayNum, &displayDen,
                    int64_t(codec->width) * stream->sample_aspect_ratio.num,
                    int64_t(codec->height) * stream->sample_aspect_ratio.den, 1024 * 1024);
      text += Format(", SAR %d:%d DAR %d:%d", stream->sample_aspect_ratio.num,
                     stream->sample_aspect_ratio.den, displayNum, displayDen);
    }
    if (stream->avg_frame_rate.num != 0 && stream->avg_frame_rate.den != 0)
      text += Rate(av_q2d(stream->avg_frame_rate), "fps");
    if (stream->r_frame_rate.num != 0 && stream->r_frame_rate.den != 0)
      text += Rate(av_q2d(stream->r_frame_rate), "tbr");
    // tbn is the inverse of the time base; each of the three values is skipped when either part is
    // zero.
    if (stream->time_base.num != 0 && stream->time_base.den != 0)
      text += Rate(1 / av_q2d(stream->time_base), "tbn");
  }
  for (const auto &disposition : dispositions)
    if (stream->disposition & disposition.flag)
      text += disposition.text;
  text += '\n';
  // Stream metadata is indented under the stream line; its language entry is left out, having been
  // shown above.
  AppendMetadata(text, stream->metadata, "    ");
  return text;
}

} // namespace tarvo
