/*
 * Declares each bound FFmpeg function as a pointer variable in tarvo::ff. Every library's names
 * sit in an X-macro list. TARVO_FF_POINTER expands each name into an inline pointer whose type is
 * taken from the C declaration in the FFmpeg headers. All pointers start null and stay null until
 * something assigns them. Because the lists are macros, other code can expand the same names with
 * a different X, and the set of names declared here and the set that can be bound cannot drift
 * apart.
 */
#pragma once
// The FFmpeg functions the engine calls, bound at run time by the loader (FFLoad).
//
// Engine code includes this header and calls FFmpeg only as ff::name(...); the FFmpeg headers
// give the types and signatures, nothing links against the libraries. Each library has one
// list below: every name in a list is required, so a library missing one is refused whole.
// To call a new FFmpeg function, add its name to the list of the library that exports it.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavdevice/avdevice.h>
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/channel_layout.h>
#include <libavutil/cpu.h>
#include <libavutil/dict.h>
#include <libavutil/display.h>
#include <libavutil/eval.h>
#include <libavutil/imgutils.h>
#include <libavutil/intreadwrite.h>
#include <libavutil/opt.h>
#include <libavutil/parseutils.h>
#include <libavutil/pixdesc.h>
#include <libavutil/samplefmt.h>
#include <libavutil/time.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

// Each list is an X-macro: the caller passes a macro X, and the list expands to X(name) once per
// entry. The avcodec names cover finding decoders and encoders, creating, opening and freeing
// codec contexts, and copying parameters between streams and contexts. They include the send and
// receive calls that turn packets into frames and frames into packets. The rest handle packets:
// allocation, freeing, cloning, moving, side data and timestamp rescaling.
#define TARVO_AVCODEC_FUNCTIONS(X)                                                                 \
  X(avcodec_version)                                                                               \
  X(avcodec_find_decoder)                                                                          \
  X(avcodec_find_encoder)                                                                          \
  X(avcodec_find_encoder_by_name)                                                                  \
  X(avcodec_get_class)                                                                             \
  X(avcodec_alloc_context3)                                                                        \
  X(avcodec_free_context)                                                                          \
  X(avcodec_parameters_to_context)                                                                 \
  X(avcodec_parameters_from_context)                                                               \
  X(avcodec_open2)                                                                                 \
  X(avcodec_send_packet)                                                                           \
  X(avcodec_receive_frame)                                                                         \
  X(avcodec_send_frame)                                                                            \
  X(avcodec_receive_packet)                                                                        \
  X(avcodec_get_name)                                                                              \
  X(av_packet_alloc)                                                                               \
  X(av_packet_free)                                                                                \
  X(av_packet_unref)                                                                               \
  X(av_packet_rescale_ts)                                                                          \
  X(avcodec_find_best_pix_fmt_of_list)                                                             \
  X(av_packet_get_side_data)                                                                       \
  X(avcodec_parameters_copy)                                                                       \
  X(av_packet_clone)                                                                               \
  X(av_packet_move_ref)                                                                            \
  X(avcodec_string)

// Only avdevice_version is listed. The device library therefore counts as usable as soon as it
// exports that one name.
#define TARVO_AVDEVICE_FUNCTIONS(X) X(avdevice_version)

// Graph allocation, filter lookup and creation, chain parsing and configuration, the calls
// FilterChain uses. The buffer source and sink calls feed frames in and take them out. They also
// fix the sink's audio frame size and read back the sink's time base, frame rate, size and aspect
// ratio.
#define TARVO_AVFILTER_FUNCTIONS(X)                                                                \
  X(avfilter_version)                                                                              \
  X(avfilter_get_by_name)                                                                          \
  X(avfilter_graph_alloc)                                                                          \
  X(avfilter_graph_free)                                                                           \
  X(avfilter_graph_create_filter)                                                                  \
  X(avfilter_graph_parse_ptr)                                                                      \
  X(avfilter_graph_config)                                                                         \
  X(avfilter_inout_alloc)                                                                          \
  X(avfilter_inout_free)                                                                           \
  X(avfilter_link)                                                                                 \
  X(av_buffersrc_add_frame_flags)                                                                  \
  X(av_buffersink_get_frame)                                                                       \
  X(av_buffersink_set_frame_size)                                                                  \
  X(av_buffersink_get_time_base)                                                                   \
  X(av_buffersink_get_frame_rate)                                                                  \
  X(av_buffersink_get_w)                                                                           \
  X(av_buffersink_get_h)                                                                           \
  X(av_buffersink_get_sample_aspect_ratio)

// Demuxing covers opening input, reading stream info, choosing the best stream, reading packets
// and seeking. Muxing covers output contexts, new streams, the header, interleaved writing and the
// trailer. The AVIO names cover byte-level output, including contexts created with
// avio_alloc_context. The rest match stream specifiers and file extensions and query codec
// support.
#define TARVO_AVFORMAT_FUNCTIONS(X)                                                                \
  X(avformat_version)                                                                              \
  X(avformat_alloc_context)                                                                        \
  X(avformat_free_context)                                                                         \
  X(avformat_open_input)                                                                           \
  X(avformat_close_input)                                                                          \
  X(avformat_find_stream_info)                                                                     \
  X(avformat_alloc_output_context2)                                                                \
  X(avformat_new_stream)                                                                           \
  X(avformat_write_header)                                                                         \
  X(avformat_get_class)                                                                            \
  X(av_find_best_stream)                                                                           \
  X(av_find_input_format)                                                                          \
  X(av_read_frame)                                                                                 \
  X(avformat_seek_file)                                                                            \
  X(av_interleaved_write_frame)                                                                    \
  X(av_write_trailer)                                                                              \
  X(av_guess_frame_rate)                                                                           \
  X(avio_open2)                                                                                    \
  X(avio_closep)                                                                                   \
  X(avio_size)                                                                                     \
  X(avformat_match_stream_specifier)                                                               \
  X(av_guess_codec)                                                                                \
  X(avio_write)                                                                                    \
  X(avio_flush)                                                                                    \
  X(avio_seek)                                                                                     \
  X(avio_alloc_context)                                                                            \
  X(avio_context_free)                                                                             \
  X(avformat_query_codec)                                                                          \
  X(av_match_ext)                                                                                  \
  X(av_stream_get_side_data)

