/*
 * Runs a Wald test of restrictions on estimated parameters, or estimates functions of them, from
 * relations typed in a screen editor. WALDTEST checks its inputs, writes the editor's side panel
 * and then loops: the user edits the text, `parse_relations` and `evaluate_relations` turn it into
 * values and a Jacobian, and any refusal shows a message and returns to the editor. An accepted
 * text has its covariance built by `function_covariance`. Restrictions then get a chi-squared
 * statistic; functions get an estimate table and their covariance matrix.
 */
#include "engine/diagnostics/wald_test.h"

#include <array>
#include <cmath>
#include <stdexcept>

#include "engine/core/channels.h"
#include "engine/core/dialog_bridge.h"
#include "engine/core/num/packed_index.h"
#include "engine/core/output_files.h"
#include "engine/core/report_lines.h"
#include "engine/core/report_writer.h"
#include "engine/core/result_tables.h"
#include "engine/core/results_page.h"
#include "engine/core/screen_editor.h"
#include "engine/core/spec_panels.h"
#include "engine/core/text_format.h"
#include "engine/diagnostics/post_regression_steps.h"
#include "engine/single/result_report.h"
#include "shared/exchange_slots.h"
#include "shared/fixed_text.h"

namespace qorv::diagnostics {

namespace {

constexpr int kEditorHelpKind = 14;  ///< the editor without a help page of its own
constexpr int kMatrixColumns = 6;    ///< columns of a block of the printed function matrix
constexpr int kStatisticGap = 20;    ///< columns between " Wald Statistic" and "CHSQ("

// True only in the restrictions mode; every other mode is treated as functions of parameters.
bool restrictions(const WaldRequest& r) { return r.mode == RelationMode::kRestrictions; }

/// The names-to-parameters lines: a system's from its blocks, else the caller's.
void write_assignment(const WaldRequest& request, int channel) {
  // A system request always uses its own block lines, even when a caller's callback is also set.
  if (request.system) {
    for (const std::string& line : system_assignment_lines(request.block_sizes)) core::WRITELINE(line, channel);
  } else if (request.assignment) {
    request.assignment(channel);
  }
}

std::string centred(std::string_view text) {
  std::string line(text);
  core::JUSTIFYTEXT(line, core::kTableWidth, 'C');
  return line;
}

// The side panel shown next to the editor: assignment lines, the prompt, then examples. With more
// than one block the examples use B names, matching `system_assignment_lines`, which names the B
// parameters only for a second block.
void write_panel(const WaldRequest& request) {
  int status = 0;
  core::OPENTEMPFILE(core::kCreatePanel, status);
  const int panel = core::channel::kEditorPanel;
  write_assignment(request, panel);
  const bool b_block = request.block_sizes.size() > 1;
  core::WRITELINE(core::joined_words({" Use the editor to specify/edit",
                                      restrictions(request) ? "restriction(s) on parameters."
                                                            : "relationship(s) on parameters.",
                                      "Separate these by ;'s."}),
                  panel);
  core::WRITELINE(request.system ? "%The restriction(s) could be linear, nonlinear or cross equation."
                                 : "%The restriction(s) could be linear or nonlinear.",
                  panel);
  if (restrictions(request))
    core::WRITELINE(b_block ? " Examples: A1+A2=1 ; A1/A2=B1/B2." : " Examples: A1+A2=1 ; A1*A3=4 ; A3=A4.", panel);
  else
    core::WRITELINE(b_block ? " Examples: F1=A1*A2 ; F2=(A1/A2)-(B1/B2)."
                            : " Examples: F1=A1*A2 ; F2=A2-A3 ; F3=A1+A2+A3.",
                    panel);
}

/// The message of a refused text; empty when it was accepted.
std::string refusal(const RelationParse& parse) {
  // A processing error breaks out so its message can name the failing relation through
  // `parse.index`; `kNone` and `kNoRelation` give no message.
  switch (parse.error) {
    case RelationError::kEqualitySign: return " Equality sign is missing or misplaced!";
    case RelationError::kInvalidName: return core::joined_words({parse.subject, "is not a valid name! Try again."});
    case RelationError::kNameTwice: return core::joined_words({parse.subject, "is included twice! Try again."});
    case RelationError::kTooMany: return "Too many restrictions/relationships!";
    case RelationError::kProcessing: break;
    case RelationError::kNone:
    case RelationError::kNoRelation: return {};
  }
  return processing_message(parse.index);
}

/// Title, header, assignment lines and the typed relations.
void write_page_head(const WaldRequest& request, std::string_view text) {
  const int page = core::channel::kResultsPage;
  core::WRITELINE(centred(restrictions(request) ? "Wald test of restriction(s) imposed on parameters"
                                                : "Analysis of Function(s) of Parameter(s)"),
                  page);
  if (request.header) request.header(page);
  write_assignment(request, page);
  std::string line = core::blank_line();
  // Function mode takes the first heading whether or not the request is a system; the system
  // heading applies only to restrictions.
  core::APPENDTEXT(line, 0,
                   !restrictions(request) ? " List of specified functional relationship(s):"
                   : request.system       ? "List of restrictions imposed on the coefficients of the SURE model:"
                                          : " List of restriction(s) for the Wald test:");
  core::WRITELINE(line, page);
  // Prints the editor text as accepted, so the page lists exactly what was parsed.
  core::PRINTTEXTBLOCK(text);
}

// `r` is both the number of restrictions and the chi-squared degrees of freedom for the
// probability. A missing statistic is printed as such and followed by the dependence note.
void write_wald_statistic(double w, int r) {
  const int page = core::channel::kResultsPage;
  std::string line = core::blank_line();
  core::APPENDTEXT(line, 0, " Wald Statistic");
  core::APPENDCHISQ(line, kStatisticGap, r);
  core::APPENDREAL(line, 0, '=', w);
  core::APPENDPROB(line, core::ProbKind::kChiSquared, w, r);
  core::WRITELINE(line, page);
  if (w == limits::kMissing) core::WRITELINE(" There is a possibility that restrictions are linearly dependent", page);
  core::WRITESTARS(core::kTableWidth, page);
}

void write_function_table(const WaldRequest& request, const std::vector<Relation>& relations,
                          const std::vector<double>& f, const std::vector<double>& covariance) {
  const int page = core::channel::kResultsPage;
  std::string line = core::blank_line();
  core::APPENDTEXT(line, 0, " Function");
  core::APPENDTEXT(line, 15, "Estimate");
  core::APPENDTEXT(line, 10, "Standard Error");
  core::APPENDTEXT(line, 9, "T-Ratio[Prob]");
  core::WRITELINE(line, page);
  for (std::size_t i = 0; i < relations.size(); ++i) {
    const int k = static_cast<int>(i) + 1;
    // The variance of function k is the k-th diagonal entry of the packed covariance;
    // `PACKEDINDEX` counts from 1, hence the minus one.
    const double v = covariance[static_cast<std::size_t>(core::PACKEDINDEX(k, k) - 1)];
    // A negative or non-finite variance gives a missing standard error instead of the square root
    // of a bad value.
    const double se = std::isfinite(v) && v >= 0.0 ? std::sqrt(v) : limits::kMissing;
    core::WRITELINE(single::coefficient_row(relations[i].name, f[i], se, request.df), page);
  }
  core::WRITESTARS(core::kTableWidth, page);
}

}  // namespace

std::string processing_message(int index) {
  return " Error while processing the " + ordinal_text(index) + "! Correct it using the editor.";
}

// Numbers 1 to 20 come out as words. Others take digits and a suffix, with 11 to 13 modulo 100
// always "th": 21 gives "21st", 112 gives "112th", 23 gives "23rd", and 0 gives "0th".
std::string ordinal_text(int n) {
  static constexpr std::array<const char*, 20> kWords = {
      "first",       "second",     "third",      "fourth",     "fifth",     "sixth",     "seventh",
      "eighth",      "ninth",      "tenth",      "eleventh",   "twelfth",   "thirteenth", "fourteenth",
      "fifteenth",   "sixteenth",  "seventeenth", "eighteenth", "nineteenth", "twentieth"};
  if (n >= 1 && n <= static_cast<int>(kWords.size())) return kWords[static_cast<std::size_t>(n - 1)];
  const int last = n % 10;
  const bool teen = n % 100 >= 11 && n % 100 <= 13;
  const char* suffix = teen ? "th" : last == 1 ? "st" : last == 2 ? "nd" : last == 3 ? "rd" : "th";
  return std::to_string(n) + suffix;
}

// Only the first two blocks get lines: an empty span gives none, and one block gives only the A
// line.
std::vector<std::string> system_assignment_lines(std::span<const int> block_sizes) {
  std::vector<std::string> lines;
  if (!block_sizes.empty())
    lines.push_back(core::joined_words(
        {" A1 to A" + std::to_string(block_sizes[0]), "are assigned to parameters", "of equation 1"}));
  if (block_sizes.size() > 1)
    lines.push_back(core::joined_words({" B1 to B" + std::to_string(block_sizes[1]),
                                        "are assigned to parameters of equation 2 and so on."}));
  return lines;
}

// Returns true once a results page has been shown. It returns false for an exact fit, too many
// blocks, a left editor or a text with no relation, and throws when the inputs disagree. `text`
// holds the last edited text in every case except those early refusals.
bool WALDTEST(const WaldRequest& request, std::string& text) {
  if (request.exact_fit) {
    core::SHOWMESSAGE(" An almost exact relationship!");
    return false;
  }
  const std::vector<std::string> names = parameter_names(request.block_sizes);
  const std::size_t p = names.size();
  if (request.block_sizes.size() > static_cast<std::size_t>(kMaxParameterBlocks)) {
    core::SHOWMESSAGE("Too many equations!");
    return false;
  }
  // The variance is a packed symmetric matrix, so p parameters need p(p+1)/2 entries; for example,
  // p = 3 needs at least 6.
  if (p == 0 || request.estimates.size() != p || request.variance.size() < p * (p + 1) / 2)
    throw std::invalid_argument("WALDTEST: the estimates, blocks and variance matrix do not agree");
  write_panel(request);
  core::set_editor_title({restrictions(request) ? "Wald test of restriction(s) imposed on parameters"
                                                : "Analysis of Function(s) of Parameter(s)"});
  // The editor works on a buffer of its fixed length, so the text is padded to it first.
  std::string session = fixed_text::pad(text, core::kEditorLength);
  core::EditorCursor cursor;
  while (true) {
    const int answer = core::SCREENEDITOR(session, cursor, 1, "EQU", kEditorHelpKind, names);
    // Copied back on every pass, so the caller keeps the edited text even when it is refused or
    // the editor is left.
    text = session;
    if (answer != core::kEditorAccepted) return false;
    RelationParse parse;
    RelationValues values;
    {
      // The notice lives only for this block, so it is gone before any message or result below
      // appears.
      BusyNotice busy;
      parse = parse_relations(session, request.mode, names, request.limit);
      // Values are computed only for a text that parsed without error.
      if (parse.error == RelationError::kNone) values = evaluate_relations(parse.relations, request.estimates);
    }
    if (parse.error == RelationError::kNoRelation) return false;
    if (parse.error != RelationError::kNone) {
      core::SHOWMESSAGE(refusal(parse));
      // Back to the editor with the same buffer and cursor, so the user corrects the text in
      // place.
      continue;
    }
    // A non-zero `failed` is used as the position of the relation that could not be evaluated, and
    // it is named as an ordinal in the message.
    if (values.failed != 0) {
      core::SHOWMESSAGE(processing_message(values.failed));
      continue;
    }
    const int r = static_cast<int>(parse.relations.size());
    // The covariance of the r functions, computed from the Jacobian of the relations, the packed
    // parameter variance over p parameters and the request's scale.
    const std::vector<double> covariance =
        function_covariance(values.jacobian, r, request.variance, static_cast<int>(p), request.scale);
    core::SHOWRESULTS(core::kOpenPage);
    write_page_head(request, session);
    if (restrictions(request)) {
      write_wald_statistic(wald_statistic(values.f, covariance), r);
      core::SHOWRESULTS(core::kShowPage);
      return true;
    }
    write_function_table(request, parse.relations, values.f, covariance);
    core::SHOWRESULTS(core::kShowPage);
    std::vector<std::string> function_names;
    for (const Relation& relation : parse.relations) function_names.push_back(relation.name);
    int k = r;
    // The function covariance is printed in blocks of six columns after the estimate table's page
    // has been shown.
    core::PRINTCOVMATRIX(0, {}, function_names, k, core::kFunctionMatrix, kMatrixColumns, 1.0, covariance, r);
    return true;
  }
}

}  // namespace qorv::diagnostics
