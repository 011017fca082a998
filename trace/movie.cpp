// An animation of a run as a looping GIF, written with giflib.
#include "movie.h"

#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "chart.h"
#include "scene.h"
#include "theory.h"
#include "wording.h"

namespace cycloid {

namespace {

constexpr int PaletteSize = 256;
constexpr int LongestDelay = 65'535;  // hundredths: what the file format can hold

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
    const long long part = std::clamp<long long>(hundredths, 0, LongestDelay);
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

namespace {

// The window's client area.
constexpr QSize ClientSize(781, 626);
// A lesson's chart beside each scene, as wide as this at the scene's scale.
constexpr int LessonChartWidth = 560;

// How large each track's row is drawn: one at the window's size, more shrunk to fit a screen.
double RowScale(std::size_t rows) { return rows <= 1 ? 1.0 : rows == 2 ? 0.75 : 0.6; }

QSize FrameSize(TMovieStyle style, std::size_t rows) {
  if (style == TMovieStyle::Window) return ClientSize;
  const double scale = RowScale(rows);
  const int rowHeight = static_cast<int>(std::lround(ClientSize.height() * scale));
  const int width = static_cast<int>(std::lround((ClientSize.width() + LessonChartWidth) * scale));
  const int height = rowHeight * static_cast<int>(rows);
  // A strip on top for the clock: at least 5 % of the frame's height, and then some.
  return {width, height + std::max(56, height * 9 / 100)};
}

}  // namespace

TMovieRecorder::TMovieRecorder(const TTraceOptions& options)
    : m_options(options),
      m_frame(FrameSize(options.MovieStyle,
                        options.MovieStyle == TMovieStyle::Lesson ? options.Tracks.size() : 1),
              QImage::Format_RGB32),
      m_gif(m_frame.size(), ToQColor(clBtnFace).rgb()) {
  const std::size_t rows = options.MovieStyle == TMovieStyle::Lesson ? options.Tracks.size() : 1;
  for (std::size_t i = 0; i < rows; ++i) {
    m_canvases.push_back(std::make_unique<TQtCanvas>());
    m_arcs.emplace_back();
  }
  if (options.MovieStyle == TMovieStyle::Lesson) m_scene = QImage(ClientSize, QImage::Format_RGB32);
  // The chart's time axis: until a little after the theory's last arrival, within the run.
  const double run = static_cast<double>(options.Steps) * options.Dt;
  double latest = 0;
  for (const TTrack& track : options.Tracks) {
    for (const double start : options.Scenario.Starts) {
      const double time = TimeToBottom(track, start, options.Scenario.Gravity, options.Rate());
      if (std::isfinite(time)) latest = std::max(latest, time);
    }
  }
  m_chartTime = latest > 0 ? std::min(run, latest * 1.25) : run;
  if (!(m_chartTime > 0)) m_chartTime = 1;
}

TMovieRecorder::~TMovieRecorder() = default;

long long TMovieRecorder::Hundredths(long long step) const {
  const double held = m_holdStep && step > *m_holdStep ? m_options.MovieHold : 0;
  return std::llround((static_cast<double>(step) * m_options.Dt / m_options.MovieSpeed + held) *
                      100);
}

void TMovieRecorder::Observe(long long step, const std::vector<const TBallSet*>& sets) {
  // Arc lengths along each track until each ball first reaches the lowest point.
  if (m_options.MovieStyle == TMovieStyle::Lesson) {
    for (std::size_t row = 0; row < sets.size() && row < m_arcs.size(); ++row) {
      const auto masses = sets[row]->Masses();
      for (std::size_t i = 0; i < masses.size(); ++i) {
        TArc& arc = m_arcs[row][i];
        if (arc.Arrival) continue;
        // A point every thousandth of the chart's time, and the arrival itself: however many
        // steps, the curve drawn on each frame stays short.
        const double time = static_cast<double>(step) * m_options.Dt;
        const bool arrived = masses[i].Y >= 2 * TrackRadius;
        if (arrived || arc.Points.empty() || time >= arc.Points.back().X + m_chartTime / 1000) {
          const double y = std::min(masses[i].Y, 2 * TrackRadius);
          arc.Points.push_back({time, ArcLength(sets[row]->Scenario().Track, y)});
        }
        if (arrived) arc.Arrival = time;
      }
    }
  }
  if (step % m_options.MovieEvery != 0) return;
  // The frame in which the first ball has reached the lowest point is held.
  if (!m_holdStep) {
    for (const TBallSet* set : sets) {
      for (const TMass& m : set->Masses())
        if (m.Y >= 2 * TrackRadius) m_holdStep = step;
    }
  }
  const double time = static_cast<double>(step) * m_options.Dt;
  QPainter painter(&m_frame);
  if (m_options.MovieStyle == TMovieStyle::Window) {
    m_canvases[0]->BeginPaint();
    PaintScene(*m_canvases[0], *sets[0]);
    m_canvases[0]->EndPaint(painter, ClientSize, ToQColor(clBtnFace));
    // The time since the restart, small, in the corner the scene leaves empty.
    painter.setFont(SansSerif(12));
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, 4, ClientSize.width() - 8, 20), Qt::AlignRight | Qt::AlignTop,
                     QString("t = %1 s").arg(time, 0, 'f', 2));
  } else {
    DrawLesson(painter, sets, time);
  }
  painter.end();
  SettleVectorState();
  m_gif.AddFrame(m_frame, Hundredths(step));
  m_lastFrame = step;
}

