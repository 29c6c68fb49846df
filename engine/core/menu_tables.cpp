// The menu tables of the engine core, as the menus show them (leading blanks included).
#include <algorithm>
#include <array>

#include "engine/core/menu_options.h"
#include "engine/core/menu_system.h"
#include "shared/data_file_kinds.h"
#include "shared/exchange_slots.h"
#include "shared/obs_calendar.h"
#include "shared/request_codes.h"
#include "shared/single_kinds.h"
#include "shared/system_kinds.h"

namespace qorv::core {

namespace {

/// An option of a menu whose positions are codes the rest of the program uses: the code
/// it stands for and its text.
template <typename Code>
struct KeyedOption {
  // The code the option must stand for; one_option_per_code compares it with the option's position
  // in its array.
  Code code;
  // The row's text as the menu shows it, leading blank included where the menu has one.
  std::string_view text;
};

/// Whether each option stands at the position its code names, counting from `first`, and
/// every code below `count` has its option: a code added to its enum and forgotten in the
/// menu, or an option added without its code, fails the build.
template <typename Code, std::size_t N>
constexpr bool one_option_per_code(const std::array<KeyedOption<Code>, N>& options, int first, int count) {
  // The array must hold exactly one entry per code from `first` to `count` − 1. Example: the
  // Backtracking Menu starts at 1 and ends before 6, so it needs 5 entries.
  if (static_cast<int>(N) != count - first) return false;
  // Entry i must carry code first + i. An entry out of order or a skipped code fails the check
  // even when the count matches.
  for (std::size_t i = 0; i < N; ++i)
    if (static_cast<int>(options[i].code) != first + static_cast<int>(i)) return false;
  return true;
}

// The texts alone, in array order, which is option order once one_option_per_code holds. The views
// point at string literals and so last as long as the program.
template <typename Code, std::size_t N>
std::vector<std::string_view> option_texts(const std::array<KeyedOption<Code>, N>& options) {
  std::vector<std::string_view> texts;
  for (const KeyedOption<Code>& o : options) texts.push_back(o.text);
  return texts;
}

// Save layouts with codes 0..4. DATASAVINGMENU preselects option 2, the third row here.
constexpr auto kDataSavingOptions = std::to_array<KeyedOption<data_files::SaveFormat>>({
    {data_files::kSaveNone, " Move to Data Processing Menu"},
    {data_files::kSaveRaw, " Save data in a raw data file"},
    {data_files::kSaveZvd, " Save data in a special Zelvorin file"},
    {data_files::kSaveCsv, " Save data in a comma delimited (CSV) file"},
    {data_files::kSaveTsd, " Save data in an AREMOS (TSD) file"},
});
// With five rows from 0, the check requires kSaveNone to be 0 and kSaveFormatCount to be 5.
static_assert(one_option_per_code(kDataSavingOptions, 0, data_files::kSaveFormatCount),
              "the Data Saving Menu lists every save layout, in code order");

// Menu 1010 has no preset slot in its table, so an answer for it always comes from the dialog.
constexpr auto kDataInputOptions = std::to_array<KeyedOption<data_files::DataInputKind>>({
    {data_files::kInputExit, "Exit from Zelvorin"},
    {data_files::kInputKeyboard, "Input data from the keyboard"},
    {data_files::kInputAscii, "Input data from an ASCII data file"},
    {data_files::kInputZvd, "Input data from a special Zelvorin file saved previously"},
    {data_files::kInputCombine, "Combine two special Zelvorin files containing the same variables"},
    {data_files::kInputWorksheet, "Input data from an Excel version 4 worksheet"},
    {data_files::kInputText, "Input data from CSV, TXT or PRN files"},
    {data_files::kInputTsd, "Input data from AREMOS (TSD) files"},
});
// Eight rows from 0, so kInputKindCount must be 8.
static_assert(one_option_per_code(kDataInputOptions, 0, data_files::kInputKindCount),
              "the Data Input Menu lists every data-input kind, in code order");

// Keyed by the HypothesisOption enum declared in menu_system.h; HYPOTHESISMENU shows these rows
// unchanged.
constexpr auto kHypothesisOptions = std::to_array<KeyedOption<hypothesis::HypothesisOption>>({
    {hypothesis::kBack, "Return to Post Regression Menu"},
    {hypothesis::kSerialCorrelation, "LM tests for serial correlation (OLS,IV,NLS & IV-NLS)"},
    {hypothesis::kArch, "Autoregressive conditional heteroscedasticity tests (OLS & NLS)"},
    {hypothesis::kUnitRoot, "Unit root tests for residuals (OLS & NLS)"},
    {hypothesis::kCusum, "CUSUM and CUSUMSQ tests (OLS)"},
    {hypothesis::kDeletion, "Variable deletion test (OLS & IV)"},
    {hypothesis::kAddition, "Variable addition test (OLS & IV)"},
    {hypothesis::kWald, "Wald test of linear/nonlinear restrictions"},
    {hypothesis::kNonNested, "Non-nested tests against another linear regression (OLS)"},
    {hypothesis::kNonNestedOtherLhs, "Non-nested tests for models with different LHS variables (OLS)"},
});
// Holds with that enum as written: kBack 0 through kNonNestedOtherLhs 9, count 10.
static_assert(one_option_per_code(kHypothesisOptions, 0, hypothesis::kHypothesisOptionCount),
              "the Hypothesis Testing Menu lists every option, in code order");

// Row 0 leaves the menu and stands for no kind, so the kind codes have to start at 1.
constexpr int kLeaveOption = 0;  ///< option 0 of the Single Equation Estimation Menu leaves it
// Plain int codes because the kinds are constants; position k holds kind k.
constexpr auto kSingleEquationOptions = std::to_array<KeyedOption<int>>({
    {kLeaveOption, "Move to Action Menu"},
    {single_kinds::kLinearRegression, "Estimate/Test/Forecast a linear regression"},
    {single_kinds::kRecursive, "Estimate a linear regression recursively"},
    {single_kinds::kRolling, "Estimate a rolling linear regression"},
    {single_kinds::kNonLinear, "Estimate/Test/Forecast a non-linear regression"},
    {single_kinds::kFullyModified, "Fully Modified Phillips-Hansen estimation of a linear regression"},
    {single_kinds::kArdl, "ARDL approach to estimation of a single long run (cointegrating) relation"},
    {single_kinds::kLogitProbit, "Estimate/Test/Forecast Logit and Probit models"},
});
// Holds only if kLinearRegression is 1, kLogitProbit is 7 and kSingleKindCount is 8. That is the
// range BACKTRACKMENU tests before indexing its seven titles.
static_assert(one_option_per_code(kSingleEquationOptions, 0, single_kinds::kSingleKindCount),
              "the Single Equation Estimation Menu lists every single-equation kind, in code order");

// Option k is system kind k; SYSTEMMENU shows these rows unchanged.
constexpr auto kSystemOptions = std::to_array<KeyedOption<int>>({
    {kLeaveOption, "Move to Action Menu"},
    {system_kinds::kVar, "Estimate/Test/Forecast an unrestricted VAR or AR model"},
    {system_kinds::kCointegrating, "Estimate/Test/Forecast a cointegrating VAR model"},
    {system_kinds::kSure, "Estimate/Test/Forecast a system of equations by SURE method"},
    {system_kinds::kRestrictedSure, "Estimate/Test/Forecast a restricted system by SURE method"},
});
// Requires kVar 1 through kRestrictedSure 4 and kSystemKindCount 5, the range of BACKTRACKMENU's
// four system titles.
static_assert(one_option_per_code(kSystemOptions, 0, system_kinds::kSystemKindCount),
              "the System Estimation Menu lists every system kind, in code order");

// Frequencies count from 1 (undated 1 to monthly 5). The table's first option is 1, so option
// numbers equal frequency codes.
constexpr auto kFrequencyOptions = std::to_array<KeyedOption<obs_calendar::Frequency>>({
    {obs_calendar::kUndated, " Undated"},
    {obs_calendar::kAnnual, " Annual"},
    {obs_calendar::kHalfYearly, " Half-yearly"},
    {obs_calendar::kQuarterly, " Quarterly"},
    {obs_calendar::kMonthly, " Monthly"},
});
// kFrequencyEnd must be 6: one past the last code, not a count of options.
static_assert(one_option_per_code(kFrequencyOptions, 1, obs_calendar::kFrequencyEnd),
              "the Data Frequency Menu lists every frequency, in code order");

// Option 0 leads to the Action Menu. The table's preset slot lets a waiting answer pick any of
// these without a dialog.
constexpr auto kDataProcessingOptions = std::to_array<KeyedOption<data_processing::Choice>>({
    {data_processing::kToActionMenu, " Move to Action Menu (Estimation and Hypotheses Testing)"},
    {data_processing::kDummies, " Create constant/time trend/seasonal dummies"},
    {data_processing::kCommands, " Transform, edit, list or plot variables or access DOS"},
    {data_processing::kSaveData, " Save data set in a file"},
    {data_processing::kAddFile, " Add a special Zelvorin file saved previously to the current data set"},
    {data_processing::kNewData, " Start with a new data set"},
});
// Six rows from 0, so data_processing::kChoiceCount must be 6.
static_assert(one_option_per_code(kDataProcessingOptions, 0, data_processing::kChoiceCount),
              "the Data Processing Menu lists every choice, in code order");

// Codes 0..5, with row 0 leading back to the Data Processing Menu.
constexpr auto kDummyOptions = std::to_array<KeyedOption<dummy_actions::DummyAction>>({
    {dummy_actions::kDummyBack, "Move to Data Processing Menu"},
    {dummy_actions::kConstant, "Create a constant (intercept) term"},
    {dummy_actions::kTimeTrend, "Create a time trend"},
    {dummy_actions::kSeasonal, "Create (0,1) seasonal dummies"},
    {dummy_actions::kCentredSeasonal, "Create centred seasonal dummies"},
    {dummy_actions::kRelativeSeasonal, "Create seasonal dummies relative to the last season"},
});
// dummy_actions::kDummyActionCount must be 6.
static_assert(one_option_per_code(kDummyOptions, 0, dummy_actions::kDummyActionCount),
              "the Dummy Variable Creation Menu lists every action, in code order");

// Rows of menu 1002, which starts at 0 and has no preset slot.
constexpr auto kPostRegressionOptions = std::to_array<KeyedOption<post_regression::Option>>({
    {post_regression::kBacktrack, "Move to Backtracking Menu"},
    {post_regression::kResultsAgain, "Display regression results again"},
    {post_regression::kHypothesisTests, "Move to Hypothesis Testing Menu"},
    {post_regression::kResiduals, "List/plot/save residuals and fitted values"},
    {post_regression::kAdjustedVariances, "Standard, White and Newey-West adjusted variance matrices"},
    {post_regression::kFunctionsOfParameters, "Estimate/test (possibly non-linear) functions of parameters"},
    {post_regression::kPlotLeverage, "Plot the leverage measures of the regression (OLS)"},
    {post_regression::kSaveLeverage, "Save the leverage measures of the regression (OLS)"},
    {post_regression::kForecast, "Forecast"},
    {post_regression::kForecastPlotOnly, "Plot of forecast values only"},
});
// Holds with the enum as written: kBacktrack 0 through kForecastPlotOnly 9, count 10.
static_assert(one_option_per_code(kPostRegressionOptions, 0, post_regression::kOptionCount),
              "the Post Regression Menu lists every option, in code order");

/// Made from the choices' own lines (engine/core/menu_options.h), where every choice has its
/// words.
constexpr auto kVarianceOptions = [] {
  // Entry i is made from choice i, so positions match codes by construction and no position check
  // is needed here. All kChoiceCount = 7 choices, kBack included, get a row.
  std::array<KeyedOption<variance::Choice>, variance::kChoiceCount> options{};
  for (int option = 0; option < variance::kChoiceCount; ++option) {
    const auto choice = static_cast<variance::Choice>(option);
    // option_text gives each choice its menu line, so the menu cannot drift from the choice's own
    // words.
    options[static_cast<std::size_t>(option)] = {choice, variance::option_text(choice)};
  }
  return options;
}();

// Menu 1004 starts at 1. BACKTRACKMENU rewrites rows 1 and 2 in its copy for the estimation kind;
// this array is never changed.
constexpr auto kBacktrackingOptions = std::to_array<KeyedOption<backtracking::Option>>({
    {backtracking::kActionMenu, " Return to Action Menu (Estimation and Hypotheses Testing)"},
    {backtracking::kNewMethod, " Choose estimation method for existing equation & sample"},
    {backtracking::kNewSample, " Define new sample period for existing equation"},
    {backtracking::kEditEquation, " Edit regression equation & estimate over existing sample period"},
    {backtracking::kNewEquationAndSample, " Define & estimate new equation over a new sample period"},
});
// kOptionEnd is one past the last option (6), not a count, because the menu starts at 1.
static_assert(one_option_per_code(kBacktrackingOptions, 1, backtracking::kOptionEnd),
              "the Backtracking Menu lists every option, in code order");

// Seven rows from 0: option 1 sets the maximum lag, options 2..5 pick an order-selection criterion
// and option 6 takes the user's own order.
constexpr auto kArdlOrderOptions = std::to_array<KeyedOption<ardl_order::Option>>({
    {ardl_order::kBack, "Move to Backtracking Menu"},
    {ardl_order::kMaximumLag, "Choose maximum lag to be used in model selection"},
    {ardl_order::kRBarSquared, "R-BAR Squared"},
    {ardl_order::kAkaike, "Akaike Information Criterion"},
    {ardl_order::kSchwarz, "Schwarz Bayesian Criterion"},
    {ardl_order::kHannanQuinn, "Hannan-Quinn Criterion"},
    {ardl_order::kOwnOrder, "Specify the order of the ARDL model yourself"},
});
// ardl_order::kOptionCount must be 7.
static_assert(one_option_per_code(kArdlOrderOptions, 0, ardl_order::kOptionCount),
              "the ARDL Order Selection Menu lists every option, in code order");

// Menu 1011 uses the method preset, but no kind is tied to it in show_menu, so its answers record
// no method.
constexpr auto kDriftOptions = std::to_array<KeyedOption<drift::Option>>({
    {drift::kBack, "Move to Backtracking Menu"},
    {drift::kNoDrift, "None of the regressors has a drift"},
    {drift::kDrift, "At least one of the regressors has a drift"},
});
// drift::kOptionCount must be 3.
static_assert(one_option_per_code(kDriftOptions, 0, drift::kOptionCount),
              "the Drift in Regressors menu lists every option, in code order");

// Menu 1014 is linear regression (kind 1), so show_menu records a dialog choice of 1..9 as 10 +
// option, for example 17 for exact MA.
constexpr auto kLinearMethodOptions = std::to_array<KeyedOption<linear_methods::Option>>({
    {linear_methods::kBack, " Move to Backtracking Menu"},
    {linear_methods::kOls, " OLS      Ordinary Least Squares"},
    {linear_methods::kIv, " IV(2SLS) Generalised Instrumental Variable Method"},
    {linear_methods::kArExact, " AR(J)    Autoregressive Errors(Exact ML Method); J<= 2"},
    {linear_methods::kArCochraneOrcutt, " AR(J)    Autoregressive Errors(Cochrane-Orcutt Iterative Method); J<= 12"},
    {linear_methods::kArGaussNewton, " AR(J)    Autoregressive Errors(Gauss-Newton Iterative Method)"},
    {linear_methods::kIvAr, " IV/AR(J) IV with AR Errors(Gauss-Newton Iterative Method)"},
    {linear_methods::kMaExact, " MA(J)    Moving Average Errors(Exact ML Method); J<= 12"},
    {linear_methods::kIvMa, " IV/MA(J) IV with MA Errors; J<= 12"},
    {linear_methods::kGarch, " GARCH-M  Autoregressive Conditional Heteroscedastic Model"},
});
// Count 10: kBack 0 through kGarch 9.
static_assert(one_option_per_code(kLinearMethodOptions, 0, linear_methods::kOptionCount),
              "the linear regression Estimation Menu lists every option, in code order");

// Starts at 1, like the table of menu 1015.
constexpr auto kFileStructureOptions = std::to_array<KeyedOption<file_structure::Option>>({
    {file_structure::kByVariable, " Data filed variable by variable"},
    {file_structure::kByObservation, " Data filed by observations"},
});
// file_structure::kOptionEnd must be 3.
static_assert(one_option_per_code(kFileStructureOptions, 1, file_structure::kOptionEnd),
              "the File Structure Menu lists every option, in code order");

// Codes 1..4 are the same window numbers that variance::lag_window gives the Newey-West choices.
constexpr auto kLagWindowOptions = std::to_array<KeyedOption<lag_window::Option>>({
    {lag_window::kBack, "Move to Backtracking Menu"},
    {lag_window::kEqual, "Equal weights lag window"},
    {lag_window::kBartlett, "Bartlett lag window"},
    {lag_window::kTukey, "Tukey lag window"},
    {lag_window::kParzen, "Parzen lag window"},
});
// lag_window::kOptionCount must be 5.
static_assert(one_option_per_code(kLagWindowOptions, 0, lag_window::kOptionCount),
              "the lag window menu lists every window, in code order");

// Rows of menu 1033. ADJVARIANCEMENU keeps these rows and changes only the title.
constexpr auto kAdjustedMatrixOptions = std::to_array<KeyedOption<adjusted_matrix::Option>>({
    {adjusted_matrix::kBack, "Return to Standard, White and Newey-West Adjusted Variance Menu"},
    {adjusted_matrix::kTable, "Display regression results for the adjusted covariance matrix"},
    {adjusted_matrix::kMatrix, "Display the adjusted covariance matrix"},
    {adjusted_matrix::kWald, "Wald test of restrictions based on adjusted covariance matrix"},
    {adjusted_matrix::kFunctions, "Estimate/test functions of parameters based on adjusted matrix"},
});
// adjusted_matrix::kOptionCount must be 5.
static_assert(one_option_per_code(kAdjustedMatrixOptions, 0, adjusted_matrix::kOptionCount),
              "the adjusted matrix's menu lists every option, in code order");

// Menu 1034 is non-linear regression (kind 4), so its choices 1..3 are recorded as 41..43.
constexpr auto kNonLinearMethodOptions = std::to_array<KeyedOption<nonlinear_methods::Option>>({
    {nonlinear_methods::kBack, " Move to Backtracking Menu"},
    {nonlinear_methods::kEditInitialValues, " Edit initial parameter estimates"},
    {nonlinear_methods::kLeastSquares, " Non-linear least squares"},
    {nonlinear_methods::kTwoStage, " Non-linear two-stage least squares"},
});
// nonlinear_methods::kOptionCount must be 4.
static_assert(one_option_per_code(kNonLinearMethodOptions, 0, nonlinear_methods::kOptionCount),
              "the non-linear regression Estimation Menu lists every option, in code order");

// Menu 1035 is recursive regression (kind 2), so its choices 1..2 are recorded as 21..22.
constexpr auto kRecursiveMethodOptions = std::to_array<KeyedOption<recursive_methods::Option>>({
    {recursive_methods::kBack, " Move to Backtracking Menu"},
    {recursive_methods::kLeastSquares, " Recursive least squares"},
    {recursive_methods::kTwoStage, " Recursive two-stage least squares"},
});
// recursive_methods::kOptionCount must be 3.
static_assert(one_option_per_code(kRecursiveMethodOptions, 0, recursive_methods::kOptionCount),
              "the Recursive Regression Menu lists every option, in code order");

// Rows of menu 1036; RECURSIVERESULTSMENU may change the title but keeps these rows.
constexpr auto kRecursiveResultOptions = std::to_array<KeyedOption<recursive_results::Option>>({
    {recursive_results::kBack, "Move to Backtracking Menu"},
    {recursive_results::kPlotCoefficients, "Plot recursive coefficients and their standard errors"},
    {recursive_results::kPlotRegressionErrors, "Plot standard errors of recursive regressions"},
    {recursive_results::kSaveCoefficients, "Save recursive coefficients"},
    {recursive_results::kSaveCoefficientErrors, "Save standard errors of recursive coefficients"},
    {recursive_results::kSaveRegressionErrors, "Save standard errors of the recursive regressions"},
    {recursive_results::kSaveResiduals, "Save standardized recursive residuals"},
    {recursive_results::kSavePredictions, "Save recursive predictions based on existing regressors"},
    {recursive_results::kSavePredictionsOnNewVariables, "Save recursive predictions based on variables to be specified"},
});
// Nine rows from 0, so recursive_results::kOptionCount must be 9.
static_assert(one_option_per_code(kRecursiveResultOptions, 0, recursive_results::kOptionCount),
              "the Recursive Regression Results Menu lists every option, in code order");

// Rows of menu 1037; options 8 and 9 concern the conditional errors of the GARCH model.
constexpr auto kResidualDisplayOptions = std::to_array<KeyedOption<residual_display::Option>>({
    {residual_display::kBack, "Return to Post Regression Menu"},
    {residual_display::kList, "List residuals and fitted values"},
    {residual_display::kPlotFitted, "Plot actual and fitted values"},
    {residual_display::kPlotResiduals, "Plot residuals"},
    {residual_display::kCorrelogram, "Plot the autocorrelation function and the spectrum of residuals"},
    {residual_display::kHistogram, "Plot the histogram of residuals"},
    {residual_display::kSaveResiduals, "Save residuals (and forecast errors if any)"},
    {residual_display::kSaveFitted, "Save fitted values (and forecasts if any)"},
    {residual_display::kPlotGarchErrors, "Plot conditional standard errors of GARCH model (values of h-hats)"},
    {residual_display::kSaveGarchErrors, "Save conditional standard errors of GARCH (& forecasts if any)"},
});
// residual_display::kOptionCount must be 10.
static_assert(one_option_per_code(kResidualDisplayOptions, 0, residual_display::kOptionCount),
              "the Display/Save Residuals and Fitted Values Menu lists every option, in code order");

// Uses the same codes as the first six recursive options, with rolling wording.
constexpr auto kRollingResultOptions = std::to_array<KeyedOption<recursive_results::Option>>({
    {recursive_results::kBack, " Move to Backtracking Menu (Rolling Regression)"},
    {recursive_results::kPlotCoefficients, " Plot rolling coefficients and their standard errors"},
    {recursive_results::kPlotRegressionErrors, " Plot standard errors of rolling regressions"},
    {recursive_results::kSaveCoefficients, " Save rolling coefficients"},
    {recursive_results::kSaveCoefficientErrors, " Save standard errors of rolling coefficients"},
    {recursive_results::kSaveRegressionErrors, " Save standard errors of rolling regressions"},
});
// Checked against kRollingOptionCount (6) instead of the full count, so the last three recursive
// options are left out without failing the check.
static_assert(one_option_per_code(kRollingResultOptions, 0, recursive_results::kRollingOptionCount),
              "the Rolling Regression Result Menu lists every option, in code order");

// Both this menu and the next are keyed by shock_kind; only the row texts differ.
constexpr auto kVarianceDecompositionOptions = std::to_array<KeyedOption<shock_kind::Option>>({
    {shock_kind::kBack, "Return to Impulse Response Analysis and Forecasting Menu"},
    {shock_kind::kOrthogonalized, "Orthogonalized Variance Decomposition Analysis"},
    {shock_kind::kGeneralized, "Generalized Variance Decomposition Analysis"},
});
// shock_kind::kOptionCount must be 3.
static_assert(one_option_per_code(kVarianceDecompositionOptions, 0, shock_kind::kOptionCount),
              "the Variance Decomposition Analysis menu lists every kind, in code order");

constexpr auto kImpulseResponseOptions = std::to_array<KeyedOption<shock_kind::Option>>({
    {shock_kind::kBack, "Return to Impulse Response Analysis and Forecasting Menu"},
    {shock_kind::kOrthogonalized, "Orthogonalized IR of variables to shocks in equations"},
    {shock_kind::kGeneralized, "Generalized IR of variables to shocks in equations"},
});
// Same enum and count as the variance decomposition rows, so the two menus always offer the same
// kinds at the same numbers.
static_assert(one_option_per_code(kImpulseResponseOptions, 0, shock_kind::kOptionCount),
              "the Impulse Response Analysis menu lists every kind, in code order");

// Rows of menu 1042; DEPVARFORMMENU adds " M1" or " M2" to its title, not to these rows.
constexpr auto kDependentFormOptions = std::to_array<KeyedOption<dependent_form::Option>>({
    {dependent_form::kBack, "Move to Hypotheses Testing Menu"},
    {dependent_form::kLinear, "Linear form"},
    {dependent_form::kLogarithmic, "Logarithmic form"},
    {dependent_form::kRatio, "Ratio form"},
    {dependent_form::kDifference, "Difference form"},
    {dependent_form::kLogDifference, "Log-difference form"},
    {dependent_form::kGeneral, "General non-linear form to be specified by you"},
});
// dependent_form::kOptionCount must be 7.
static_assert(one_option_per_code(kDependentFormOptions, 0, dependent_form::kOptionCount),
              "the dependent variable's form menu lists every form, in code order");

// Starts at 1, like the table of menu 1048.
constexpr auto kDataFormatOptions = std::to_array<KeyedOption<data_format::Option>>({
    {data_format::kFree, " Free format"},
    {data_format::kFixed, " Fixed format"},
});
// data_format::kOptionEnd must be 3.
static_assert(one_option_per_code(kDataFormatOptions, 1, data_format::kOptionEnd),
              "the Data Format Menu lists every format, in code order");

// The rows come from the arrays already checked at compile time, so each table's option order is
// its code order.
const std::vector<MenuTable>& tables() {
  // Built once, on the first call, and never changed afterwards, so pointers from find_menu_table
  // stay valid. Columns: number, first option, preset slot (0 none), title, options. Entries are
  // written in ascending number order.
  static const std::vector<MenuTable> all = {
      {1002, 0, 0, "Post Regression Menu", option_texts(kPostRegressionOptions)},
      {1003, 0, 0, "Standard, White and Newey-West Adjusted Variance Menu", option_texts(kVarianceOptions)},
      {1004, 1, 0, "Backtracking Menu", option_texts(kBacktrackingOptions)},
      {1006, 0, 0, "ARDL Order Selection Menu", option_texts(kArdlOrderOptions)},
      {1007, 1, slots::kFrequency, " Data Frequency Menu", option_texts(kFrequencyOptions)},
      {1008, 0, slots::kDataProcessingPreset, " Data Processing Menu", option_texts(kDataProcessingOptions)},
      {1009, 0, slots::kDataSavingPreset, " Data Saving Menu", option_texts(kDataSavingOptions)},
      {1010, 0, 0, " Data Input Menu", option_texts(kDataInputOptions)},
      {1011, 0, slots::kMethodPreset, "Drift in Regressors", option_texts(kDriftOptions)},
      {1012, 0, 0, "Dummy Variable Creation Menu", option_texts(kDummyOptions)},
      {1014, 0, slots::kMethodPreset, " Estimation Menu (Linear Regression)", option_texts(kLinearMethodOptions)},
      {1015, 1, slots::kNewDataOrganisation, " File Structure Menu", option_texts(kFileStructureOptions)},
      {1018, 0, 0, "Choose type of lag window", option_texts(kLagWindowOptions)},
      {1019, 0, 0, "Hypothesis Testing Menu", option_texts(kHypothesisOptions)},
      {1032, 0, slots::kSystemPreset, "System Estimation Menu", option_texts(kSystemOptions)},
      {1033, 0, 0, "White Adjusted Variance-Covariance Matrix", option_texts(kAdjustedMatrixOptions)},
      {1034, 0, slots::kMethodPreset, " Estimation Menu (Non-Linear Regression)", option_texts(kNonLinearMethodOptions)},
      {1035, 0, slots::kMethodPreset, " Recursive Regression Menu", option_texts(kRecursiveMethodOptions)},
      {1036, 0, 0, "Recursive OLS Regression Results Menu", option_texts(kRecursiveResultOptions)},
      {1037, 0, 0, "Display/Save Residuals and Fitted Values Menu", option_texts(kResidualDisplayOptions)},
      {1038, 0, 0, " Rolling Regression Result Menu", option_texts(kRollingResultOptions)},
      {1039, 0, slots::kSingleEqPreset, "Single Equation Estimation Menu", option_texts(kSingleEquationOptions)},
      {1040, 0, 0, "Variance Decomposition Analysis (Johansen's just-identifying restrictions)",
       option_texts(kVarianceDecompositionOptions)},
      {1041, 0, 0, "Impulse Response Analysis for CV's Obtained under Johansen's Normalization",
       option_texts(kImpulseResponseOptions)},
      {1042, 0, 0, "Specify the nature of the dependent variable in model", option_texts(kDependentFormOptions)},
      {1048, 1, slots::kNewDataFormat, " Data Format Menu", option_texts(kDataFormatOptions)},
  };
  return all;
}

}  // namespace

// Linear search in list order; a number not listed gives nullptr.
const MenuTable* find_menu_table(int number) {
  const auto& all = tables();
  const auto it = std::find_if(all.begin(), all.end(), [number](const MenuTable& t) { return t.number == number; });
  return it == all.end() ? nullptr : &*it;
}

// The order is that of the list, ascending only because the list is written that way; nothing
// sorts it.
std::vector<int> menu_table_numbers() {
  std::vector<int> out;
  for (const MenuTable& t : tables()) out.push_back(t.number);
  return out;
}

}  // namespace qorv::core
