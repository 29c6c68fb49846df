/*
 * Writes the banners that head system estimation reports: a centred model title, and star-framed
 * header blocks for multi-equation systems and for cointegration analyses. Each banner line starts
 * as a blank fixed-width string. It is filled piece by piece with APPENDTEXT, APPENDOBSLABEL or
 * APPENDREAL and then sent to the given channel with WRITELINE. Both header writers build their
 * sample line with one shared helper, so they word the sample alike. Nothing is kept between
 * calls.
 */
#include "engine/core/system_headers.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/core/number_format.h"
#include "engine/core/report_lines.h"
#include "engine/core/report_writer.h"
#include "engine/core/result_tables.h"
#include "engine/core/text_format.h"
#include "shared/exchange_slots.h"
#include "shared/fixed_text.h"

namespace qorv::core {

namespace {

// Indexed by model code minus kFirstModelCode, so code -2 picks the first title and code 5 the
// eighth.
constexpr std::array<std::string_view, 8> kModelTitles = {
    "Based on ARDL Regression",
    "Seemingly Unrelated Regressions Estimation",
    "Unrestricted Vector Autoregressive Model",
    "Cointegration with no intercepts or trends in the VAR",
    "Cointegration with restricted intercepts and no trends in the VAR",
    "Cointegration with unrestricted intercepts and no trends in the VAR",
    "Cointegration with unrestricted intercepts and restricted trendsin the VAR",
    "Cointegration with unrestricted intercepts and unrestricted trends in the VAR",
};
constexpr int kFirstModelCode = -2;
constexpr int kEigenvaluesPerLine = 7;

// Formatted as a fixed field of 9 columns with no decimals and then trimmed, so 42 becomes "42"
// with no padding.
std::string whole_number(int value) { return std::string(fixed_text::trim(FORMATFIXED(value, 9, 0))); }

/// "n observations from A to B" (after `lead`, when given) on a blank line.
std::string observations_line(std::string_view lead, int n, int offset) {
  // `offset` counts the observations skipped before the sample, so the labels are those of offset
  // + 1 and offset + n; for example, n = 100 and offset = 4 give "100 observations from" the label
  // of observation 5 "to" that of observation 104.
  std::string line = blank_line();
  if (!lead.empty()) APPENDTEXT(line, 1, lead);
  APPENDTEXT(line, 1, whole_number(n));
  APPENDTEXT(line, 1, "observations from");
  APPENDOBSLABEL(line, 1, offset + 1);
  APPENDTEXT(line, 1, "to");
  APPENDOBSLABEL(line, 1, offset + n);
  return line;
}

}  // namespace

// An empty `line` is first filled to the table width so that the title has a field to be centred
// in. A code with no title keeps whatever `line` already held, and that text is still centred and
// written. `line` keeps the centred text after the call.
void SYSTEMMODELTITLE(std::string& line, int code, int channel) {
  if (line.empty()) line.assign(kTableWidth, ' ');
  const int index = code - kFirstModelCode;
  if (index >= 0 && index < static_cast<int>(kModelTitles.size())) {
    // The title is brought to the line's current length, so a line the caller passes in sets the
    // width of the centring.
    line = fixed_text::pad(kModelTitles[static_cast<std::size_t>(index)], line.size());
  }
  JUSTIFYTEXT(line, static_cast<int>(line.size()), 'C');
  WRITELINE(line, channel);
}

void SYSTEMHEADER(const SystemHeaderArgs& args, int channel) {
  WRITESTARS(kMaxStars, channel);
  // The first line reads "Based on n observations from A to B." and, for every kind but the two
  // SURE kinds, continues with the VAR order.
  std::string line = observations_line("Based on", args.n, args.offset);
  APPENDTEXT(line, 0, ".");
  const bool sure = args.kind == kSureHeader || args.kind == kRestrictedSureHeader;
  if (!sure) {
    APPENDTEXT(line, 1, "Order of VAR =");
    APPENDTEXT(line, 1, whole_number(args.p));
  }
  WRITELINE(line, channel);
  constexpr std::array<std::string_view, 4> kListHeads = {"unrestricted VAR:", "cointegrating VAR:",
                                                           "cointegrating vector:", "restricted VAR:"};
  const int count = static_cast<int>(args.names.size());
  // Each kind from kUnrestrictedVarHeader to kRestrictedVarHeader takes its heading from
  // kListHeads at position kind − 1, and the names follow it. The non-causal kind has its own
  // heading, and any other kind lists no names.
  if (args.kind >= kUnrestrictedVarHeader && args.kind <= kRestrictedVarHeader) {
    line = blank_line();
    APPENDTEXT(line, 1, "List of variables included in the");
    APPENDTEXT(line, 1, kListHeads[static_cast<std::size_t>(args.kind - 1)]);
    WRITELINE(line, channel);
    WRITENAMELIST(args.names, count, channel);
    // The deterministic or exogenous list is printed only when it has names.
    if (!args.second.empty()) {
      WRITELINE(" List of deterministic and/or exogenous variables:", channel);
      WRITENAMELIST(args.second, static_cast<int>(args.second.size()), channel);
    }
  } else if (args.kind == kNonCausalHeader) {
    WRITELINE(" List of variable(s) assumed to be \"non-causal\" under the null hypothesis:     ", channel);
    WRITENAMELIST(args.names, count, channel);
  }
  // A log-likelihood equal to the missing code means there is none to report, so its line is left
  // out.
  if (args.loglik != limits::kMissing) {
    line = blank_line();
    APPENDTEXT(line, 1, "Maximized value of log-likelihood =");
    APPENDTEXT(line, 1, FORMATREAL9(args.loglik));
    WRITELINE(line, channel);
  }
  WRITESTARS(kMaxStars, channel);
}

// Writes the sample line with the VAR order, adding ", chosen r = r" only when r is positive. Then
// come the variable lists and, on request, the eigenvalues, all between two rows of stars.
void COINTHEADER(const CointHeaderArgs& args, int channel, bool list_eigenvalues) {
  WRITESTARS(kMaxStars, channel);
  std::string line = observations_line({}, args.n, args.offset);
  APPENDTEXT(line, 0, ". Order of VAR =");
  APPENDTEXT(line, 1, whole_number(args.p));
  if (args.r > 0) {
    APPENDTEXT(line, 0, ", chosen r =");
    APPENDTEXT(line, 1, whole_number(args.r));
  }
  APPENDTEXT(line, 0, ".");
  WRITELINE(line, channel);

  // The counts are clamped to the names actually given, so a count that is too large or negative
  // prints only what exists. For example, k = 9 with 6 names prints 6.
  const int k = std::clamp(args.k, 0, static_cast<int>(args.names.size()));
  WRITELINE(" List of variables included in the cointegrating vector:", channel);
  WRITENAMELIST(args.names, k, channel);
  // `exogenous` holds the e I(1) variables first and the d I(0) variables after them.
  const int e = std::clamp(args.e, 0, static_cast<int>(args.exogenous.size()));
  if (e > 0) {
    WRITELINE(" List of I(1) exogenous variables included in the VAR:", channel);
    WRITENAMELIST(args.exogenous, e, channel);
  }
  // d may take only what remains after the first e. For example, 5 exogenous names with e = 2 and
  // d = 4 give d = 3, listed from position 2 on.
  const int d = std::clamp(args.d, 0, static_cast<int>(args.exogenous.size()) - e);
  if (d > 0) {
    WRITELINE(" List of I(0) variables included in the VAR:", channel);
    WRITENAMELIST(args.exogenous.subspan(static_cast<std::size_t>(e)), d, channel);
  }
  if (list_eigenvalues) {
    WRITELINE(" List of eigenvalues in descending order:", channel);
    // The first line holds up to 7 of the k eigenvalues; a second one follows only for
    // more than 7 endogenous variables and holds eigenvalues 8..m (those beyond m are 0).
    const int available = static_cast<int>(args.eigenvalues.size());
    // The loop stops at the last eigenvalue supplied, so a short list only shortens the line.
    const auto write_values = [&](int from, int to) {
      line = blank_line();
      for (int i = from; i < std::min(to, available); ++i) APPENDREAL(line, 1, ' ', args.eigenvalues[static_cast<std::size_t>(i)]);
      LEFTJUSTIFY(line);
      WRITELINE(line, channel);
    };
    // The first line shows min(k, 7) eigenvalues, with a negative k counting as 0; for example, k
    // = 3 shows three.
    write_values(0, std::min(std::max(args.k, 0), kEigenvaluesPerLine));
    // The second line is written only when m exceeds 7, and it covers positions 7 through m − 1.
    if (args.m > kEigenvaluesPerLine) write_values(kEigenvaluesPerLine, args.m);
  }
  WRITESTARS(kMaxStars, channel);
}

}  // namespace qorv::core
