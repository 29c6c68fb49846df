/*
 * Turns a typed equation into a NonLinearFormula and makes it usable by the estimator and the
 * forecaster. read_nonlinear_formula splits the text at the first "=", finds the left side among
 * the upper-case variable names, takes each unknown valid word on the right as a parameter, and
 * compiles the expression with those parameters bound. formula_variables lists the variables the
 * compiled program reads. formula_model wraps evaluation in a closure for Gauss-Newton.
 * formula_forecast evaluates one observation at a time, feeding each forecast back into a private
 * copy of the dependent variable.
 */
#include "engine/single/nonlinear_formula.h"

#include <algorithm>
#include <cstddef>
#include <memory>

#include "engine/data/formula_tokens.h"
#include "shared/fixed_text.h"
#include "shared/names.h"

namespace qorv::single {

NonLinearFormulaStatus read_nonlinear_formula(std::string_view text, std::span<const std::string> variables,
                                              NonLinearFormula& out) {
  // Cleared first; on a refusal out may still hold the dependent variable and the expression read
  // up to that point.
  out = NonLinearFormula{};
  std::string line(text);
  std::replace_if(line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  std::string_view whole = fixed_text::trim(line);
  // Only one trailing ";" is cut.
  if (!whole.empty() && whole.back() == ';') whole = fixed_text::trim(whole.substr(0, whole.size() - 1));
  // The first "=" splits the text: "Y = A + B*X" gives left "Y"; any later "=" stays in the
  // expression for the compiler to judge.
  const std::size_t equals = whole.find('=');
  if (equals == std::string_view::npos) return NonLinearFormulaStatus::kNoDependent;
  std::string left(fixed_text::trim(whole.substr(0, equals)));
  // Upper-cased to match the upper-case variable names; the right side is not changed here.
  std::transform(left.begin(), left.end(), left.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  const auto found = std::find(variables.begin(), variables.end(), left);
  if (left.empty() || found == variables.end()) return NonLinearFormulaStatus::kNoDependent;
  // Variable j + 1 is entry j of variables.
  out.dependent = static_cast<int>(found - variables.begin()) + 1;
  out.expression = std::string(fixed_text::trim(whole.substr(equals + 1)));

  // Every valid name that is not a variable is a parameter.
  std::size_t position = 0;
  while (position < out.expression.size()) {
    // The loop ends only because NEXTTOKEN moves position forward on each call.
    const data::ScanResult token = data::NEXTTOKEN(out.expression, position, variables);
    if (token.status == data::ScanStatus::kIllegal) return NonLinearFormulaStatus::kRefused;
    if (token.status != data::ScanStatus::kUnknownWord) continue;
    std::string name = token.text;
    if (!names::VALIDNAME(name)) return NonLinearFormulaStatus::kRefused;
    // Each name is kept once in first-appearance order, and this order is the one the compiler
    // binds through FormulaNames.
    if (std::find(out.parameters.begin(), out.parameters.end(), name) == out.parameters.end())
      out.parameters.push_back(name);
  }
  if (out.parameters.empty()) return NonLinearFormulaStatus::kNoParameters;
  data::CompileResult compiled = data::compile_formula(out.expression, data::FormulaNames{variables, out.parameters});
  if (compiled.status != data::FormulaStatus::kOk) return NonLinearFormulaStatus::kRefused;
  out.program = std::move(compiled.program);
  return NonLinearFormulaStatus::kOk;
}

std::vector<int> formula_variables(const NonLinearFormula& formula) {
  std::vector<int> variables{formula.dependent};
  // The dependent variable is listed even when the expression does not read it; the linear search
  // makes this quadratic in the number of variables.
  for (const data::FormulaOp& op : formula.program.ops)
    if (op.kind == data::FormulaOp::kVariable &&
        std::find(variables.begin(), variables.end(), op.index) == variables.end())
      variables.push_back(op.index);
  return variables;
}

NonLinearModel formula_model(const NonLinearFormula& formula, const data::FormulaData& data, int first, int last,
                             int capacity) {
  // Held by shared pointers so that every copy of the returned closure uses the same scratch and
  // column buffers.
  auto scratch = std::make_shared<data::FormulaScratch>();
  scratch->keep_parts = true;  // the data stay as they are while the model lives
  auto column = std::make_shared<std::vector<double>>(static_cast<std::size_t>(std::max(data.nobs, 0)));
  // formula is captured by reference, so the caller must keep it alive as long as the model.
  return [&formula, data, first, last, capacity, scratch, column](std::span<const double> theta,
                                                                   std::span<double> fitted) {
    // fitted must hold exactly last − first + 1 values: first = 5 and last = 24 need 20.
    if (last < first || fitted.size() != static_cast<std::size_t>(last - first + 1)) return false;
    data::FormulaData bound = data;
    bound.parameters = theta;
    if (data::evaluate_formula(formula.program, bound, first, last, *column, *scratch, capacity) !=
        data::FormulaStatus::kOk)
      return false;
    // column holds observation t at index t − 1, so this copies indices first − 1 through last −
    // 1.
    std::copy(column->begin() + first - 1, column->begin() + last, fitted.begin());
    return true;
  };
}

std::vector<double> formula_forecast(const NonLinearFormula& formula, const data::FormulaData& data, int first,
                                     int last, int capacity) {
  const auto rows = static_cast<std::size_t>(std::max(data.nobs, 0));
  // first must be at least 2, so at least one observation comes before the forecast period.
  if (first < 2 || last < first || last > data.nobs || formula.dependent < 1 || formula.dependent > data.nvars ||
      data.data.size() < rows * static_cast<std::size_t>(data.nvars))
    return {};
  std::vector<double> copy(data.data.begin(), data.data.begin() + static_cast<std::ptrdiff_t>(rows * data.nvars));
  const auto dependent = static_cast<std::size_t>(formula.dependent - 1) * rows;
  // Blanked from first through nobs, not only through last, so a lead past the forecast reads the
  // missing code.
  for (int t = first; t <= data.nobs; ++t) copy[dependent + static_cast<std::size_t>(t - 1)] = data.missing;
  data::FormulaData bound = data;
  bound.data = copy;
  data::FormulaScratch scratch;
  std::vector<double> column(rows, data.missing), forecasts;
  for (int t = first; t <= last; ++t) {
    if (data::evaluate_formula(formula.program, bound, t, t, column, scratch, capacity) != data::FormulaStatus::kOk)
      return {};
    const double value = column[static_cast<std::size_t>(t - 1)];
    if (value == data.missing) return {};
    forecasts.push_back(value);
    // Written back so the next observation's lags read this forecast: with first = 10, a lag of
    // one at t = 11 reads the value forecast for 10.
    copy[dependent + static_cast<std::size_t>(t - 1)] = value;
  }
  return forecasts;
}

}  // namespace qorv::single
