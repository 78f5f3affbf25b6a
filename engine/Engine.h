#pragma once
// The engine as its users see it: the encoder component and the records it exchanges, the media
// probe and frame capture, the drawable picture, binding the libraries and the log. Neither an
// FFmpeg header nor a pipeline stage comes with it.

#include "engine/binding/FFBase.h"
#include "engine/binding/FFException.h"
#include "engine/binding/FFLoad.h"
#include "engine/binding/FFLog.h"
#include "engine/binding/FFLogLevel.h"
#include "engine/binding/FFUtils.h"
#include "engine/encoder/FFEncode.h"
#include "engine/encoder/FFRecords.h"
#include "engine/pipeline/FFBitmap.h"
#include "engine/probe/FFDecode.h"
#include "engine/probe/FFFrameCapture.h"
