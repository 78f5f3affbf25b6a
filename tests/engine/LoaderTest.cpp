/*
 * Tests the loader that binds the ff:: function pointers from FFmpeg's shared libraries: loading
 * by soname through the normal search, loading copies from a LibAV folder, unloading what a failed
 * set had loaded, and refusing a library of another major version or one missing a function. Each
 * test starts with the libraries unloaded, and TearDown clears the path and file names a test set.
 * SetUpTestSuite pins every non-FFmpeg dependency for the whole program, and dladdr shows which
 * file a bound pointer really came from.
 */
#include "engine/binding/FFApi.h"
#include "engine/binding/FFException.h"
#include "engine/binding/FFLoad.h"
#include "engine/probe/FFDecode.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

#include <dlfcn.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <link.h>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

class LoaderTest : public ::testing::Test {
protected:
  // Unloading FFmpeg also unloads the libraries it pulled in, and what those allocated for
  // themselves would be left behind looking leaked. They stay loaded for the whole program: only
  // FFmpeg's own libraries come and go in these tests.
  static void SetUpTestSuite() {
    TFFLoader &loader = TFFLoader::Instance();
    ASSERT_TRUE(loader.Load(EncoderLibraries)) << loader.LastError();
    // dl_iterate_phdr runs while the encoder set is loaded, so FFmpeg's dependencies are among the
    // objects it visits and get pinned before the unload.
    dl_iterate_phdr(&KeepLoadedUnlessFFmpeg, nullptr);
    loader.Unload(EncoderLibraries);
  }

  static int KeepLoadedUnlessFFmpeg(dl_phdr_info *info, size_t, void *) {
    const std::string name = fs::path(info->dlpi_name).filename().string();
    // The main program has an empty name and is passed over; returning 0 keeps the iteration
    // going.
    if (name.empty())
      return 0;
    for (int library = 0; library < FFLibraryCount; ++library)
      if (name.rfind(std::string("lib") + TFFLoader::BaseName(TFFLibrary(library)) + ".so", 0) == 0)
        return 0;
    // RTLD_NOLOAD only takes a reference on an object already loaded and RTLD_NODELETE keeps it
    // mapped after any dlclose; the handle is never kept, so the object stays for the life of the
    // process.
    dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
  }

  void TearDown() override {
    TFFLoader &loader = TFFLoader::Instance();
    loader.Unload(EncoderLibraries);
    loader.SetLibraryPath("");
    for (int library = 0; library < FFLibraryCount; ++library)
      loader.SetLibraryFileName(TFFLibrary(library), "");
  }

  // A LibAV folder holding copies of the system's FFmpeg libraries, except the ones left out.
  static fs::path MakeLibAV(const test::TempDir &dir, std::initializer_list<TFFLibrary> leftOut) {
    const fs::path libAV = dir.path() / "LibAV";
    fs::create_directories(libAV);
    // Copies each library whose index is below libC from the system library directory, under the
    // file name the loader will look for.
    for (int library = 0; library < libC; ++library) {
      if (std::find(leftOut.begin(), leftOut.end(), library) != leftOut.end())
        continue;
      const std::string name = TFFLoader::Instance().LibraryFileName(TFFLibrary(library));
      fs::copy_file(fs::path(TARVO_FFMPEG_LIBDIR) / name, libAV / name);
    }
    return libAV;
  }

  static std::string BoundFile(void *address) {
    Dl_info info{};
    // Returns an empty string when the address lies in no loaded object.
    return dladdr(address, &info) != 0 && info.dli_fname ? info.dli_fname : "";
  }
};

TEST_F(LoaderTest, LoadsTheEncoderSetBySonameThroughTheNormalSearch) {
  TFFLoader &loader = TFFLoader::Instance();
  EXPECT_EQ(loader.LibraryFileName(libAVCodec), "libavcodec.so.59");
  EXPECT_EQ(loader.LibraryFileName(libSWResample), "libswresample.so.4");
  ASSERT_TRUE(loader.Load(EncoderLibraries)) << loader.LastError();
  EXPECT_TRUE(loader.Loaded(EncoderLibraries));
  // Loading the encoder set makes the decoder set report loaded too; after avfilter is unloaded
  // only the encoder set reports missing, so avfilter belongs to the encoder set alone.
  EXPECT_TRUE(loader.Loaded(DecoderLibraries));
  EXPECT_NO_THROW(loader.Require(EncoderLibraries));
  ASSERT_NE(ff::avcodec_version, nullptr);
  EXPECT_EQ(static_cast<int>(ff::avcodec_version() >> 16), LIBAVCODEC_VERSION_MAJOR);
  EXPECT_NE(ff::avcodec_find_decoder(AV_CODEC_ID_MJPEG), nullptr);

  loader.Unload(LibrarySet(libAVFilter));
  EXPECT_FALSE(loader.Loaded(EncoderLibraries));
  EXPECT_TRUE(loader.Loaded(DecoderLibraries));
  // Unloading a library clears its bound pointers to null.
  EXPECT_EQ(ff::avfilter_graph_alloc, nullptr);
  try {
    loader.Require(EncoderLibraries);
    ADD_FAILURE() << "Require did not raise";
  } catch (const FFmpegException &error) {
    // Require raises FFmpegException naming the first missing library.
    EXPECT_STREQ(error.what(), "Library avfilter not loaded.");
  }
}

