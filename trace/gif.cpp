// A looping GIF of frames of one size, each stored as the rectangle that changed.
#include "gif.h"

#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "moviefigures.h"

namespace cycloid {

namespace {

constexpr int PaletteSize = 256;

QRgb Mix(QRgb a, QRgb b, double f) {
  const auto channel = [&](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * f)); };
  return qRgb(channel(qRed(a), qRed(b)), channel(qGreen(a), qGreen(b)),
              channel(qBlue(a), qBlue(b)));
}

int Distance(QRgb a, QRgb b) {
  const int r = qRed(a) - qRed(b), g = qGreen(a) - qGreen(b), bl = qBlue(a) - qBlue(b);
  return r * r + g * g + bl * bl;
}

std::string Reason(int error) {
  const char* text = GifErrorString(error);
  return text ? text : "failed";
}

void Check(int status, const GifFileType* gif, const char* what) {
  if (status == GIF_OK) return;
  throw std::runtime_error(std::string("GIF encoder: ") + what + ": " + Reason(gif->Error));
}

}  // namespace

// GIF's LZW compression of a frame's palette indexes, code for code as giflib's own encoder
// writes it, with the dictionary in a table indexed by prefix code and pixel instead of giflib's
// hash table, which took half the time of a movie whose frames change over large areas.
class TLzwEncoder {
 public:
  TLzwEncoder() : m_table(MaxCode * 256, 0) {}

  /// The compressed pixels as GIF data sub-blocks (a length byte, then up to 255 bytes), without
  /// the leading code size and the closing empty block.
  std::string Encode(const std::vector<std::uint8_t>& pixels) {
    m_blocks.clear();
    m_bits = 0;
    m_pending = 0;
    Reset();
    Output(ClearCode);
    if (!pixels.empty()) {
      std::uint32_t code = pixels[0];
      for (std::size_t i = 1; i < pixels.size(); ++i) {
        const std::uint32_t key = code << 8 | pixels[i];
        if (const std::uint32_t entry = m_table[key]; entry >> 12 == m_generation) {
          code = entry & 0xFFF;
          continue;
        }
        Output(code);
        code = pixels[i];
        if (m_next >= MaxCode - 1) {
          Output(ClearCode);
          Reset();
        } else {
          m_table[key] = m_generation << 12 | m_next++;
        }
      }
      Output(code);
    }
    Output(EndCode);
    while (m_bits > 0) {
      Byte(static_cast<std::uint8_t>(m_pending & 0xFF));
      m_pending >>= 8;
      m_bits = std::max(0, m_bits - 8);
    }
    return std::move(m_blocks);
  }

 private:
  static constexpr std::uint32_t MaxCode = 4096;  // codes have at most 12 bits
  static constexpr std::uint32_t ClearCode = 256, EndCode = 257;

  void Reset() {
    m_next = EndCode + 1;
    m_width = 9;
    m_limit = 1u << m_width;
    // A new generation empties the table without touching it, until the stamps run out.
    if (++m_generation == 1u << 20) {
      std::fill(m_table.begin(), m_table.end(), 0);
      m_generation = 1;
    }
  }

  void Output(std::uint32_t code) {
    m_pending |= static_cast<std::uint64_t>(code) << m_bits;
    m_bits += m_width;
    while (m_bits >= 8) {
      Byte(static_cast<std::uint8_t>(m_pending & 0xFF));
      m_pending >>= 8;
      m_bits -= 8;
    }
    if (m_next >= m_limit) m_limit = 1u << ++m_width;
  }

  void Byte(std::uint8_t byte) {
    if (m_blocks.size() % 256 == 0) m_blocks.push_back('\0');
    m_blocks.push_back(static_cast<char>(byte));
    ++m_blocks[m_blocks.size() - 1 - (m_blocks.size() - 1) % 256];
  }

  std::vector<std::uint32_t> m_table;  ///< generation << 12 | code, by prefix << 8 | pixel
  std::uint32_t m_generation = 0;      ///< entries of other generations are empty
  std::uint32_t m_next = 0;            ///< the code the next new string gets
  int m_width = 9;                     ///< bits per code
  std::uint32_t m_limit = 0;           ///< 1 << m_width
  std::uint64_t m_pending = 0;         ///< bits not yet written, the first in the lowest
  int m_bits = 0;                      ///< how many of them
  std::string m_blocks;
};

