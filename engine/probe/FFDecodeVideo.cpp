/*
 * Decodes one video stream of the open file, one picture per Decode call, and converts that
 * picture to an upright RGB bitmap. Decode picks the stream and opens the codec on first use. It
 * then alternates ReceivePicture and ReadAndSend until a picture arrives or the stream ends.
 * StorePicture moves each received frame into picture_ and works out its time in microseconds from
 * the stream start. The flags pictureReady_, endSeen_ and flushFinished_ connect these steps and
 * are cleared again by ResetPictureState. CopyToBitmap only works after a successful Decode.
 */
#include "engine/probe/FFDecode.h"

#include "engine/binding/FFApi.h"
#include "engine/binding/FFException.h"
#include "engine/binding/FFInterrupt.h"
#include "engine/binding/FFLoad.h"
#include "engine/binding/FFUtils.h"
#include "engine/pipeline/FFFormatConverter.h"
#include "engine/pipeline/FFUpright.h"

#include <cstdlib>

namespace tarvo {

namespace {

// Gives a readable label for the debug log in StorePicture; any type not listed shows as "?".
const char *PictureTypeName(AVPictureType type) {
  switch (type) {
  case AV_PICTURE_TYPE_I:
    return "Intra";
  case AV_PICTURE_TYPE_P:
    return "Predicted";
  case AV_PICTURE_TYPE_B:
    return "Bi-dir predicted";
  case AV_PICTURE_TYPE_S:
    return "S(GMC)-VOP MPEG4";
  case AV_PICTURE_TYPE_SI:
    return "Switching Intra";
  case AV_PICTURE_TYPE_SP:
    return "Switching Predicted";
  default:
    return "?";
  }
}

} // namespace

TFFDecoder::TFFDecoder(std::string logName)
    : TCustomDecoder(std::move(logName)), converter_(std::make_unique<TFormatConverter>()) {}

// The qualified call runs this class's CloseFile, so the codec context and stream state are
// released before the frames and the packet are freed.
TFFDecoder::~TFFDecoder() {
  // Without the libraries nothing was allocated (or it can no longer be freed).
  if (!TFFLoader::Instance().Loaded(DecoderLibraries))
    return;
  TFFDecoder::CloseFile();
  ff::av_frame_free(&picture_);
  ff::av_frame_free(&received_);
  ff::av_packet_free(&packet_);
}

void TFFDecoder::AfterOpen() {
  // Only the sws_flags entry of the scaler options is used, read through atoi as the integer flag
  // bits for the converter.
  const AVDictionaryEntry *flags = ff::av_dict_get(ScalerOptions(), "sws_flags", nullptr, 0);
  if (flags != nullptr)
    converter_->SetScalerFlags(std::atoi(flags->value));
}

// Clears everything tied to the selected stream before the base class closes the file. A
// streamIndex_ of -1 makes the next Decode select a stream and open a codec again, and 0/1 is the
// rate reported while no stream is selected.
void TFFDecoder::CloseFile() {
  CloseVideoDecoder();
  ResetPictureState();
  streamIndex_ = -1;
  frameRateNum_ = 0;
  frameRateDen_ = 1;
  TCustomDecoder::CloseFile();
}

// Gives avg_frame_rate when both its parts are non-zero, else r_frame_rate, as taken in
// SelectDecodeStream; 0/1 while no stream is selected.
AVRational TFFDecoder::FrameRate() const {
  return AVRational{frameRateNum_, frameRateDen_};
}

// picture_ can still be null here, since it is allocated only when a codec is first opened.
void TFFDecoder::ResetPictureState() {
  if (picture_ != nullptr)
    ff::av_frame_unref(picture_);
  pictureReady_ = false;
  endSeen_ = false;
  flushFinished_ = false;
  picturePts_ = AV_NOPTS_VALUE;
  previousPts_[0] = previousPts_[1] = AV_NOPTS_VALUE;
}

void TFFDecoder::CloseVideoDecoder() {
  if (codec_ != nullptr)
    ff::avcodec_free_context(&codec_);
}

// picture_ is dereferenced only when pictureReady_ is set, which StorePicture does after picture_
// exists.
bool TFFDecoder::PictureKeyFrame() const {
  return pictureReady_ && picture_->key_frame != 0;
}

// Returns true only when a new picture was stored, or when a still image already holds one. A file
// the decoder does not own throws instead of returning false.
bool TFFDecoder::Decode(int streamIndex) {
  if (!FileOpen())
    return false;
  if (!Owned()) {
    Log(llWarning, "file cannot be seeked, handle is readonly.");
    throw FFmpegException("file cannot be seeked, handle is readonly.");
  }
  if (!SelectDecodeStream(streamIndex))
    return false;
  // For image2 input, once the first picture is decoded, every later call returns true without
  // decoding again.
  if (pictureReady_ && FormatName() == "image2")
    return true; // a still image: the picture stays
  // After the decoder has been drained, each call fails at once until the stream changes or the
  // file is closed.
  if (flushFinished_) {
    Fail(llInfo, "stream eof reached.");
    return false;
  }
  if (codec_ == nullptr && !OpenVideoDecoder())
    return false;
  // ReceivePicture gives 1 for a picture, -1 at the end and 0 for more input; on 0 one packet is
  // read and sent, and the loop asks again.
  for (;;) {
    const int received = ReceivePicture();
    if (received != 0)
      return received > 0;
    const int sent = ReadAndSend();
    if (sent < 0)
      return false;
  }
}

// A request for -1 keeps the stream already selected; otherwise the index goes to SelectStream
// unchanged. Switching streams drops the codec and picture, so the next Decode opens a decoder for
// the new stream.
bool TFFDecoder::SelectDecodeStream(int streamIndex) {
  const int wanted = streamIndex == -1 && streamIndex_ >= 0 ? streamIndex_ : streamIndex;
  const int index = SelectStream(wanted, TStreamKind::Video);
  if (index < 0)
    return false;
  if (index != streamIndex_) {
    CloseVideoDecoder();
    ResetPictureState();
    streamIndex_ = index;
    const AVStream *stream = FormatContext()->streams[index];
    // Example: avg_frame_rate 0/0 with r_frame_rate 25/1 stores 25/1.
    const AVRational rate = stream->avg_frame_rate.num != 0 && stream->avg_frame_rate.den != 0
                                ? stream->avg_frame_rate
                                : stream->r_frame_rate;
    frameRateNum_ = rate.num;
    frameRateDen_ = rate.den;
  }
  return true;
}

// Rejects empty frame sizes and frames above MaxPicturePixels before any allocation. It then opens
// the codec with a copy of CodecOptions plus max_pixels, so the decoder enforces the same pixel
// limit. The frames and the packet are allocated once and reused for every later stream.
bool TFFDecoder::OpenVideoDecoder() {
  const AVStream *stream = FormatContext()->streams[streamIndex_];
  const AVCodecParameters *parameters = stream->codecpar;
  if (parameters->width <= 0 || parameters->height <= 0) {
    Fail(llError, "frame size of codec is invalid.");
    return false;
  }
  if (!PictureSizeAllowed(parameters->width, parameters->height)) {
    Fail(llError, Format("frame size %dx%d is above the limit of %lld pixels.", parameters->width,
                         parameters->height, static_cast<long long>(MaxPicturePixels)));
    return false;
  }
  const AVCodec *decoder = ff::avcodec_find_decoder(parameters->codec_id);
  if (decoder == nullptr) {
    Fail(llError, Format("Unsupported codec (id=%d) for input file stream #%d",
                         static_cast<int>(parameters->codec_id), streamIndex_));
    return false;
  }
  codec_ = ff::avcodec_alloc_context3(decoder);
  AVDictionary *options = nullptr;
  ff::av_dict_copy(&options, CodecOptions(), 0);
  ff::av_dict_set(&options, "max_pixels", std::to_string(MaxPicturePixels).c_str(), 0);
  // A failed context allocation is given -1, so it takes the same close-and-fail path as a failed
  // open.
  int opened = codec_ != nullptr ? ff::avcodec_parameters_to_context(codec_, parameters) : -1;
  if (opened >= 0) {
    // The packet time base lets the decoder's timestamps be read in the stream's time_base, which
    // StorePicture rescales.
    codec_->pkt_timebase = stream->time_base;
    opened = ff::avcodec_open2(codec_, decoder, &options);
  }
  // avcodec_open2 may leave unused entries in options; the copy is freed on both success and
  // failure.
  ff::av_dict_free(&options);
  if (opened < 0) {
    CloseVideoDecoder();
    Fail(llError, Format("Error while opening codec for input file stream #%d", streamIndex_));
    return false;
  }
  if (received_ == nullptr)
    received_ = ff::av_frame_alloc();
  if (picture_ == nullptr)
    picture_ = ff::av_frame_alloc();
  if (packet_ == nullptr)
    packet_ = ff::av_packet_alloc();
  return received_ != nullptr && picture_ != nullptr && packet_ != nullptr;
}

int TFFDecoder::ReceivePicture() {
  const int result = ff::avcodec_receive_frame(codec_, received_);
  if (result == 0) {
    StorePicture();
    return 1;
  }
  // Before draining starts, errors other than EOF fall through to 0. Once endSeen_ is set,
  // anything but EAGAIN ends the stream.
  if (result == AVERROR_EOF || (endSeen_ && result != AVERROR(EAGAIN))) {
    flushFinished_ = true;
    Fail(llInfo, "stream eof reached.");
    return -1;
  }
  return 0; // the decoder wants more input; a damaged picture is skipped the same way
}

int TFFDecoder::ReadAndSend() {
  if (endSeen_) { // drained and still nothing: the decoder holds no more pictures
    flushFinished_ = true;
    Fail(llInfo, "stream eof reached.");
    return -1;
  }
  ReadInterrupt().Start();
  const int read = ff::av_read_frame(FormatContext(), packet_);
  if (read == AVERROR(EAGAIN)) {
    Fail(llInfo, "no data, please try again.");
    return -1;
  }
  // Any other negative result, end of file or read error alike, switches to draining. Returning 0
  // lets the loop receive the pictures the decoder still holds.
  if (read < 0) {
    endSeen_ = true; // an empty packet drains the decoder
    ff::avcodec_send_packet(codec_, nullptr);
    return 0;
  }
  // Packets of other streams are dropped. A refused packet is logged only at verbose level and
  // reading goes on.
  if (packet_->stream_index == streamIndex_) {
    const int sent = ff::avcodec_send_packet(codec_, packet_);
    if (sent < 0 && sent != AVERROR(EAGAIN))
      LogF(llVerbose, "Error while decoding stream #%d: packet refused (%d)", streamIndex_, sent);
  }
  // packet_ is unreferenced on every path past the read, so it can be reused for the next
  // av_read_frame.
  ff::av_packet_unref(packet_);
  return 0;
}

void TFFDecoder::StorePicture() {
  ff::av_frame_unref(picture_);
  ff::av_frame_move_ref(picture_, received_);
  const AVStream *stream = FormatContext()->streams[streamIndex_];
  // The timestamp is tried as best_effort_timestamp, then pts, then pkt_dts. Example: time_base
  // 1/90000, start_time 3600, pts 93600 gives 90000 ticks, which is 1,000,000 µs.
  int64_t pts = picture_->best_effort_timestamp;
  if (pts == AV_NOPTS_VALUE)
    pts = picture_->pts != AV_NOPTS_VALUE ? picture_->pts : picture_->pkt_dts;
  if (pts != AV_NOPTS_VALUE) {
    if (stream->start_time != AV_NOPTS_VALUE)
      pts -= stream->start_time;
    picturePts_ = ff::av_rescale_q(pts, stream->time_base, AV_TIME_BASE_Q);
  } else if (endSeen_ && previousPts_[0] != AV_NOPTS_VALUE && previousPts_[1] != AV_NOPTS_VALUE) {
    picturePts_ = previousPts_[1] + (previousPts_[1] - previousPts_[0]);
  } else {
    picturePts_ = AV_NOPTS_VALUE;
  }
  // The history shifts even when no time was found, so extrapolation needs two known times in a
  // row again.
  previousPts_[0] = previousPts_[1];
  previousPts_[1] = picturePts_;
  pictureReady_ = true;
  LogF(llDebug, "pkt.st_idx=%d, dts=%lld, pts=%lld, flags=%d, pict_type=%d(%s)", streamIndex_,
       static_cast<long long>(picture_->pkt_dts), static_cast<long long>(picture_->pts),
       picture_->flags, static_cast<int>(picture_->pict_type),
       PictureTypeName(picture_->pict_type));
  if (picturePts_ != AV_NOPTS_VALUE)
    LogF(llDebug, "decode PTS: %0.3f", picturePts_ / 1000000.0);
}

// Fails when no picture is ready. On a failed conversion the bitmap is still sized: 0x0 when the
// picture exceeds the pixel limit, with width and height swapped when the turn swaps sides, and as
// decoded otherwise. On success the converter's bitmap is turned upright for the stream.
bool TFFDecoder::CopyToBitmap(TBitmap &bitmap) {
  if (!pictureReady_) {
    Fail(llError, "picture not ready, please decode first");
    return false;
  }
  const int width = picture_->width, height = picture_->height;
  const TUprightTurn turn = UprightTurnOf(FormatContext()->streams[streamIndex_]);
  if (!converter_->ToRGB(picture_->data, picture_->linesize, AVPixelFormat(picture_->format), width,
                         height, true)) {
    if (!PictureSizeAllowed(width, height))
      bitmap.SetSize(0, 0, converter_->BitsPixel());
    else if (SwapsSides(turn))
      bitmap.SetSize(height, width, converter_->BitsPixel());
    else
      bitmap.SetSize(width, height, converter_->BitsPixel());
    Fail(llError, converter_->LastError());
    return false;
  }
  bitmap = TurnedUpright(converter_->Bitmap(), turn);
  return true;
}

} // namespace tarvo