// Grouped by use: logging and error text; memory; dictionaries and AVOptions; frame allocation,
// referencing and copying; pixel and sample format names; and channel layouts. Rational and time
// arithmetic, and the parsing of times, video sizes, rates and ratios, follow. The list ends with
// CPU-flag control and a sleep call.
#define TARVO_AVUTIL_FUNCTIONS(X)                                                                  \
  X(avutil_version)                                                                                \
  X(av_log)                                                                                        \
  X(av_log_set_callback)                                                                           \
  X(av_log_set_level)                                                                              \
  X(av_log_get_level)                                                                              \
  X(av_strerror)                                                                                   \
  X(av_malloc)                                                                                     \
  X(av_freep)                                                                                      \
  X(av_strdup)                                                                                     \
  X(av_dict_set)                                                                                   \
  X(av_dict_get)                                                                                   \
  X(av_dict_copy)                                                                                  \
  X(av_dict_free)                                                                                  \
  X(av_display_rotation_get)                                                                       \
  X(av_dict_count)                                                                                 \
  X(av_opt_set)                                                                                    \
  X(av_opt_find)                                                                                   \
  X(av_frame_alloc)                                                                                \
  X(av_frame_free)                                                                                 \
  X(av_frame_unref)                                                                                \
  X(av_frame_ref)                                                                                  \
  X(av_frame_clone)                                                                                \
  X(av_frame_get_buffer)                                                                           \
  X(av_frame_make_writable)                                                                        \
  X(av_get_pix_fmt)                                                                                \
  X(av_get_pix_fmt_name)                                                                           \
  X(av_pix_fmt_desc_get)                                                                           \
  X(av_get_sample_fmt_name)                                                                        \
  X(av_get_bytes_per_sample)                                                                       \
  X(av_channel_layout_default)                                                                     \
  X(av_channel_layout_from_mask)                                                                   \
  X(av_channel_layout_describe)                                                                    \
  X(av_channel_layout_uninit)                                                                      \
  X(av_channel_layout_copy)                                                                        \
  X(av_rescale_q)                                                                                  \
  X(av_parse_time)                                                                                 \
  X(av_parse_video_size)                                                                           \
  X(av_parse_video_rate)                                                                           \
  X(av_parse_ratio)                                                                                \
  X(av_d2q)                                                                                        \
  X(av_gettime_relative)                                                                           \
  X(av_strtod)                                                                                     \
  X(av_max_alloc)                                                                                  \
  X(av_get_cpu_flags)                                                                              \
  X(av_parse_cpu_caps)                                                                             \
  X(av_force_cpu_flags)                                                                            \
  X(av_channel_layout_from_string)                                                                 \
  X(av_channel_layout_compare)                                                                     \
  X(av_frame_move_ref)                                                                             \
  X(av_find_nearest_q_idx)                                                                         \
  X(av_opt_set_dict2)                                                                              \
  X(av_usleep)                                                                                     \
  X(av_reduce)                                                                                     \
  X(av_frame_copy_props)

// Only version, class, allocation and freeing are listed. No conversion call is bound, so code can
// reach this library only through those four names.
#define TARVO_SWRESAMPLE_FUNCTIONS(X)                                                              \
  X(swresample_version)                                                                            \
  X(swr_get_class)                                                                                 \
  X(swr_alloc)                                                                                     \
  X(swr_free)

// Covers the class, context creation (cached or plain), the scaling call and freeing.
#define TARVO_SWSCALE_FUNCTIONS(X)                                                                 \
  X(swscale_version)                                                                               \
  X(sws_get_class)                                                                                 \
  X(sws_getCachedContext)                                                                          \
  X(sws_scale)                                                                                     \
  X(sws_freeContext)                                                                               \
  X(sws_alloc_context)

namespace tarvo::ff {

// decltype(&::name) is the exact type of the C function declared by the FFmpeg headers, so
// ff::name(args) is checked against the real signature at compile time. inline makes each pointer
// a single variable shared by every translation unit that includes this header, so an assignment
// made anywhere is seen everywhere. Every pointer starts null, so calls must come only after the
// pointers have been set.
#define TARVO_FF_POINTER(name) inline decltype(&::name) name = nullptr;
// Inside tarvo::ff each variable hides the global C function of the same name. That is why the
// macro names the C function through the global qualifier ::name and not plain name.
TARVO_AVCODEC_FUNCTIONS(TARVO_FF_POINTER)
TARVO_AVDEVICE_FUNCTIONS(TARVO_FF_POINTER)
TARVO_AVFILTER_FUNCTIONS(TARVO_FF_POINTER)
TARVO_AVFORMAT_FUNCTIONS(TARVO_FF_POINTER)
TARVO_AVUTIL_FUNCTIONS(TARVO_FF_POINTER)
TARVO_SWRESAMPLE_FUNCTIONS(TARVO_FF_POINTER)
TARVO_SWSCALE_FUNCTIONS(TARVO_FF_POINTER)
#undef TARVO_FF_POINTER

} // namespace tarvo::ff
