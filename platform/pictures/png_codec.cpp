#include "platform/pictures/png_codec.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/core/errors.h"
#include "platform/pictures/picture_header.h"
#include "platform/pictures/picture_source.h"
#include "platform/pictures/texture.h"

namespace platform {

namespace {

// libpng reports a fatal error through OnError, which must not return: it keeps the message and
// longjmps to the setjmp of the phase function that called into libpng (ReadHeader, ReadRows,
// WriteRows). Those functions hold no object with a destructor, and the frames between them and
// the longjmp are libpng's own C frames and the plain callbacks below, so the jump skips no
// clean-up. Every C++ object (the pixels, the row table, the messages) lives in the callers,
// above the setjmp frames, and libpng's structures are destroyed there whichever way a phase
// ends.
struct PngState {
  png_structp png = nullptr;
  png_infop info = nullptr;
  PictureSource* source = nullptr;
  FILE* file = nullptr;
  char message[256] = {};
};

void OnError(png_structp png, png_const_charp message) {
  auto* state = static_cast<PngState*>(png_get_error_ptr(png));
  std::snprintf(state->message, sizeof state->message, "%s", message);
  png_longjmp(png, 1);
}

// A warning (an ancillary chunk with a bad CRC, a wrong sRGB profile) leaves a picture that
// decodes; it is not reported.
void OnWarning(png_structp, png_const_charp) {}

void OnRead(png_structp png, png_bytep out, size_t size) {
  auto* state = static_cast<PngState*>(png_get_io_ptr(png));
  if (state->source->Read(out, size) == size) return;
  const int error = state->source->ReadError();
  png_error(png, error ? std::strerror(error) : "the PNG file is cut off");
}

void OnWrite(png_structp png, png_bytep data, size_t size) {
  auto* state = static_cast<PngState*>(png_get_io_ptr(png));
  if (std::fwrite(data, 1, size, state->file) != size) png_error(png, std::strerror(errno));
}

void OnFlush(png_structp png) {
  auto* state = static_cast<PngState*>(png_get_io_ptr(png));
  if (std::fflush(state->file) != 0) png_error(png, std::strerror(errno));
}

// Reads the header and sets the transforms that turn any PNG into 8-bit RGBA: palette and grey
// to RGB, tRNS to alpha, 16 bits to their high byte, an opaque alpha where the file has none, and
// the passes of an interlaced file into whole rows.
bool ReadHeader(PngState& state, png_uint_32& width, png_uint_32& height) {
  if (setjmp(png_jmpbuf(state.png))) return false;
  png_set_read_fn(state.png, &state, OnRead);
  png_read_info(state.png, state.info);
  const int type = png_get_color_type(state.png, state.info);
  if (png_get_bit_depth(state.png, state.info) == 16) png_set_strip_16(state.png);
  png_set_packing(state.png);
  png_set_expand(state.png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA)
    png_set_gray_to_rgb(state.png);
  png_set_filler(state.png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(state.png);
  png_read_update_info(state.png, state.info);
  width = png_get_image_width(state.png, state.info);
  height = png_get_image_height(state.png, state.info);
  if (png_get_rowbytes(state.png, state.info) != size_t{width} * 4)
    png_error(state.png, "the PNG file does not decode to RGBA rows");
  return true;
}

// The rows only: what follows the image data (text, time, a missing end chunk) is not read, so
// a picture whose pixels are whole decodes.
bool ReadRows(PngState& state, png_bytepp rows) {
  if (setjmp(png_jmpbuf(state.png))) return false;
  png_read_image(state.png, rows);
  return true;
}

bool WriteRows(PngState& state, const Texture& texture, png_bytepp rows) {
  if (setjmp(png_jmpbuf(state.png))) return false;
  png_set_write_fn(state.png, &state, OnWrite, OnFlush);
  png_set_IHDR(state.png, state.info, static_cast<png_uint_32>(texture.width),
               static_cast<png_uint_32>(texture.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(state.png, state.info);
  png_write_image(state.png, rows);
  png_write_end(state.png, nullptr);
  return true;
}

std::vector<png_bytep> RowTable(uint8_t* pixels, size_t width, size_t height) {
  std::vector<png_bytep> rows(height);
  for (size_t y = 0; y < height; ++y) rows[y] = pixels + y * width * 4;
  return rows;
}

}  // namespace

void PngCodec::Decode(PictureSource& source, Texture& out) {
  const std::string& label = source.Label();
  PngState state;
  state.source = &source;
  state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, OnError, OnWarning);
  if (state.png) state.info = png_create_info_struct(state.png);
  struct Release {
    PngState& state;
    ~Release() { png_destroy_read_struct(&state.png, &state.info, nullptr); }
  } release{state};
  if (!state.info) throw IOError("cannot read picture '" + label + "': out of memory");

  png_uint_32 width = 0, height = 0;
  if (!ReadHeader(state, width, height))
    throw IOError("cannot read picture '" + label + "': " + state.message);
  // libpng read the same IHDR as the header check; the limit is asked again right before the
  // allocation it guards.
  if (width == 0 || height == 0 || width > PictureHeader::kMaxSide ||
      height > PictureHeader::kMaxSide || uint64_t{width} * height > PictureHeader::kMaxPixels)
    throw IOError("cannot read picture '" + label + "': the PNG size is over the limit");
  std::vector<uint8_t> pixels(size_t{width} * height * 4);
  std::vector<png_bytep> rows = RowTable(pixels.data(), width, height);
  if (!ReadRows(state, rows.data()))
    throw IOError("cannot read picture '" + label + "': " + state.message);
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.rgba = std::move(pixels);
}

void PngCodec::Write(const Texture& texture, const std::string& path) {
  if (texture.width <= 0 || texture.height <= 0 ||
      texture.rgba.size() < static_cast<size_t>(texture.width) * texture.height * 4)
    throw IOError("cannot write '" + path + "': the picture has no pixels");
  PngState state;
  state.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, OnError, OnWarning);
  if (state.png) state.info = png_create_info_struct(state.png);
  struct Release {
    PngState& state;
    ~Release() {
      png_destroy_write_struct(&state.png, &state.info);
      if (state.file) std::fclose(state.file);
    }
  } release{state};
  if (!state.info) throw IOError("cannot write '" + path + "': out of memory");
  state.file = std::fopen(path.c_str(), "wb");
  if (!state.file) throw IOError("cannot write '" + path + "': " + std::strerror(errno));

  // libpng reads the rows it writes, never changes them.
  std::vector<png_bytep> rows =
      RowTable(const_cast<uint8_t*>(texture.rgba.data()), static_cast<size_t>(texture.width),
               static_cast<size_t>(texture.height));
  std::string failure;
  if (!WriteRows(state, texture, rows.data())) failure = state.message;
  FILE* file = state.file;
  state.file = nullptr;
  if (std::fclose(file) != 0 && failure.empty()) failure = std::strerror(errno);
  if (!failure.empty()) {
    std::remove(path.c_str());
    throw IOError("cannot write '" + path + "': " + failure);
  }
}

}  // namespace platform
