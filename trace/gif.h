// A looping GIF of frames of one size, each stored as the rectangle that changed, encoded with
// giflib and a table-driven LZW.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <QImage>
#include <QSize>

struct GifFileType;

namespace cycloid {

class TLzwEncoder;

/// The most pixels a GIF's picture has a side: its sizes are 16-bit numbers.
inline constexpr int GifLargestSide = 65'535;

/// Browsers show a frame of 0 or 1 hundredths of a second for 10 of them; shorter frames than
/// this are left out, so that the movie keeps its time.
inline constexpr int ShortestFrame = 2;

/// The colours a movie's palette holds: the scene's own exactly, and steps between each two of
/// them for the smoothed edges. The window colour comes first.
std::vector<QRgb> MoviePalette(QRgb windowColour);

/// Collects frames of one size and encodes them with giflib. Frames come in time order, each
/// with the time it starts at in hundredths of a second (rounded from the simulated time, so
/// that rounding does not add up); the GIF shows each until the next one starts.
class TGifMovie {
 public:
  TGifMovie(QSize size, QRgb windowColour);
  ~TGifMovie();
  TGifMovie(const TGifMovie&) = delete;
  TGifMovie& operator=(const TGifMovie&) = delete;

  /// Adds a picture of the movie's size starting at `hundredths`.
  void AddFrame(const QImage& frame, long long hundredths);
  /// The whole GIF file, the last frame ending at `endHundredths`. Throws std::runtime_error
  /// when giflib fails.
  std::string Finish(long long endHundredths);

 private:
  struct TFrame {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    std::vector<std::uint8_t> Pixels;  ///< palette indexes; Transparent where unchanged
    long long Start = 0;               ///< hundredths of a second
  };

  std::uint8_t IndexOf(QRgb colour);
  /// Puts a frame into the file, shown for `hundredths`.
  void Write(const TFrame& frame, long long hundredths);

  QSize m_size;
  std::vector<QRgb> m_palette;
  std::uint8_t m_transparent;
  std::unordered_map<QRgb, std::uint8_t> m_indexes;  ///< colours met so far and their entries
  QImage m_shown;                                    ///< the picture the GIF shows so far
  std::optional<TFrame> m_pending;                   ///< the frame shown last, until its end
  struct TCloser {
    void operator()(GifFileType* gif) const;
  };
  std::unique_ptr<TLzwEncoder> m_lzw;
  // Declared first, so that it outlives m_gif: closing an unfinished movie (one given up midway)
  // still writes its trailer into it.
  std::string m_file;                           ///< what giflib wrote so far
  std::unique_ptr<GifFileType, TCloser> m_gif;  ///< open from the first frame written
};

}  // namespace cycloid
