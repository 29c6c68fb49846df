#include "charts/renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <QStringList>

#include "charts/gs_library.h"

namespace charts {

QColor palette_color(int i) {
  // The second and third series of a graph (the upper and lower lines of a band) are
  // drawn in colours 2 and 3: a dark red and a light green, far apart in lightness, so that
  // a print in greys still tells them apart.
  static const QColor colors[] = {
      {31, 59, 115},  {74, 122, 181}, {192, 57, 43},  {102, 187, 106}, {230, 149, 0},
      {106, 61, 154}, {0, 131, 143},  {141, 110, 99}, {216, 27, 96},  {85, 85, 85},
      {124, 179, 66}, {3, 155, 229},  {244, 81, 30},  {94, 53, 177},  {0, 0, 0},
  };
  constexpr int n = static_cast<int>(std::size(colors));
  return colors[((i % n) + n) % n];
}

double PlotLayout::map_x(double v) const {
  const double span = x.max - x.min;
  return plot.left() + (span == 0.0 ? 0.5 : (v - x.min) / span) * plot.width();
}

double PlotLayout::map_y(double v) const {
  const double span = y.max - y.min;
  return plot.bottom() - (span == 0.0 ? 0.5 : (v - y.min) / span) * plot.height();
}

double line_unit(const QRectF& bounds) {
  return std::max(1.0, std::min(bounds.width(), bounds.height()) / 450.0);
}

Pen set_pen(const GraphModel& model, int set, double unit) {
  Pen pen;
  const DataSet* ds = set >= 0 && set < model.num_sets() ? &model.sets[set] : nullptr;
  const int pattern = ds != nullptr ? ds->pattern : 0;
  if (model.draw_style == 1) {
    pen.color = Qt::black;
  } else {
    const int color = ds != nullptr && ds->color >= 0 ? ds->color : (set == 0 ? 0 : set + 1);
    pen.color = palette_color(color);
  }
  pen.width = 1.5 * unit;
  if (model.patterned_lines) {
    pen.dash = static_cast<Dash>(((pattern % 5) + 5) % 5);
  } else if (model.thick_lines) {
    pen.width = (0.5 + 0.75 * std::clamp(pattern, 1, 4)) * unit;
  }
  return pen;
}

namespace {

bool present(const DataSet& s, int p) {
  if (p >= static_cast<int>(s.values.size())) return false;
  if (p < static_cast<int>(s.missing.size()) && s.missing[p]) return false;
  return std::isfinite(s.values[p]);
}

bool x_present(const GraphModel& m, int p) {
  if (m.x_positions.empty()) return true;
  return p < static_cast<int>(m.x_positions.size()) && std::isfinite(m.x_positions[p]);
}

double x_of(const GraphModel& m, const PlotLayout& l, int p) {
  return l.map_x(m.x_positions.empty() ? p + 1.0 : m.x_positions[p]);
}

/// Range of the values drawn against the y axis (bars stand on zero).
AxisScale y_scale(const GraphModel& m) {
  double lo = std::numeric_limits<double>::infinity(), hi = -lo;
  for (const DataSet& s : m.sets)
    for (int p = 0; p < m.num_points; ++p)
      if (present(s, p)) {
        lo = std::min(lo, s.values[p]);
        hi = std::max(hi, s.values[p]);
      }
  for (double v : m.overlays.curve)
    if (std::isfinite(v)) {
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  if (m.graph_type == kBarGraph) {
    lo = std::min(lo, 0.0);
    hi = std::max(hi, 0.0);
  }
  if (!std::isfinite(lo)) lo = 0.0, hi = 1.0;
  AxisScale s = nice_scale(lo, hi, 5);
  if (m.graph_type == kBarGraph && lo >= 0.0) s.min = std::max(s.min, 0.0);
  return s;
}

AxisScale x_scale(const GraphModel& m, bool& point_axis) {
  const int n = std::max(1, m.num_points);
  point_axis = m.x_positions.empty();
  if (!point_axis) {
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (int p = 0; p < std::min<int>(n, static_cast<int>(m.x_positions.size())); ++p)
      if (std::isfinite(m.x_positions[p])) {
        lo = std::min(lo, m.x_positions[p]);
        hi = std::max(hi, m.x_positions[p]);
      }
    if (m.x_axis_style == 2 && m.x_axis_min < m.x_axis_max)
      return fixed_scale(m.x_axis_min, m.x_axis_max);
    if (m.graph_type == kScatterGraph) return nice_scale(lo, hi, 5);
    return fixed_scale(lo, hi, 5);  // lines run to the ends of the axis
  }
  AxisScale s;
  if (m.graph_type == kBarGraph) {
    s.min = 0.5, s.max = n + 0.5;
  } else if (m.x_axis_style == 2 && m.x_axis_min < m.x_axis_max) {
    s.min = m.x_axis_min, s.max = m.x_axis_max;
  } else if (n == 1) {
    s.min = 0.5, s.max = 1.5;
  } else {
    s.min = 1.0, s.max = n;
  }
  s.step = 1.0;
  s.decimals = 0;
  return s;
}

QString point_label(const GraphModel& m, int p) {
  if (p < static_cast<int>(m.labels.size())) return m.labels[p];
  return QString::number(p + 1);
}

struct Legend {
  std::vector<int> sets;               ///< sets with a legend entry
  std::vector<std::vector<int>> rows;  ///< entries per row
  std::vector<double> row_widths;      ///< width of each row
  double sample = 0.0, gap = 0.0, row_height = 0.0;

  double height() const { return rows.size() * row_height; }
};

Legend lay_out_legend(const GraphModel& m, const Canvas& c, double width) {
  Legend lg;
  if (m.legend_pos == 0) return lg;
  for (int s = 0; s < m.num_sets(); ++s)
    if (!m.sets[s].legend.trimmed().isEmpty()) lg.sets.push_back(s);
  if (lg.sets.empty()) return lg;
  lg.row_height = c.font_height(TextRole::kLegend) * 1.25;
  lg.sample = c.font_height(TextRole::kLegend) * 2.2;
  lg.gap = c.font_height(TextRole::kLegend) * 0.5;
  double used = 0.0;
  for (int s : lg.sets) {
    const double w = lg.sample + lg.gap + c.text_size(m.sets[s].legend, TextRole::kLegend).width() + 3 * lg.gap;
    if (lg.rows.empty() || (used + w > width && !lg.rows.back().empty())) {
      lg.rows.emplace_back();
      lg.row_widths.push_back(0.0);
      used = 0.0;
    }
    lg.rows.back().push_back(s);
    used += w;
    lg.row_widths.back() = used - 3 * lg.gap;
  }
  return lg;
}

/// Draws one polyline per run of present points; a lone point gets a dot.
void draw_line_set(const GraphModel& m, const PlotLayout& l, Canvas& c, int set, const Pen& pen) {
  const DataSet& s = m.sets[set];
  c.set_pen(pen);
  std::vector<QPointF> run;
  auto flush = [&] {
    if (run.size() >= 2) {
      c.polyline(run);
    } else if (run.size() == 1) {
      const double r = pen.width * 1.2;
      c.set_fill({pen.color});
      c.ellipse(QRectF(run[0].x() - r, run[0].y() - r, 2 * r, 2 * r));
      c.set_fill({});
    }
    run.clear();
  };
  for (int p = 0; p < m.num_points; ++p) {
    if (!present(s, p) || !x_present(m, p)) {
      flush();
      continue;
    }
    run.emplace_back(x_of(m, l, p), l.map_y(s.values[p]));
  }
  flush();
}

/// How the points of a scatter set are marked. In colour every set has a filled circle; in
/// black and white set k (from 0) takes the k-th of a filled circle, an open circle, a
/// filled square and an open square, round again, so that the sets stay apart.
struct Symbol {
  bool square = false;
  bool open = false;
};

Symbol symbol_of(const GraphModel& m, int set) {
  if (m.draw_style != 1) return {};
  const int k = ((set % 4) + 4) % 4;
  return {k >= 2, k % 2 == 1};
}

/// Sets the pen and fill of `symbol` drawn in `pen`'s colour.
void use_symbol(Canvas& c, const Symbol& symbol, const Pen& pen) {
  Pen outline = pen;
  outline.width = std::max(0.5, pen.width * (symbol.open ? 1.0 : 0.5));
  outline.dash = Dash::kSolid;
  c.set_pen(outline);
  c.set_fill(symbol.open ? Fill{} : Fill{pen.color});
}

/// One symbol of radius `r` centred at `at`.
void mark(Canvas& c, const Symbol& symbol, const QPointF& at, double r) {
  const QRectF box(at.x() - r, at.y() - r, 2 * r, 2 * r);
  if (symbol.square) c.rect(box);
  else c.ellipse(box);
}

void draw_symbols(const GraphModel& m, const PlotLayout& l, Canvas& c, int set, const Pen& pen,
                  double base) {
  const DataSet& s = m.sets[set];
  const double r = base * std::max(10, m.symbol_size) / 100.0 / 2.0;
  const Symbol symbol = symbol_of(m, set);
  use_symbol(c, symbol, pen);
  for (int p = 0; p < m.num_points; ++p) {
    if (!present(s, p) || !x_present(m, p)) continue;
    mark(c, symbol, QPointF(x_of(m, l, p), l.map_y(s.values[p])), r);
  }
  c.set_fill({});
}

void draw_bars(const GraphModel& m, const PlotLayout& l, Canvas& c, double unit) {
  const int nsets = std::max(1, m.num_sets());
  const double group = nsets == 1 ? 1.0 : 0.8;
  const double each = group / nsets;
  const double base = std::clamp(0.0, l.y.min, l.y.max);
  for (int s = 0; s < m.num_sets(); ++s) {
    const QColor fill = m.draw_style == 1
                            ? QColor(200, 200, 200)
                            : palette_color(nsets == 1 ? m.bar_color : s + 1).lighter(135);
    c.set_pen({m.draw_style == 1 ? QColor(Qt::black) : palette_color(0), 0.8 * unit, Dash::kSolid});
    c.set_fill({fill});
    for (int p = 0; p < m.num_points; ++p) {
      if (!present(m.sets[s], p)) continue;
      const double x0 = l.map_x(p + 1 - group / 2 + s * each);
      const double x1 = l.map_x(p + 1 - group / 2 + (s + 1) * each);
      const double y0 = l.map_y(base), y1 = l.map_y(m.sets[s].values[p]);
      c.rect(QRectF(QPointF(x0, std::min(y0, y1)), QPointF(x1, std::max(y0, y1))));
    }
  }
  c.set_fill({});
}

/// The sizes every part of a graph takes from the canvas: its area, the line width unit,
/// the margin and the tick labels' height.
struct Metrics {
  QRectF bounds;             ///< the canvas's drawing area
  double unit = 1.0;         ///< line width unit
  double pad = 0.0;          ///< margin around everything
  double tick_h = 0.0;       ///< height of a tick label
  double tick_len = 0.0;     ///< length of a major tick
  double symbol_base = 0.0;  ///< base size of a scatter symbol
};

Metrics measure(const GraphModel& m, Canvas& c) {
  c.set_font_size(kBaseFontPoints * m.font_size / 100.0);
  Metrics k;
  k.bounds = c.bounds();
  k.unit = line_unit(k.bounds);
  k.pad = 0.025 * std::min(k.bounds.width(), k.bounds.height()) + 4.0;
  k.tick_h = c.font_height(TextRole::kTickLabel);
  k.tick_len = 0.4 * k.tick_h;
  k.symbol_base = k.tick_h * 0.75;
  return k;
}

Pen axis_pen(const Metrics& k) { return {Qt::black, 1.0 * k.unit, Dash::kSolid}; }

/// What surrounds the plot area: the title's lines, the legend and the room left under the
/// plot for the x labels.
struct Frame {
  QStringList title_lines;  ///< one line, or two when the title is too wide
  Legend legend;            ///< the legend's rows
  double label_room = 0.0;  ///< height of the x tick labels (or the rotated last label)
};

/// The title, broken at the blank nearest its middle when it is too wide for the graph.
QStringList title_lines(const GraphModel& m, const Canvas& c, const Metrics& k) {
  const QString title = m.graph_title.trimmed();
  if (title.isEmpty()) return {};
  if (c.text_size(title, TextRole::kTitle).width() <= k.bounds.width() - 2 * k.pad) return {title};
  const qsizetype mid = title.size() / 2;
  qsizetype cut = -1;
  for (qsizetype d = 0; d <= mid && cut < 0; ++d) {
    if (mid + d < title.size() && title[mid + d] == ' ') cut = mid + d;
    else if (mid - d >= 0 && title[mid - d] == ' ') cut = mid - d;
  }
  if (cut <= 0) return {title};
  return {title.left(cut).trimmed(), title.mid(cut + 1).trimmed()};
}

/// The space around the plot area, from the outside in; puts the plot area into `l`.
Frame lay_out_frame(const GraphModel& m, const Canvas& c, const Metrics& k, PlotLayout& l) {
  Frame f;
  const QRectF& b = k.bounds;
  double top = b.top() + k.pad;
  f.title_lines = title_lines(m, c, k);
  if (!f.title_lines.isEmpty()) top += c.font_height(TextRole::kTitle) * (f.title_lines.size() + 0.5);

  double bottom = b.bottom() - k.pad;
  f.legend = lay_out_legend(m, c, b.width() - 2 * k.pad);
  if (!f.legend.rows.empty()) bottom -= f.legend.height() + 0.5 * k.pad;
  if (!m.bottom_title.trimmed().isEmpty()) bottom -= c.font_height(TextRole::kAxisTitle) * 1.3;
  f.label_room = k.tick_len + k.tick_h * 1.3;
  if (!m.overlays.last_label.isEmpty())
    f.label_room = std::max(f.label_room, k.tick_len + c.text_size(m.overlays.last_label, TextRole::kTickLabel).width() +
                                              k.tick_h);
  bottom -= f.label_room;

  double left = b.left() + k.pad;
  if (!m.left_title.trimmed().isEmpty()) left += c.font_height(TextRole::kAxisTitle) * 1.4;
  double y_label_w = 0.0;
  for (double v : l.y.ticks) y_label_w = std::max(y_label_w, c.text_size(tick_text(v, l.y), TextRole::kTickLabel).width());
  left += y_label_w + k.tick_len + 0.4 * k.tick_h;
  const double right = b.right() - k.pad - k.tick_h;
  l.plot = QRectF(QPointF(left, top), QPointF(std::max(left + 1.0, right), std::max(top + 1.0, bottom)));
  return f;
}

void paint_background(Canvas& c, const QRectF& b) {
  c.set_pen({Qt::white, 0.0, Dash::kSolid});
  c.set_fill({Qt::white});
  c.rect(b);
  c.set_fill({});
}

/// Grid lines at the y ticks inside the plot area.
void draw_grid(const GraphModel& m, const PlotLayout& l, Canvas& c, const Metrics& k) {
  if (m.graph_style != 0) return;
  c.set_pen({QColor(218, 218, 218), 0.6 * k.unit, Dash::kSolid});
  for (double v : l.y.ticks)
    if (v > l.y.min && v < l.y.max) c.line({l.plot.left(), l.map_y(v)}, {l.plot.right(), l.map_y(v)});
}

/// The sets as bars, lines or symbols, and a zero line when the values cross zero.
void draw_data(const GraphModel& m, const PlotLayout& l, Canvas& c, const Metrics& k) {
  if (m.graph_type == kBarGraph) draw_bars(m, l, c, k.unit);
  for (int s = 0; s < m.num_sets() && m.graph_type != kBarGraph; ++s) {
    const Pen pen = set_pen(m, s, k.unit);
    if (m.graph_type == kScatterGraph) {
      draw_symbols(m, l, c, s, pen, k.symbol_base);
    } else {
      draw_line_set(m, l, c, s, pen);
    }
  }
  if (l.y.min < 0.0 && l.y.max > 0.0) {
    c.set_pen({QColor(110, 110, 110), 0.8 * k.unit, Dash::kSolid});
    c.line({l.plot.left(), l.map_y(0.0)}, {l.plot.right(), l.map_y(0.0)});
  }
}

/// The frame around the plot area, and the y axis's ticks, labels and minor ticks.
void draw_frame_and_y_axis(const GraphModel& m, const PlotLayout& l, Canvas& c, const Metrics& k) {
  const QRectF& pa = l.plot;
  c.set_pen(axis_pen(k));
  c.rect(pa);
  for (std::size_t i = 0; i < l.y.ticks.size(); ++i) {
    const double y = l.map_y(l.y.ticks[i]);
    c.line({pa.left() - k.tick_len, y}, {pa.left(), y});
    c.text({pa.left() - k.tick_len - 0.3 * k.tick_h, y}, tick_text(l.y.ticks[i], l.y), TextRole::kTickLabel,
           HAlign::kRight, VAlign::kCenter);
    if (m.y_axis_minor_ticks != 0 && i + 1 < l.y.ticks.size()) {
      const int n = std::abs(m.y_axis_minor_ticks) + 1;
      for (int j = 1; j < n; ++j) {
        const double ym = l.map_y(l.y.ticks[i] + l.y.step * j / n);
        c.line({pa.left() - k.tick_len * 0.5, ym}, {pa.left(), ym});
      }
    }
  }
}

/// Puts the x labels under the axis from left to right, leaving out a label that would
/// overlap the one before it or the place of the rotated last label.
class XLabels {
 public:
  XLabels(const GraphModel& m, const PlotLayout& l, Canvas& c, const Metrics& k)
      : c_(c), tick_h_(k.tick_h), y_(l.plot.bottom() + k.tick_len + 0.2 * k.tick_h),
        last_label_x_(m.overlays.last_label.isEmpty() ? std::numeric_limits<double>::infinity()
                                                      : l.map_x(m.num_points)) {}

  void put(double x, const QString& text) {
    const double w = c_.text_size(text, TextRole::kTickLabel).width();
    const double gap = 0.6 * tick_h_;
    if (x - w / 2 < last_end_ + gap) return;
    if (x + w / 2 + gap > last_label_x_ - tick_h_) return;
    c_.text({x, y_}, text, TextRole::kTickLabel, HAlign::kCenter, VAlign::kTop);
    last_end_ = x + w / 2;
  }

 private:
  Canvas& c_;
  double tick_h_;                 ///< height of a tick label
  double y_;                      ///< top of the labels
  double last_label_x_;           ///< x of the rotated last label; infinity: none
  double last_end_ = -std::numeric_limits<double>::infinity();  ///< right end of the label before
};

/// A point axis: a tick at every `TickEvery`-th point (minor ticks between), a label at
/// every `LabelEvery`-th.
void draw_point_axis(const GraphModel& m, const PlotLayout& l, Canvas& c, const Metrics& k, XLabels& labels) {
  const QRectF& pa = l.plot;
  const int every = std::max(1, m.label_every);
  const int tick_every = std::max(1, m.ticks == 3 ? every : m.tick_every);
  const bool minor = m.x_axis_minor_ticks != 0 && tick_every > 1;
  for (int p = 0; p < m.num_points; ++p) {
    const double x = l.map_x(p + 1);
    if (x < pa.left() - 0.5 || x > pa.right() + 0.5) continue;
    if (p % tick_every == 0) {
      c.line({x, pa.bottom()}, {x, pa.bottom() + k.tick_len});
    } else if (minor) {
      c.line({x, pa.bottom()}, {x, pa.bottom() + k.tick_len * 0.5});
    }
    if (p % every == 0) labels.put(x, point_label(m, p));
  }
}

/// A value axis: ticks and labels at the scale's ticks, minor ticks between.
void draw_value_axis(const GraphModel& m, const PlotLayout& l, Canvas& c, const Metrics& k, XLabels& labels) {
  const QRectF& pa = l.plot;
  for (std::size_t i = 0; i < l.x.ticks.size(); ++i) {
    const double x = l.map_x(l.x.ticks[i]);
    c.line({x, pa.bottom()}, {x, pa.bottom() + k.tick_len});
    labels.put(x, tick_text(l.x.ticks[i], l.x));
    if (m.x_axis_minor_ticks != 0 && i + 1 < l.x.ticks.size()) {
      const int n = std::abs(m.x_axis_minor_ticks) + 1;
      for (int j = 1; j < n; ++j) {
        const double xm = l.map_x(l.x.ticks[i] + l.x.step * j / n);
        c.line({xm, pa.bottom()}, {xm, pa.bottom() + k.tick_len * 0.5});
      }
    }
  }
}

void draw_x_axis(const GraphModel& m, const PlotLayout& l, Canvas& c, const Metrics& k) {
  XLabels labels(m, l, c, k);
  c.set_pen(axis_pen(k));
  if (l.point_axis) {
    draw_point_axis(m, l, c, k, labels);
  } else {
    draw_value_axis(m, l, c, k, labels);
  }
}

/// The graph's title, the bottom title and the left title; returns where the space under
/// the bottom title begins.
double draw_titles(const GraphModel& m, const PlotLayout& l, Canvas& c, const Metrics& k, const Frame& f) {
  const QRectF& b = k.bounds;
  for (qsizetype i = 0; i < f.title_lines.size(); ++i)
    c.text({b.center().x(), b.top() + k.pad + i * c.font_height(TextRole::kTitle)}, f.title_lines[i],
           TextRole::kTitle, HAlign::kCenter, VAlign::kTop);
  double below = l.plot.bottom() + f.label_room;
  if (!m.bottom_title.trimmed().isEmpty()) {
    c.text({l.plot.center().x(), below + 0.1 * k.tick_h}, m.bottom_title.trimmed(), TextRole::kAxisTitle,
           HAlign::kCenter, VAlign::kTop);
    below += c.font_height(TextRole::kAxisTitle) * 1.3;
  }
  if (!m.left_title.trimmed().isEmpty())
    c.text({b.left() + k.pad, l.plot.center().y()}, m.left_title.trimmed(), TextRole::kAxisTitle, HAlign::kCenter,
           VAlign::kTop, 90.0);
  return below;
}

/// The legend's rows centred under the plot from `top` down: each entry a sample of its
/// set (line, symbol or bar) and its text.
void draw_legend(const GraphModel& m, Canvas& c, const Metrics& k, const Legend& legend, double top) {
  double row_y = top + 0.5 * k.pad;
  for (std::size_t r = 0; r < legend.rows.size(); ++r, row_y += legend.row_height) {
    double x = k.bounds.center().x() - legend.row_widths[r] / 2;
    const double yc = row_y + legend.row_height / 2;
    for (int s : legend.rows[r]) {
      const Pen pen = set_pen(m, s, k.unit);
      if (m.graph_type == kScatterGraph) {
        const Symbol symbol = symbol_of(m, s);
        use_symbol(c, symbol, pen);
        mark(c, symbol, QPointF(x + legend.sample / 2, yc), k.symbol_base * std::max(10, m.symbol_size) / 200.0);
        c.set_fill({});
      } else if (m.graph_type == kBarGraph) {
        c.set_pen(axis_pen(k));
        c.set_fill({palette_color(s + 1).lighter(135)});
        c.rect(QRectF(x + legend.sample * 0.25, yc - legend.row_height * 0.3, legend.sample * 0.5,
                      legend.row_height * 0.6));
        c.set_fill({});
      } else {
        c.set_pen(pen);
        c.line({x, yc}, {x + legend.sample, yc});
      }
      x += legend.sample + legend.gap;
      c.text({x, yc}, m.sets[s].legend.trimmed(), TextRole::kLegend, HAlign::kLeft, VAlign::kCenter);
      x += c.text_size(m.sets[s].legend.trimmed(), TextRole::kLegend).width() + 3 * legend.gap;
    }
  }
}

/// The drawings added over the graph: the density curve, the marker line and the rotated
/// last label.
void draw_overlays(const GraphModel& m, const PlotLayout& l, Canvas& c, const Metrics& k) {
  GsLibrary gs(c, l);
  const Overlays& o = m.overlays;
  if (o.curve.size() >= 2) {
    gs.GSDataDim(static_cast<int>(o.curve.size()), 1);
    gs.GSDataAmp(o.curve);
    gs.GSDataScale(l.x.min, l.x.max);
    Pen curve_pen{m.draw_style == 1 ? QColor(Qt::black) : palette_color(2), 2.0 * k.unit, Dash::kSolid};
    if (o.curve_pattern > 0) curve_pen.dash = static_cast<Dash>(o.curve_pattern % 5);
    gs.GSDataPatt(curve_pen);
    gs.GSXYGraph();
  }
  if (o.marker >= 1 && l.point_axis) {
    c.set_pen({m.draw_style == 1 ? QColor(Qt::black) : QColor(90, 90, 90), 1.2 * k.unit, Dash::kDash});
    gs.GSLineAbs(o.marker, l.y.min, o.marker, l.y.max);
  }
  if (!o.last_label.isEmpty() && m.num_points >= 1) {
    c.set_pen(axis_pen(k));
    gs.GSRText({l.map_x(m.num_points), l.plot.bottom() + k.tick_len + 0.2 * k.tick_h}, o.last_label, 90.0);
  }
}

}  // namespace

PlotLayout render(const GraphModel& m, Canvas& c) {
  const Metrics k = measure(m, c);
  PlotLayout l;
  l.y = y_scale(m);
  l.x = x_scale(m, l.point_axis);
  paint_background(c, k.bounds);
  const Frame frame = lay_out_frame(m, c, k, l);
  draw_grid(m, l, c, k);
  draw_data(m, l, c, k);
  draw_frame_and_y_axis(m, l, c, k);
  draw_x_axis(m, l, c, k);
  const double below = draw_titles(m, l, c, k, frame);
  draw_legend(m, c, k, frame.legend, below);
  draw_overlays(m, l, c, k);
  return l;
}

}  // namespace charts