void TMovieRecorder::DrawLesson(QPainter& painter, const std::vector<const TBallSet*>& sets,
                                double time) {
  const QColor face = ToQColor(clBtnFace);
  const std::size_t rows = m_canvases.size();
  const double scale = RowScale(rows);
  const int rowHeight = static_cast<int>(std::lround(ClientSize.height() * scale));
  const int header = m_frame.height() - rowHeight * static_cast<int>(rows);
  painter.fillRect(m_frame.rect(), face);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);

  // The clock, large enough for the back of a classroom, and what is playing.
  painter.setPen(Qt::black);
  painter.setFont(SansSerif(header * 0.72, true));
  painter.drawText(QRectF(header * 0.3, 0, m_frame.width(), header),
                   Qt::AlignLeft | Qt::AlignVCenter, QString("t = %1 s").arg(time, 0, 'f', 2));
  painter.setFont(SansSerif(std::max(14.0, header * 0.4)));
  painter.drawText(
      QRectF(0, 0, m_frame.width() - header * 0.3, header), Qt::AlignRight | Qt::AlignVCenter,
      m_options.MovieSpeed == 1 ? QString("real speed")
                                : QString("%1 x real speed").arg(m_options.MovieSpeed, 0, 'g', 3));

  for (std::size_t row = 0; row < rows && row < sets.size(); ++row) {
    const TBallSet& balls = *sets[row];
    // The scene as the window draws it, with what a lesson points at over it.
    QPainter scene(&m_scene);
    m_canvases[row]->BeginPaint();
    PaintScene(*m_canvases[row], balls);
    m_canvases[row]->EndPaint(scene, ClientSize, face);
    scene.setRenderHint(QPainter::Antialiasing);
    scene.setRenderHint(QPainter::TextAntialiasing);
    const int floorY = 80 + static_cast<int>(40 * FloorY) + 13;
    const int wallX = 80 + static_cast<int>(40 * WallX) + 13;
    scene.setPen(QPen(Qt::black, 3));
    scene.drawLine(QPointF(0, floorY), QPointF(wallX, floorY));
    scene.drawLine(QPointF(wallX, floorY), QPointF(wallX, 250));
    const QPointF lowest(80 + 40 * 3.5 * std::numbers::pi, 80 + 40 * 2 * TrackRadius);
    scene.setPen(QPen(Qt::black, 3));
    scene.drawLine(lowest + QPointF(0, 16), lowest + QPointF(0, 40));
    scene.drawLine(lowest + QPointF(-8, 24), lowest + QPointF(0, 16));
    scene.drawLine(lowest + QPointF(8, 24), lowest + QPointF(0, 16));
    scene.setFont(SansSerif(20));
    scene.drawText(QRectF(lowest.x() - 100, lowest.y() + 42, 200, 26), Qt::AlignCenter,
                   "lowest point");
    scene.setFont(SansSerif(30, true));
    // Right of the track's cusp, which is at 80, 80.
    scene.drawText(QRectF(110, 6, 500, 40), Qt::AlignLeft | Qt::AlignTop,
                   balls.Scenario().Track.Name());
    scene.setFont(SansSerif(20));
    const auto& starts = balls.Scenario().Starts;
    scene.drawText(QRectF(110, 42, 660, 30), Qt::AlignLeft | Qt::AlignTop,
                   QString("released at rest from %1, %2, %3 and %4 m deep")
                       .arg(starts[0], 0, 'g', 3)
                       .arg(starts[1], 0, 'g', 3)
                       .arg(starts[2], 0, 'g', 3)
                       .arg(starts[3], 0, 'g', 3));
    scene.drawText(QRectF(110, 68, 660, 30), Qt::AlignLeft | Qt::AlignTop,
                   QString("%1, gravity %2 m/s²")
                       .arg(QString::fromStdString(m_options.DampingText()))
                       .arg(m_options.Scenario.Gravity, 0, 'g', 4));
    scene.end();
    const QRectF place(0, header + static_cast<double>(row) * rowHeight, ClientSize.width() * scale,
                       rowHeight);
    painter.drawImage(place, m_scene);
    const QRectF chart(place.right(), place.top(), m_frame.width() - place.right(), rowHeight);
    DrawLessonChart(painter, chart, row, scale);
  }
}