void TGifMovie::TCloser::operator()(GifFileType* gif) const {
  int error = 0;
  EGifCloseFile(gif, &error);
}

std::vector<QRgb> MoviePalette(QRgb windowColour) {
  const QRgb pure[] = {windowColour,    qRgb(0, 0, 0),   qRgb(0, 0, 128),
                       qRgb(255, 0, 0), qRgb(0, 128, 0), qRgb(255, 255, 0)};
  std::vector<QRgb> palette(std::begin(pure), std::end(pure));
  // Smoothed edges mix two colours: the track's rim with the window colour, a disc with either,
  // two discs where they overlap.
  for (std::size_t a = 0; a < std::size(pure); ++a) {
    for (std::size_t b = a + 1; b < std::size(pure); ++b) {
      for (int k = 1; k < 16; ++k)
        palette.push_back(Mix(pure[a], pure[b], k / 16.0));
    }
  }
  // The rim's edge and the text are the most common mixture: finer steps there.
  for (int k = 1; k < 32; k += 2)
    palette.push_back(Mix(pure[0], pure[1], k / 32.0));
  return palette;
}

TGifMovie::TGifMovie(QSize size, QRgb windowColour)
    : m_size(size),
      m_palette(MoviePalette(windowColour)),
      m_transparent(static_cast<std::uint8_t>(PaletteSize - 1)),
      m_lzw(std::make_unique<TLzwEncoder>()) {}

TGifMovie::~TGifMovie() = default;

std::uint8_t TGifMovie::IndexOf(QRgb colour) {
  colour |= 0xFF000000;
  if (const auto known = m_indexes.find(colour); known != m_indexes.end()) return known->second;
  std::size_t best = 0;
  for (std::size_t i = 1; i < m_palette.size(); ++i)
    if (Distance(m_palette[i], colour) < Distance(m_palette[best], colour)) best = i;
  return m_indexes[colour] = static_cast<std::uint8_t>(best);
}

void TGifMovie::AddFrame(const QImage& frame, long long hundredths) {
  const QImage picture =
      frame.format() == QImage::Format_RGB32 ? frame : frame.convertToFormat(QImage::Format_RGB32);
  // Too soon after the frame shown last: browsers would hold it longer than it stands for.
  if (m_pending && hundredths - m_pending->Start < ShortestFrame) return;

  // The rectangle that differs from what the GIF shows; unchanged pixels in it are transparent.
  int top = 0, bottom = m_size.height() - 1, left = 0, right = m_size.width() - 1;
  if (!m_shown.isNull()) {
    const auto rowBytes = static_cast<std::size_t>(m_size.width()) * 4;
    const auto same = [&](int y) {
      return std::memcmp(picture.constScanLine(y), m_shown.constScanLine(y), rowBytes) == 0;
    };
    while (top <= bottom && same(top))
      ++top;
    if (top > bottom) return;  // nothing changed: the frame shown goes on
    while (same(bottom))
      --bottom;
    left = m_size.width();
    right = -1;
    for (int y = top; y <= bottom; ++y) {
      const auto* now = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
      const auto* was = reinterpret_cast<const QRgb*>(m_shown.constScanLine(y));
      for (int x = 0; x < left; ++x) {
        if (now[x] != was[x]) {
          left = x;
          break;
        }
      }
      for (int x = m_size.width() - 1; x > right; --x) {
        if (now[x] != was[x]) {
          right = x;
          break;
        }
      }
    }
  }
  TFrame next{left, top, right - left + 1, bottom - top + 1, {}, hundredths};
  next.Pixels.resize(static_cast<std::size_t>(next.Width) * static_cast<std::size_t>(next.Height));
  const bool first = m_shown.isNull();
  if (first) m_shown = QImage(m_size, QImage::Format_RGB32);
  std::uint8_t* out = next.Pixels.data();
  // Neighbouring pixels mostly share a colour: the last one looked up is kept at hand.
  QRgb lastColour = 0;
  std::uint8_t lastIndex = IndexOf(lastColour);
  for (int y = top; y <= bottom; ++y) {
    const auto* now = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    auto* was = reinterpret_cast<QRgb*>(m_shown.scanLine(y));
    for (int x = left; x <= right; ++x) {
      if (!first && now[x] == was[x]) {
        *out++ = m_transparent;
        continue;
      }
      if (now[x] != lastColour) {
        lastColour = now[x];
        lastIndex = IndexOf(lastColour);
      }
      *out++ = lastIndex;
      was[x] = now[x];
    }
  }
  if (m_pending) Write(*m_pending, hundredths - m_pending->Start);
  m_pending = std::move(next);
}

