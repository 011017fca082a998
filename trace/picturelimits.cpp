// The sizes of the tool's pictures and movies against their formats' limits and a memory budget.
#include "picturelimits.h"

#include <string>

#include "gif.h"
#include "lessonframe.h"
#include "qtcanvas.h"

namespace cycloid {

namespace {

// The most bytes the pictures of one output may take while it is made: a movie's frame, the
// picture the GIF shows so far and the frame's palette indexes; a picture's image.
constexpr double PictureBudget = 512.0 * 1024 * 1024;

std::string Size(QSize size) {
  return std::to_string(size.width()) + " x " + std::to_string(size.height()) + " pixels";
}

}  // namespace

std::string CheckPictureSizes(const TTraceOptions& options) {
  if (options.Movie) {
    const bool lesson = options.MovieStyle == TMovieStyle::Lesson;
    const QSize size = lesson ? LessonFrameSize() : ClientSize();
    const std::string what = lesson ? "--movie of " + std::to_string(options.Tracks.size()) +
                                          " track(s) would be " + Size(size)
                                    : "--movie would be " + Size(size);
    if (size.width() > GifLargestSide || size.height() > GifLargestSide) {
      return what + ", more than a GIF's " + std::to_string(GifLargestSide) +
             " a side: fewer tracks";
    }
    if (9.0 * size.width() * size.height() > PictureBudget)
      return what + ", more than the 512 MiB its pictures may take: fewer tracks";
  }
  if (options.Plot && 4.0 * options.PlotWidth * options.PlotHeight > PictureBudget)
    return "--plot-size " + Size({options.PlotWidth, options.PlotHeight}) +
           " takes more than 512 MiB";
  return {};
}

}  // namespace cycloid