void TMovieRecorder::DrawLessonChart(QPainter& painter, const QRectF& area, std::size_t row,
                                     double scale) {
  double highest = 0;
  for (const TArc& arc : m_arcs[row])
    for (const TChartPoint& p : arc.Points)
      highest = std::max(highest, p.Y);
  if (!(highest > 0)) highest = 1;
  const QFont font = SansSerif(std::max(14.0, 18 * scale));
  const QFontMetricsF metrics(font);
  const QRectF plot(area.left() + metrics.height() + 3.2 * metrics.averageCharWidth(),
                    area.top() + 2.6 * metrics.height(), 0, 0);
  const QRectF frame(plot.topLeft(), QPointF(area.right() - metrics.height(),
                                             area.bottom() - 3 * metrics.height()));
  const auto at = [&](double t, double s) {
    return QPointF(frame.left() + t / m_chartTime * frame.width(),
                   frame.bottom() - s / (highest * 1.05) * frame.height());
  };
  painter.setFont(font);
  painter.setPen(QPen(Qt::black, 2));
  painter.drawLine(frame.bottomLeft(), frame.topLeft());
  painter.drawLine(frame.bottomLeft(), frame.bottomRight());
  painter.drawText(QRectF(area.left(), area.top() + 0.5 * metrics.height(), area.width(),
                          metrics.height() * 1.6),
                   Qt::AlignCenter, ArcLengthAxisTitle);
  painter.drawText(QRectF(frame.left(), frame.bottom() + 1.4 * metrics.height(), frame.width(),
                          metrics.height()),
                   Qt::AlignCenter, TimeAxisTitle);
  // A few round ticks on each axis.
  for (const double t : Ticks({0, m_chartTime}, 4)) {
    const QPointF p = at(t, 0);
    painter.drawLine(p, p + QPointF(0, 6 * scale));
    painter.drawText(QRectF(p.x() - 40, p.y() + 6 * scale, 80, metrics.height()), Qt::AlignCenter,
                     Number(t));
  }
  for (const double s : Ticks({0, highest}, 4)) {
    const QPointF p = at(0, s);
    painter.drawLine(p, p - QPointF(6 * scale, 0));
    painter.drawText(QRectF(area.left(), p.y() - metrics.height() / 2,
                            p.x() - area.left() - 8 * scale, metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, Number(s));
  }
  // Each ball's arc length so far, and where it reached the lowest point.
  for (std::size_t i = 0; i < m_arcs[row].size(); ++i) {
    const TArc& arc = m_arcs[row][i];
    if (arc.Points.empty()) continue;
    QPainterPath path(at(arc.Points.front().X, arc.Points.front().Y));
    for (const TChartPoint& p : arc.Points) {
      if (p.X > m_chartTime) break;
      path.lineTo(at(p.X, p.Y));
    }
    painter.setBrush(Qt::NoBrush);
    if (BallColors[i] == clYellow) {
      painter.setPen(QPen(Qt::black, 5 * scale, Qt::SolidLine, Qt::RoundCap));
      painter.drawPath(path);
    }
    painter.setPen(QPen(ToQColor(BallColors[i]), 3 * scale, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(path);
  }
  for (std::size_t i = 0; i < m_arcs[row].size(); ++i) {
    const TArc& arc = m_arcs[row][i];
    if (!arc.Arrival || *arc.Arrival > m_chartTime) continue;
    painter.setPen(QPen(Qt::black, 1.5));
    painter.setBrush(ToQColor(BallColors[i]));
    const QPointF p = at(*arc.Arrival, 0);
    painter.drawEllipse(p, 7 * scale, 7 * scale);
    // Each ball's time, listed at the top right where the curves have long come down.
    painter.setPen(Qt::black);
    painter.drawText(
        QRectF(frame.left(), frame.top() + metrics.height() * static_cast<double>(i), frame.width(),
               metrics.height()),
        Qt::AlignRight | Qt::AlignTop,
        QString("%1 at the bottom %2 s").arg(BallColourNames[i]).arg(*arc.Arrival, 0, 'f', 2));
  }
}

std::string TMovieRecorder::Finish() {
  // Each frame stands for the steps up to the next one; the last for the rest of the run and
  // the step it shows, so that the movie lasts as long as the run's steps 0 to N do (divided by
  // the speed, and with the hold).
  return m_gif.Finish(
      Hundredths(std::min(m_lastFrame + m_options.MovieEvery, m_options.Steps + 1)));
}

}  // namespace cycloid
