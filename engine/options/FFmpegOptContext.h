#pragma once
// What the option parser collects for the transcoder (TCustomFFmpegOpt -> TCustomFFmpeg).
//
// TOptionsContext holds the options of the next file to be opened: the parser fills it from an
// input's or the output's option string and presets; the transcoder reads it while it opens that
// file and then calls TCustomFFmpegOpt::ResetOptions. TGlobalSettings holds the task-wide
// settings; they stay for the life of the transcoder. Both are plain data touched only by the
// thread that configures the task, and read by the task's worker once it runs.
//
// Per-stream options ("-c:v libx264", "-b:a 128k") are kept in the order given, each with its
// stream specifier; the last entry whose specifier matches a stream wins (see MatchPerStream in
// FFmpegOpt.h).

#include <climits>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace tarvo {

// Unset start time (FFmpeg's AV_NOPTS_VALUE).
inline constexpr int64_t kOptNoTime = INT64_MIN;
// Unset recording time, stop time and file size limit.
inline constexpr int64_t kOptUnlimited = INT64_MAX;

// Video sync methods (-vsync).
enum TVideoSync { vsAuto = -1, vsPassthrough = 0, vsCfr = 1, vsVfr = 2, vsDrop = 0xff };

// One use of a per-stream option: "-r:v:0 25" gives Specifier "v:0" and Value "25".
struct TSpecifierOpt {
  std::string Specifier;
  std::variant<std::string, int, int64_t, float, double> Value;

  const std::string &Str() const { return std::get<std::string>(Value); }
  int Int() const { return std::get<int>(Value); }
  int64_t Int64() const { return std::get<int64_t>(Value); }
  float Float() const { return std::get<float>(Value); }
  double Double() const { return std::get<double>(Value); }
};
using TSpecifierList = std::vector<TSpecifierOpt>;

// Options handed to a library (codec, format, scaler, resampler), in the order given; setting a
// key again replaces its value. Keys may carry a stream specifier ("b:v").
class TOptionDict {
public:
  void Set(const std::string &key, const std::string &value);
  // Appends to an existing value (flag options: "+a" then "+b" gives "+a+b").
  void Append(const std::string &key, const std::string &value);
  const std::string *Find(const std::string &key) const;
  bool Empty() const { return entries_.empty(); }
  size_t Count() const { return entries_.size(); }
  void Clear() { entries_.clear(); }
  const std::vector<std::pair<std::string, std::string>> &Entries() const { return entries_; }

private:
  std::vector<std::pair<std::string, std::string>> entries_;
};

// One -map: an input stream, or (LinkLabel set) an output of -filter_complex.
struct TStreamMap {
  bool Disabled = false; // switched off by a later negative map ("-map -0:s")
  int FileIndex = 0;
  int StreamIndex = 0;
  int SyncFileIndex = 0;
  int SyncStreamIndex = 0;
  std::string LinkLabel;
};

// One -map_channel: input channel (or -1 for a muted one) to an output stream.
struct TAudioChannelMap {
  int FileIndex = -1, StreamIndex = -1, ChannelIndex = -1;
  int OutputFileIndex = -1, OutputStreamIndex = -1; // -1: every output audio stream
};

// The options of the next file to be opened. Defaults are those of a fresh file.
struct TOptionsContext {
  // Input and output files
  std::string Format;                    // -f
  int64_t StartTime = kOptNoTime;        // -ss, -ss_microsecond, TimeStart (microseconds)
  int64_t RecordingTime = kOptUnlimited; // -t, -t_microsecond, TimeLength (microseconds)
  TSpecifierList CodecNames;             // -c, -codec, -vcodec, -acodec, -scodec, -dcodec: string
  TSpecifierList AudioChannels;          // -ac: int
  TSpecifierList AudioSampleRates;       // -ar: int
  TSpecifierList FrameRates;             // -r: string
  TSpecifierList FrameSizes;             // -s: string
  TSpecifierList FramePixFmts;           // -pix_fmt: string
  TSpecifierList SampleFmts;             // -sample_fmt: string
  TSpecifierList CodecTags;              // -tag, -vtag, -atag, -stag: string
  TSpecifierList TopFieldFirst;          // -top: int
  int VideoDisable = 0;                  // -vn
  int AudioDisable = 0;                  // -an
  int SubtitleDisable = 0;               // -sn
  int DataDisable = 0;                   // -dn