void TGifMovie::Write(const TFrame& frame, long long hundredths) {
  int error = 0;
  GifFileType* gif = m_gif.get();
  if (!gif) {
    // The screen, its palette, and the loop for ever (Netscape's application extension).
    gif = EGifOpen(
        this,
        [](GifFileType* file, const GifByteType* bytes, int count) {
          static_cast<TGifMovie*>(file->UserData)
              ->m_file.append(reinterpret_cast<const char*>(bytes),
                              static_cast<std::size_t>(count));
          return count;
        },
        &error);
    if (!gif) throw std::runtime_error("GIF encoder: " + Reason(error));
    m_gif.reset(gif);
    std::vector<GifColorType> colours(PaletteSize);
    for (std::size_t i = 0; i < m_palette.size() && i < colours.size(); ++i) {
      colours[i] = {static_cast<GifByteType>(qRed(m_palette[i])),
                    static_cast<GifByteType>(qGreen(m_palette[i])),
                    static_cast<GifByteType>(qBlue(m_palette[i]))};
    }
    EGifSetGifVersion(gif, true);  // GIF89a: delays, transparency and the loop
    ColorMapObject* map = GifMakeMapObject(PaletteSize, colours.data());
    const int status = EGifPutScreenDesc(gif, m_size.width(), m_size.height(), 8, 0, map);
    GifFreeMapObject(map);
    Check(status, gif, "screen");
    const GifByteType loop[] = {1, 0, 0};  // sub-block 1, repeat count 0: for ever
    Check(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE), gif, "loop");
    Check(EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0"), gif, "loop");
    Check(EGifPutExtensionBlock(gif, 3, loop), gif, "loop");
    Check(EGifPutExtensionTrailer(gif), gif, "loop");
  }
  // A frame longer than a delay can hold goes on as frames of one unchanged pixel.
  const TFrame still{0, 0, 1, 1, {m_transparent}, 0};
  const TFrame* shown = &frame;
  do {
    const long long part = std::clamp<long long>(hundredths, 0, GifLongestDelay);
    hundredths -= part;
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;  // later frames draw over this one
    control.UserInputFlag = false;
    control.DelayTime = static_cast<int>(part);
    control.TransparentColor = m_transparent;
    GifByteType extension[4];
    const auto length = EGifGCBToExtension(&control, extension);
    Check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension), gif,
          "frame delay");
    Check(
        EGifPutImageDesc(gif, shown->Left, shown->Top, shown->Width, shown->Height, false, nullptr),
        gif, "frame");
    const std::string blocks = m_lzw->Encode(shown->Pixels);
    const auto* bytes = reinterpret_cast<const GifByteType*>(blocks.data());
    for (std::size_t at = 0; at < blocks.size(); at += 256)
      Check(EGifPutCodeNext(gif, bytes + at), gif, "frame");
    Check(EGifPutCodeNext(gif, nullptr), gif, "frame");
    shown = &still;
  } while (hundredths > 0);
}

std::string TGifMovie::Finish(long long endHundredths) {
  if (m_pending) {
    Write(*m_pending, std::max<long long>(endHundredths - m_pending->Start, ShortestFrame));
    m_pending.reset();
  }
  if (!m_gif) throw std::runtime_error("GIF encoder: a movie needs a frame");
  int error = 0;
  if (EGifCloseFile(m_gif.release(), &error) != GIF_OK)
    throw std::runtime_error("GIF encoder: " + Reason(error));
  return std::move(m_file);
}

}  // namespace cycloid