TEST_F(LoaderTest, RunsOnLibrariesCopiedIntoLibAV) {
  test::TempDir dir;
  const fs::path libAV = MakeLibAV(dir, {});
  TFFLoader &loader = TFFLoader::Instance();
  loader.SetLibraryPath(libAV.string());
  ASSERT_TRUE(loader.Load(EncoderLibraries)) << loader.LastError();

  // Comparing dladdr's file with the LibAV paths proves the copies, not the system files, were
  // bound.
  EXPECT_EQ(BoundFile(reinterpret_cast<void *>(ff::avcodec_version)),
            (libAV / "libavcodec.so.59").string());
  EXPECT_EQ(BoundFile(reinterpret_cast<void *>(ff::av_frame_alloc)),
            (libAV / "libavutil.so.57").string());
  EXPECT_EQ(BoundFile(reinterpret_cast<void *>(ff::avfilter_graph_alloc)),
            (libAV / "libavfilter.so.8").string());
  // The engine works on the copies: a filter graph, and a probe that decodes a picture.
  AVFilterGraph *graph = ff::avfilter_graph_alloc();
  ASSERT_NE(graph, nullptr);
  EXPECT_NE(ff::avfilter_get_by_name("scale"), nullptr);
  ff::avfilter_graph_free(&graph);
  const std::string clip = dir.file("clip.mp4");
  ASSERT_EQ(
      test::runFfmpeg({"-f", "lavfi", "-i", "testsrc2=s=64x48:r=5:d=1", "-c:v", "mpeg4", clip})
          .exitCode,
      0);
  TFFDecoder decoder;
  ASSERT_TRUE(decoder.LoadFile(clip)) << decoder.LastErrorMessage();
  EXPECT_TRUE(decoder.Decode()) << decoder.LastErrorMessage();
  TBitmap bitmap;
  EXPECT_TRUE(decoder.CopyToBitmap(bitmap));
  EXPECT_EQ(bitmap.Width(), 64);
}

TEST_F(LoaderTest, MissingAvfilterUnloadsWhatTheSetLoaded) {
  test::TempDir dir;
  const fs::path libAV = MakeLibAV(dir, {libAVFilter});
  TFFLoader &loader = TFFLoader::Instance();
  loader.SetLibraryPath(libAV.string());
  // Naming the folder keeps the normal search from finding the system's avfilter.
  const std::string missing = (libAV / "libavfilter.so.8").string();
  loader.SetLibraryFileName(libAVFilter, missing);

  EXPECT_FALSE(loader.Load(EncoderLibraries));
  // The error starts with the full path the loader tried.
  EXPECT_EQ(loader.LastError().rfind("Load library " + missing + " error: ", 0), 0u)
      << loader.LastError();
  // Libraries the set had already loaded before avfilter failed are unloaded again and their
  // pointers cleared.
  for (TFFLibrary library : {libAVCodec, libAVDevice, libAVFormat, libAVUtil, libSWScale})
    EXPECT_FALSE(loader.Loaded(library)) << TFFLoader::BaseName(library);
  EXPECT_EQ(ff::avcodec_version, nullptr);
  EXPECT_EQ(ff::av_log, nullptr);
}

TEST_F(LoaderTest, RefusesALibraryOfAnotherMajorVersion) {
  TFFLoader &loader = TFFLoader::Instance();
  loader.SetLibraryFileName(libSWResample, TARVO_FAKE_SWRESAMPLE_OLD);
  EXPECT_FALSE(loader.Load(DecoderLibraries));
  // The fake library reports major version 3 while 4 is required.
  EXPECT_NE(loader.LastError().find("version 3.0.0 found, major version 4 needed"),
            std::string::npos)
      << loader.LastError();
  EXPECT_FALSE(loader.Loaded(libSWResample));
  // avutil is not left loaded either: a refusal unwinds the rest of the set.
  EXPECT_FALSE(loader.Loaded(libAVUtil));
  EXPECT_EQ(ff::swresample_version, nullptr);
}

TEST_F(LoaderTest, RefusesALibraryMissingAFunction) {
  TFFLoader &loader = TFFLoader::Instance();
  loader.SetLibraryFileName(libSWResample, TARVO_FAKE_SWRESAMPLE_INCOMPLETE);
  EXPECT_FALSE(loader.Load(DecoderLibraries));
  const std::string error = loader.LastError();
  // The message names the first swr_ function that could not be bound and, after the @, the file
  // that lacked it.
  EXPECT_EQ(error.rfind("Load function swr_", 0), 0u) << error;
  EXPECT_NE(error.find(std::string("@") + TARVO_FAKE_SWRESAMPLE_INCOMPLETE + " error: "),
            std::string::npos)
      << error;
  EXPECT_EQ(ff::swresample_version, nullptr) << "a half-bound list must be cleared";
  EXPECT_FALSE(loader.Loaded(DecoderLibraries));
}

TEST_F(LoaderTest, NonexistentFolderFallsBackToTheNormalSearch) {
  TFFLoader &loader = TFFLoader::Instance();
  loader.SetLibraryPath("/nonexistent/LibAV");
  // A folder that does not exist does not fail the load; the libraries are found by the normal
  // search.
  EXPECT_TRUE(loader.Load(DecoderLibraries)) << loader.LastError();
}

} // namespace
} // namespace tarvo