  // Input files only
  int64_t InputTsOffset = 0;     // -itsoffset, -itsoffset_microsecond (microseconds)
  int RateEmu = 0;               // -re
  TSpecifierList TsScale;        // -itsscale: double
  TSpecifierList DumpAttachment; // -dump_attachment: string (file name)
  TSpecifierList FixSubDuration; // -fix_sub_duration: int

  // Output files only
  std::vector<TStreamMap> StreamMaps;             // -map
  std::vector<TAudioChannelMap> AudioChannelMaps; // -map_channel
  std::vector<std::string> Attachments;           // -attach
  int ChaptersInputFile = INT_MAX;                // -map_chapters; INT_MAX: automatic
  int64_t StopTime = kOptUnlimited;               // microseconds
  int64_t LimitFilesize = kOptUnlimited;          // -fs, bytes
  float MuxMaxDelay = 0.7f;                       // -muxdelay, seconds
  float MuxPreload = 0;                           // -muxpreload, seconds
  std::vector<int> StreamIdMap;                   // -streamid: output stream index -> id (0: none)
  TSpecifierList Metadata;                // -metadata, -timecode, -timestamp: string "key=value"
  TSpecifierList MetadataMap;             // -map_metadata: string
  TSpecifierList MaxFrames;               // -frames, -vframes, -aframes, -dframes: int64
  TSpecifierList BitstreamFilters;        // -bsf, -absf, -vbsf: string
  TSpecifierList QScale;                  // -q, -qscale, -aq: double
  TSpecifierList ForcedKeyFrames;         // -force_key_frames: string
  TSpecifierList ForceFps;                // -force_fps: int
  TSpecifierList FrameAspectRatios;       // -aspect: string
  TSpecifierList RcOverrides;             // -rc_override: string
  TSpecifierList IntraMatrices;           // -intra_matrix: string
  TSpecifierList InterMatrices;           // -inter_matrix: string
  TSpecifierList Presets;                 // -pre: string
  TSpecifierList CopyInitialNonkeyframes; // -copyinkf: int
  TSpecifierList CopyPriorStart;          // -copypriorss: int
  TSpecifierList Filters;                 // -filter, -vf (filter:v), -af (filter:a): string
  TSpecifierList Pass;                    // -pass: int (1 or 2)
  TSpecifierList PassLogFiles;            // -passlogfile: string

  // Library options for the file's codecs, format, scaler and resampler ("default" row, -b:v,
  // presets). Codec options still carry their stream specifier and media prefix; pass them
  // through TCustomFFmpegOpt::FilterCodecOptions for one stream. Scaler and resampler entries
  // are options of an SwsContext / SwrContext, each already tried on one.
  TOptionDict CodecOptions;
  TOptionDict FormatOptions;
  TOptionDict ScalerOptions; // starts with sws_flags=bicubic
  TOptionDict ResamplerOptions;

  TOptionsContext() { ScalerOptions.Set("sws_flags", "bicubic"); }
};

// Task-wide settings; defaults are those of a fresh transcoder.
struct TGlobalSettings {
  float AudioDriftThreshold = 0.1f;      // -adrift_threshold, seconds
  float DtsDeltaThreshold = 10;          // -dts_delta_threshold, seconds
  float DtsErrorThreshold = 3600 * 30;   // -dts_error_threshold, seconds
  int AudioVolume = 256;                 // -vol; 256 leaves the volume as it is
  int AudioSyncMethod = 0;               // -async
  int VideoSyncMethod = vsAuto;          // -vsync
  int DoDeinterlace = 0;                 // -deinterlace: insert yadif before the video filters
  int DoPktDump = 0;                     // -dump
  int DoHexDump = 0;                     // -hex
  int CopyTs = 0;                        // -copyts
  int CopyTb = -1;                       // -copytb
  int ExitOnError = 0;                   // -xerror
  int PrintStats = 1;                    // -stats / -nostats
  int QpHist = 0;                        // -qphist
  int FrameBitsPerRawSample = 0;         // -bits_per_raw_sample
  int IntraOnly = 0;                     // -intra
  int FileOverwrite = 0;                 // -y (attachment dumps only)
  int NoFileOverwrite = 0;               // -n (attachment dumps only)
  int VideoDiscard = 0;                  // -vdt
  int IntraDcPrecision = 8;              // -dc
  int DoPsnr = 0;                        // -psnr
  int InputSync = 0;                     // -isync
  std::string VStatsFilename;            // -vstats, -vstats_file; empty: none
  std::vector<std::string> FilterGraphs; // -filter_complex, in order
  int VideoHookBitsPixel = 24;           // -VideoHookBitsPixel: 8, 15, 16, 24 or 32
};

} // namespace tarvo
