/*
 * Holds one constant row per estimation method code, giving its texts, flags, menu offer and
 * estimator, and answers lookups over those rows. The rows are a constexpr array of MethodRow
 * built with designated initializers, so any field a row leaves out takes its default from the
 * struct. A compile-time check keeps the rows in ascending code order, which method_row's binary
 * search depends on. method_name and method_available both go through method_row, so an unknown
 * code gets the blank fallback row. method_of_option scans the rows by their menu offer instead.
 */
#include "engine/single/method_table.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/menu_options.h"
#include "engine/single/ardl_model.h"
#include "engine/single/estimation_runner.h"
#include "engine/single/garch_estimate.h"
#include "engine/single/least_squares.h"
#include "engine/single/nonlinear_estimate.h"
#include "engine/single/system_share.h"
#include "engine/single/phillips_hansen.h"
#include "engine/single/recursive_rolling_estimators.h"

namespace qorv::single {

namespace {

namespace linear_option = core::linear_methods;
namespace nonlinear_option = core::nonlinear_methods;
namespace recursive_option = core::recursive_methods;

// Option 0 text of the Post Regression Menu, shared by the error-correction, VAR, SURE and
// restricted SURE rows. The views point at string literals, which have static storage, so rows
// holding them never dangle.
constexpr std::string_view kAnotherEquation = "Choose another equation to inspect";
// Shared by the three ARDL rows (78, 79 and 80) as their Post Regression Menu leave text.
constexpr std::string_view kArdlMenu = "Move to Post ARDL Model Selection Menu";
// Forecast advice shared by both SURE rows, 83 and 84.
constexpr std::string_view kSureAdvice =
    "Choose option 6 in the SURE Post Estimation Menu to carry out multivariate forecasts!";
// Forecast advice shared by the three ARDL rows, alongside kArdlMenu.
constexpr std::string_view kArdlAdvice = "Choose option 4 in the Post ARDL Model Selection Menu to carry out forecasts";

// Rows without an estimator are refused with their name until their estimator lands.
constexpr std::array kRows = {
    MethodRow{.code = method::kOls, .name = "Ordinary least squares", .word = " OLS  ",
              .title = "Ordinary Least Squares Estimation", .test_case = " (OLS case)",
              .offer = {1014, linear_option::kOls}, .bounded_by_work_space = false, .least_squares_tests = true,
              .durbin_h = true, .plain_residuals = true, .diagnostic_table = true,
              .least_squares_plots = true, .first_post_option = 2, .refuses_exact_fit = false,
              .estimate = estimate_ols},
    MethodRow{.code = method::kCochraneOrcutt, .name = "Cochrane-Orcutt estimation of AR errors", .word = "CO-AR(",
              .family = Family::kArErrors, .offer = {1014, linear_option::kArCochraneOrcutt}, .lags = ErrorLags::kAr, .initial_values = true,
              .transforms_residuals = false, .skips_ar_observations = true,
              .estimate = estimate_error_model_method},
    MethodRow{.code = method::kExactAr1, .name = "Exact maximum likelihood estimation of AR errors", .word = " AR(  ",
              .family = Family::kArErrors, .offer = {1014, linear_option::kArExact}, .lags = ErrorLags::kAr,
              .bounded_by_work_space = false, .exact_ar_order = 1,
              .estimate = estimate_error_model_method},
    MethodRow{.code = method::kExactAr2, .name = "Exact maximum likelihood estimation of AR errors", .word = " AR(  ",
              .family = Family::kArErrors, .lags = ErrorLags::kAr, .initial_values = true,
              .bounded_by_work_space = false, .exact_ar_order = 2,
              .estimate = estimate_error_model_method},
    MethodRow{.code = method::kIv, .name = "Instrumental variable estimation", .word = "  IV  ",
              .title = "Instrumental Variable Estimation", .test_case = " (IV case)",
              .family = Family::kInstrumental, .offer = {1014, linear_option::kIv}, .instruments = true,
              .bounded_by_work_space = false, .iv_fit = true, .iv_tests = true,
              .minimand = Minimand::kIvMinimand, .information_criteria = false, .residuals_given = true,
              .plain_residuals = true, .transforms_residuals = false, .diagnostic_table = true,
              .residual_arch_tests = false, .first_post_option = 2, .estimate = estimate_iv},
    MethodRow{.code = method::kGaussNewtonAr, .name = "Gauss-Newton estimation of AR errors", .word = " AR(  ",
              .family = Family::kArErrors, .offer = {1014, linear_option::kArGaussNewton}, .gaps_code = method::kGaussNewtonArGaps,
              .lags = ErrorLags::kAr, .initial_values = true, .transforms_residuals = false,
              .skips_ar_observations = true,
              .estimate = estimate_error_model_method},
    MethodRow{.code = method::kGaussNewtonArGaps, .name = "Gauss-Newton estimation of AR errors", .word = " AR(  ",
              .family = Family::kArErrors, .lags = ErrorLags::kAr, .initial_values = true,
              .transforms_residuals = false, .skips_ar_observations = true,
              .estimate = estimate_error_model_method},
    MethodRow{.code = method::kIvAr, .name = "IV estimation with AR errors", .word = "IV-AR(",
              .family = Family::kArErrors, .offer = {1014, linear_option::kIvAr}, .gaps_code = method::kIvArGaps, .instruments = true,
              .lags = ErrorLags::kAr, .initial_values = true, .iv_fit = true, .minimand = Minimand::kIvMinimand,
              .information_criteria = false, .transforms_residuals = false, .skips_ar_observations = true,
              .estimate = estimate_error_model_method},
    MethodRow{.code = method::kIvArGaps, .name = "IV estimation with AR errors", .word = "IV-AR(",
              .family = Family::kArErrors, .instruments = true, .lags = ErrorLags::kAr, .initial_values = true,
              .iv_fit = true, .minimand = Minimand::kIvMinimand, .information_criteria = false,
              .transforms_residuals = false, .skips_ar_observations = true,
              .estimate = estimate_error_model_method},
    MethodRow{.code = method::kMa, .name = "Estimation with MA errors", .word = " MA(  ",
              .family = Family::kMaErrors, .offer = {1014, linear_option::kMaExact}, .gaps_code = method::kMaGaps, .lags = ErrorLags::kMa,
              .initial_values = true, .variance = VarianceScale::kAbsolute, .transforms_residuals = false,
              .estimate = estimate_error_model_method},
    MethodRow{.code = method::kMaGaps, .name = "Estimation with MA errors", .word = " MA(  ",
              .family = Family::kMaErrors, .lags = ErrorLags::kMa, .initial_values = true,
              .variance = VarianceScale::kAbsolute, .transforms_residuals = false,
              .estimate = estimate_error_model_method},
    MethodRow{.code = method::kIvMa, .name = "IV estimation with MA errors", .word = "IV-MA(",
              .family = Family::kMaErrors, .offer = {1014, linear_option::kIvMa}, .gaps_code = method::kIvMaGaps, .instruments = true,
              .lags = ErrorLags::kMa, .initial_values = true, .iv_fit = true,
              .minimand = Minimand::kAdjustedIvMinimand, .information_criteria = false,
              .variance = VarianceScale::kAbsolute, .transforms_residuals = false,
              .estimate = estimate_error_model_method},
    MethodRow{.code = method::kIvMaGaps, .name = "IV estimation with MA errors", .word = "IV-MA(",
              .family = Family::kMaErrors, .instruments = true, .lags = ErrorLags::kMa, .initial_values = true,
              .iv_fit = true, .minimand = Minimand::kAdjustedIvMinimand, .information_criteria = false,
              .variance = VarianceScale::kAbsolute, .transforms_residuals = false,
              .estimate = estimate_error_model_method},
    MethodRow{.code = method::kNls, .name = "Non-linear least squares", .word = " NLS  ",
              .title = "Non-Linear Least Squares Estimation", .family = Family::kNonLinear, .offer = {1034, nonlinear_option::kLeastSquares},
              .least_squares_tests = true, .plain_residuals = true, .transforms_residuals = false,
              .diagnostic_table = true, .first_post_option = 2, .estimate = estimate_nonlinear},
    MethodRow{.code = method::kNl2sls, .name = "Non-linear two-stage least squares", .word = "IV-NLS",
              .title = "Non-Linear Two-Stage Least Squares Estimation", .family = Family::kNonLinear,
              .offer = {1034, nonlinear_option::kTwoStage}, .instruments = true, .iv_fit = true, .iv_tests = true,
              .minimand = Minimand::kIvMinimand, .information_criteria = false, .plain_residuals = true,
              .transforms_residuals = false, .diagnostic_table = true, .residual_arch_tests = false,
              .first_post_option = 2, .estimate = estimate_nonlinear},
    MethodRow{.code = method::kErrorCorrection, .word = "CVAR  ", .family = Family::kSystem,
              .least_squares_tests = true, .plain_residuals = true, .diagnostic_table = true,
              .least_squares_plots = true, .first_post_option = 2,
              .post_menu_leave = kAnotherEquation,
              .forecast_advice =
                  "Choose option 5 in the IR Analysis and Forecasts Menu to carry out multivariate forecasts!",
              .estimate = estimate_ols},
    MethodRow{.code = method::kRollingOls, .name = "Rolling least squares", .family = Family::kRolling,
              .offer = {1047, 2}, .estimate = estimate_rolling},
    MethodRow{.code = method::kRolling2sls, .name = "Rolling two-stage least squares", .family = Family::kRolling,
              .offer = {1047, 3}, .instruments = true, .estimate = estimate_rolling},
    MethodRow{.code = method::kRecursiveOls, .name = "Recursive least squares", .family = Family::kRecursive,
              .offer = {1035, recursive_option::kLeastSquares}, .estimate = estimate_recursive},
    MethodRow{.code = method::kRecursive2sls, .name = "Recursive two-stage least squares",
              .family = Family::kRecursive, .offer = {1035, recursive_option::kTwoStage}, .instruments = true, .estimate = estimate_recursive},
    MethodRow{.code = method::kGarch, .name = "GARCH estimation", .word = "GARCH ", .family = Family::kGarch,
              .offer = {1014, linear_option::kGarch}, .variance = VarianceScale::kAbsolute, .plain_residuals = true,
              .transforms_residuals = false,
              .post_menu_leave = "Move to GARCH Estimation Menu", .garch_residual_options = true,
              .estimate = GARCHESTIMATE},
    MethodRow{.code = method::kGarchVariant, .family = Family::kGarch, .variance = VarianceScale::kAbsolute,
              .transforms_residuals = false},
    MethodRow{.code = method::kArdlEcm, .name = "ARDL estimation", .word = "ARDL  ",
              .title = "Error Correction Representation for the Selected ARDL Model", .family = Family::kArdl,
              .plain_residuals = true, .transforms_residuals = false, .first_post_option = 2,
              .post_menu_leave = kArdlMenu,
              .forecast_advice = kArdlAdvice},
    MethodRow{.code = method::kArdl, .name = "ARDL estimation", .word = "ARDL  ",
              .title = "Autoregressive Distributed Lag Estimates", .test_case = " (ARDL case)",
              .family = Family::kArdl, .least_squares_tests = true, .durbin_h = true, .plain_residuals = true,
              .diagnostic_table = true, .least_squares_plots = true, .first_post_option = 2,
              .post_menu_leave = kArdlMenu,
              .forecast_advice = kArdlAdvice, .estimate = estimate_ardl},
    MethodRow{.code = method::kArdlLongRun, .name = "ARDL estimation", .word = "ARDL  ",
              .title = "Estimated Long Run Coefficients using the ARDL Approach", .test_case = " (ARDL case)",
              .based_on = " Based on long run ARDL regression of", .family = Family::kArdl, .iv_fit = true,
              .iv_tests = true, .minimand = Minimand::kIvMinimand, .information_criteria = false,
              .residuals_given = true, .residual_scaling = ResidualScaling::kLongRunMultiplier, .plain_residuals = true,
              .transforms_residuals = false, .coefficient_table_only = true, .residual_menu = false,
              .first_post_option = 2, .post_menu_leave = kArdlMenu,
              .forecast_advice = kArdlAdvice, .estimate = estimate_ardl_long_run},
    MethodRow{.code = method::kPhillipsHansen, .name = "Fully modified Phillips-Hansen estimation", .word = "FMPH  ",
              .title = "Fully Modified Phillips-Hansen Estimates",
              .based_on = " Based on Fully Modified Phillips-Hansen regression of",
              .family = Family::kFullyModified, .information_criteria = false, .plain_residuals = true,
              .transforms_residuals = false, .coefficient_table_only = true, .estimate = PHILLIPSHANSEN},
    MethodRow{.code = method::kVar, .word = " VAR  ",
              .title = "OLS estimation of a single equation in the Unrestricted VAR", .family = Family::kSystem,
              .least_squares_tests = true, .plain_residuals = true, .diagnostic_table = true,
              .least_squares_plots = true, .first_post_option = 2,
              .post_menu_leave = kAnotherEquation,
              .forecast_advice =
                  "Choose option 5 in the VAR Post Estimation Menu to carry out multivariate forecasts!",
              .estimate = estimate_ols},
    MethodRow{.code = method::kSure, .name = "SURE estimation", .word = "SURE  ",
              .title = "Seemingly Unrelated Regressions Estimation", .family = Family::kSure,
              .information_criteria = false, .variance = VarianceScale::kAbsolute, .plain_residuals = true,
              .transforms_residuals = false,
              .post_menu_leave = kAnotherEquation,
              .forecast_advice = kSureAdvice, .estimate = estimate_system_share},
    MethodRow{.code = method::kRestrictedSure, .name = "SURE estimation", .word = "RSURE ",
              .title = "Restricted Seemingly Unrelated Regressions", .family = Family::kSure,
              .information_criteria = false, .variance = VarianceScale::kAbsolute, .plain_residuals = true,
              .transforms_residuals = false,
              .post_menu_leave = kAnotherEquation,
              .forecast_advice = kSureAdvice, .estimate = estimate_system_share},
    MethodRow{.code = method::kLogit, .name = "Logit and probit estimation", .word = "Logit ",
              .title = "Logit Maximum Likelihood Estimation", .family = Family::kBinaryChoice,
              .variance = VarianceScale::kAbsolute},
    MethodRow{.code = method::kProbit, .name = "Logit and probit estimation", .word = "Probit",
              .title = "Probit Maximum Likelihood Estimation", .family = Family::kBinaryChoice,
              .variance = VarianceScale::kAbsolute},
};

// std::is_sorted is constexpr since C++20, so a row inserted out of code order stops the build.
// Without this check, method_row's lower_bound could silently miss codes that are present.
static_assert(std::is_sorted(kRows.begin(), kRows.end(),
                             [](const MethodRow& a, const MethodRow& b) { return a.code < b.code; }),
              "the rows are in code order");

/// The row of a code without one: blank texts, default flags, no estimator.
constexpr MethodRow kUnknown{.word = "      ", .bounded_by_work_space = false};

}  // namespace

// The span covers the whole static array in code order. It stays valid for the life of the program
// and never includes kUnknown.
std::span<const MethodRow> method_rows() { return kRows; }

// Binary search over the sorted rows. Code 16 lands on the row for 17 and code 0 lands on the row
// for 1; neither matches, so both get kUnknown. Code 100 runs past the last row (93) and also gets
// kUnknown. The returned reference is to static data and never to a temporary.
const MethodRow& method_row(int code) {
  // lower_bound calls its comparator as (element, value), so the lambda takes the row first and
  // the searched code second.
  const auto at = std::lower_bound(kRows.begin(), kRows.end(), code,
                                   [](const MethodRow& row, int c) { return row.code < c; });
  // kUnknown carries a six-space word so a "Based on" header still lines up, with
  // bounded_by_work_space false and no estimator. Callers therefore always get a usable row, never
  // a null.
  return at != kRows.end() && at->code == code ? *at : kUnknown;
}

// This is a linear scan, because the rows are ordered by code rather than by menu offer, and the
// first matching row wins. For example, method_of_option(1047, 2) gives 18 (rolling least
// squares), while option 1 of menu 1047 has no row and gives 0. Rows without an offer keep menu 0,
// option 0, so callers pass one of the real menu numbers; asking for (0, 0) would match kExactAr2,
// the first row without an offer.
int method_of_option(int menu, int option) {
  for (const MethodRow& row : kRows)
    if (row.offer.menu == menu && row.offer.option == option) return row.code;
  // No row has code 0, since codes start at 1, so 0 means no method. Passing it to method_row
  // yields kUnknown.
  return 0;
}

// Goes through method_row, so an unknown code and a row with an empty name are handled by the same
// fallback.
std::string_view method_name(int code) {
  const std::string_view name = method_row(code).name;
  // The rows for 17, 71 and 82 have no name, nor does kUnknown, so method_name(82) gives "This
  // estimation method". Both branches return views of string literals, which stay valid after the
  // call.
  return name.empty() ? "This estimation method" : name;
}

// Four rows leave estimate unset: 71 (the second GARCH code), 78 (the ARDL error-correction page),
// and 92 and 93 (logit and probit). Those codes and any code without a row give false.
bool method_available(int code) { return method_row(code).estimate != nullptr; }

}  // namespace qorv::single
