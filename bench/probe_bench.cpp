// Benchmark of the media probe against ffprobe.
//
// For each generated file, one probe by our engine in a process of its own (load the libraries,
// LoadFile, the stream infos, CloseFile) and one run of "ffprobe -show_format -show_streams"
// alternate, several rounds; the medians of wall and CPU time (user + system) give the ratios
// ours / ffprobe. The probe inside an already running process, as the application does it, is
// reported too.
//
//   probe_bench [work folder] [rounds]   run every file (default 7 rounds)
//   probe_bench --probe file...          probe the files with the engine and exit

#include "BenchRun.h"
#include "engine/binding/FFApi.h"
#include "engine/binding/FFLoad.h"
#include "engine/binding/FFLog.h"
#include "engine/probe/FFDecode.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using tarvo::bench::median;

struct Cost {
  double wallMs = 0;
  double cpuMs = 0;
};

bool LoadEngine() {
  tarvo::TFFLogger::Logger().SetTriggerEventInMainThread(false);
  tarvo::TFFLogger::Logger().SetLogLevel(tarvo::llQuiet);
  if (tarvo::TFFLoader::Instance().Load(tarvo::DecoderLibraries))
    return true;
  std::fprintf(stderr, "%s\n", tarvo::TFFLoader::Instance().LastError().c_str());
  return false;
}

bool ProbeWithEngine(tarvo::TFFDecoder &decoder, const std::string &file) {
  if (!decoder.LoadFile(file))
    return false;
  decoder.GetFileStreamInfo();
  for (int index = 0; index < decoder.StreamCount(); ++index) {
    const AVMediaType kind = decoder.FormatContext()->streams[index]->codecpar->codec_type;
    if (kind == AVMEDIA_TYPE_VIDEO)
      decoder.GetVideoStreamInfo(index);
    else if (kind == AVMEDIA_TYPE_AUDIO)
      decoder.GetAudioStreamInfo(index);
  }
  decoder.CloseFile();
  return true;
}

int ProbeFiles(int count, char **files) {
  if (!LoadEngine())
    return 2;
  tarvo::TFFDecoder decoder;
  for (int i = 0; i < count; ++i)
    if (!ProbeWithEngine(decoder, files[i])) {
      std::fprintf(stderr, "%s\n", decoder.LastErrorMessage().c_str());
      return 1;
    }
  return 0;
}

// A run of a program in milliseconds, reported when it fails.
Cost Run(const std::vector<std::string> &argv) {
  const tarvo::bench::Timed run = tarvo::bench::runTimed(argv);
  if (run.exitCode != 0)
    std::fprintf(stderr, "%s failed\n", argv[0].c_str());
  return {run.seconds * 1e3, run.cpuSeconds * 1e3};
}

std::vector<std::string> MakeFiles(const std::filesystem::path &folder) {
  const std::string video = "testsrc2=s=320x240:r=25:d=2", audio = "sine=f=440:d=2";
  const struct {
    const char *name;
    std::vector<std::string> codecs;
  } kinds[] = {
      {"clip.mp4", {"-c:v", "mpeg4", "-c:a", "aac"}},
      {"clip.mkv", {"-c:v", "libx264", "-preset", "ultrafast", "-c:a", "libvorbis"}},
      {"clip.avi", {"-c:v", "mpeg4", "-c:a", "libmp3lame"}},
      {"clip.ts", {"-c:v", "mpeg2video", "-c:a", "mp2"}},
      {"clip.flv", {"-c:v", "flv1", "-c:a", "libmp3lame", "-ar", "44100"}},
      {"clip.wmv", {"-c:v", "wmv2", "-c:a", "wmav2"}},
      {"clip.webm", {"-c:v", "libvpx", "-deadline", "realtime", "-c:a", "libopus"}},
      {"tone.wav", {"-vn", "-c:a", "pcm_s16le"}},
  };
  std::vector<std::string> files;
  for (const auto &kind : kinds) {
    const std::string file = (folder / kind.name).string();
    std::vector<std::string> args = {"-f", "lavfi", "-i", video, "-f", "lavfi", "-i", audio};
    args.insert(args.end(), kind.codecs.begin(), kind.codecs.end());
    if (tarvo::bench::makeInput(file, args))
      files.push_back(file);
  }
  return files;
}

} // namespace

int main(int argc, char **argv) {
  if (argc >= 2 && std::string(argv[1]) == "--probe")
    return ProbeFiles(argc - 2, argv + 2);
  const std::filesystem::path folder =
      argc >= 2 ? argv[1] : std::filesystem::temp_directory_path() / "tarvo-probe-bench";
  const int rounds = argc >= 3 ? std::max(1, std::atoi(argv[2])) : 7;
  std::filesystem::create_directories(folder);
  const std::vector<std::string> files = MakeFiles(folder);
  if (!LoadEngine())
    return 2;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();

  std::printf("%-10s %10s %10s %10s %10s %8s %8s %12s\n", "file", "ours ms", "ffprobe ms",
              "ours cpu", "peer cpu", "wall", "cpu", "in-process");
  std::vector<double> wallRatios, cpuRatios, inProcessRatios;
  tarvo::TFFDecoder decoder;
  for (const std::string &file : files) {
    std::vector<double> oursWall, oursCpu, peerWall, peerCpu, inProcess;
    for (int round = 0; round < rounds; ++round) {
      const Cost ours = Run({self, "--probe", file});
      const Cost peer = Run({"ffprobe", "-v", "error", "-show_format", "-show_streams", file});
      inProcess.push_back(tarvo::bench::secondsOf([&] { ProbeWithEngine(decoder, file); }) * 1e3);
      oursWall.push_back(ours.wallMs);
      oursCpu.push_back(ours.cpuMs);
      peerWall.push_back(peer.wallMs);
      peerCpu.push_back(peer.cpuMs);
    }
    const double wall = median(oursWall) / median(peerWall);
    const double cpu = median(oursCpu) / std::max(median(peerCpu), 0.001);
    const double inProcessRatio = median(inProcess) / median(peerWall);
    wallRatios.push_back(wall);
    cpuRatios.push_back(cpu);
    inProcessRatios.push_back(inProcessRatio);
    std::printf("%-10s %10.2f %10.2f %10.2f %10.2f %8.3f %8.3f %12.4f\n",
                std::filesystem::path(file).filename().c_str(), median(oursWall), median(peerWall),
                median(oursCpu), median(peerCpu), wall, cpu, inProcessRatio);
  }
  std::printf("median ratio ours/ffprobe: wall %.3f, cpu %.3f, in-process wall %.4f\n",
              median(wallRatios), median(cpuRatios), median(inProcessRatios));
  return 0;
}
