#include "platform/pictures/jpeg_codec.h"

// jpeglib.h needs size_t and FILE declared before it.
#include <cstddef>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/pictures/picture_header.h"
#include "platform/pictures/picture_source.h"
#include "platform/pictures/texture.h"

namespace platform {

namespace {

constexpr size_t kInputChunk = 16384;

// libjpeg reports a fatal error through its error manager's error_exit, which must not return:
// OnErrorExit keeps the message and longjmps to the setjmp of the phase function that called
// into libjpeg (ReadHeader, ReadRows). Those functions hold no object with a destructor, and the
// frames between them and the longjmp are libjpeg's C frames and the plain source callbacks
// below, so the jump skips no clean-up (libjpeg's own documented way out of error_exit). Every
// C++ object lives in Decode, above the setjmp frames, and it destroys the decompressor however a
// phase ends.
struct JpegState {
  jpeg_decompress_struct decoder{};
  jpeg_error_mgr errors{};
  jpeg_source_mgr input{};
  std::jmp_buf jump;
  PictureSource* source = nullptr;
  char message[JMSG_LENGTH_MAX] = {};
  JOCTET buffer[kInputChunk];
};

JpegState& StateOf(j_common_ptr decoder) {
  return *static_cast<JpegState*>(decoder->client_data);
}

void OnErrorExit(j_common_ptr decoder) {
  JpegState& state = StateOf(decoder);
  decoder->err->format_message(decoder, state.message);
  std::longjmp(state.jump, 1);
}

// Warnings (corrupt data that libjpeg skips, a file cut off that it ends itself) leave a picture
// that decodes; they are not printed.
void OnMessage(j_common_ptr) {}

void OnInit(j_decompress_ptr) {}
void OnTerm(j_decompress_ptr) {}

// A file that ends early gets an end-of-image marker, as libjpeg's own sources do: the rows not
// in the file come out grey instead of the whole picture failing.
boolean OnFill(j_decompress_ptr decoder) {
  JpegState& state = StateOf(reinterpret_cast<j_common_ptr>(decoder));
  size_t got = state.source->Read(state.buffer, kInputChunk);
  if (got == 0) {
    WARNMS(decoder, JWRN_JPEG_EOF);
    state.buffer[0] = 0xFF;
    state.buffer[1] = JPEG_EOI;
    got = 2;
  }
  state.input.next_input_byte = state.buffer;
  state.input.bytes_in_buffer = got;
  return TRUE;
}

void OnSkip(j_decompress_ptr decoder, long count) {
  JpegState& state = StateOf(reinterpret_cast<j_common_ptr>(decoder));
  if (count <= 0) return;
  auto left = static_cast<size_t>(count);
  while (left > state.input.bytes_in_buffer) {
    left -= state.input.bytes_in_buffer;
    OnFill(decoder);
  }
  state.input.next_input_byte += left;
  state.input.bytes_in_buffer -= left;
}

// Sets up the decompressor and reads the markers up to the first scan; RGBA out.
bool ReadHeader(JpegState& state) {
  if (setjmp(state.jump)) return false;
  jpeg_create_decompress(&state.decoder);
  state.decoder.client_data = &state;
  state.input.init_source = OnInit;
  state.input.fill_input_buffer = OnFill;
  state.input.skip_input_data = OnSkip;
  state.input.resync_to_restart = jpeg_resync_to_restart;
  state.input.term_source = OnTerm;
  state.decoder.src = &state.input;
  jpeg_read_header(&state.decoder, TRUE);
  if (state.decoder.jpeg_color_space == JCS_CMYK || state.decoder.jpeg_color_space == JCS_YCCK) {
    std::snprintf(state.message, sizeof state.message,
                  "CMYK and YCCK JPEG pictures are not supported");
    return false;
  }
  state.decoder.out_color_space = JCS_EXT_RGBA;
  jpeg_calc_output_dimensions(&state.decoder);
  return true;
}

bool ReadRows(JpegState& state, uint8_t* pixels) {
  if (setjmp(state.jump)) return false;
  jpeg_start_decompress(&state.decoder);
  const size_t stride = size_t{state.decoder.output_width} * 4;
  while (state.decoder.output_scanline < state.decoder.output_height) {
    JSAMPROW row = pixels + size_t{state.decoder.output_scanline} * stride;
    jpeg_read_scanlines(&state.decoder, &row, 1);
  }
  jpeg_finish_decompress(&state.decoder);
  return true;
}

}  // namespace

void JpegCodec::Decode(PictureSource& source, Texture& out) {
  const std::string& label = source.Label();
  // Some 16 KiB of input buffer: on the heap, since pictures are decoded on pool threads too.
  auto state = std::make_unique<JpegState>();
  state->source = &source;
  state->decoder.err = jpeg_std_error(&state->errors);
  state->errors.error_exit = OnErrorExit;
  state->errors.output_message = OnMessage;
  state->decoder.client_data = state.get();
  struct Release {
    JpegState& state;
    // Safe on a decompressor that was never created: it frees only what libjpeg allocated.
    ~Release() { jpeg_destroy_decompress(&state.decoder); }
  } release{*state};

  if (!ReadHeader(*state)) throw IOError("cannot read picture '" + label + "': " + state->message);
  const JDIMENSION width = state->decoder.output_width, height = state->decoder.output_height;
  // The header check read the size from the first frame header, as libjpeg did; the limit is
  // asked again right before the allocation it guards.
  if (width == 0 || height == 0 || width > PictureHeader::kMaxSide ||
      height > PictureHeader::kMaxSide || uint64_t{width} * height > PictureHeader::kMaxPixels)
    throw IOError("cannot read picture '" + label + "': the JPEG size is over the limit");
  std::vector<uint8_t> pixels(size_t{width} * height * 4);
  if (!ReadRows(*state, pixels.data()))
    throw IOError("cannot read picture '" + label + "': " + state->message);
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.rgba = std::move(pixels);
}

}  // namespace platform
