// The menu tables of the engine core, as the menus show them (leading blanks included).
#include <algorithm>
#include <array>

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
  Code code;
  std::string_view text;
};

/// Whether each option stands at the position its code names, counting from `first`, and
/// every code below `count` has its option: a code added to its enum and forgotten in the
/// menu, or an option added without its code, fails the build.
template <typename Code, std::size_t N>
constexpr bool one_option_per_code(const std::array<KeyedOption<Code>, N>& options, int first, int count) {
  if (static_cast<int>(N) != count - first) return false;
  for (std::size_t i = 0; i < N; ++i)
    if (static_cast<int>(options[i].code) != first + static_cast<int>(i)) return false;
  return true;
}

template <typename Code, std::size_t N>
std::vector<std::string_view> option_texts(const std::array<KeyedOption<Code>, N>& options) {
  std::vector<std::string_view> texts;
  for (const KeyedOption<Code>& o : options) texts.push_back(o.text);
  return texts;
}

constexpr std::array<KeyedOption<data_files::SaveFormat>, 5> kDataSavingOptions = {{
    {data_files::kSaveNone, " Move to Data Processing Menu"},
    {data_files::kSaveRaw, " Save data in a raw data file"},
    {data_files::kSaveZvd, " Save data in a special Zelvorin file"},
    {data_files::kSaveCsv, " Save data in a comma delimited (CSV) file"},
    {data_files::kSaveTsd, " Save data in an AREMOS (TSD) file"},
}};
static_assert(one_option_per_code(kDataSavingOptions, 0, data_files::kSaveFormatCount),
              "the Data Saving Menu lists every save layout, in code order");

constexpr std::array<KeyedOption<data_files::DataInputKind>, 8> kDataInputOptions = {{
    {data_files::kInputExit, "Exit from Zelvorin"},
    {data_files::kInputKeyboard, "Input data from the keyboard"},
    {data_files::kInputAscii, "Input data from an ASCII data file"},
    {data_files::kInputZvd, "Input data from a special Zelvorin file saved previously"},
    {data_files::kInputCombine, "Combine two special Zelvorin files containing the same variables"},
    {data_files::kInputWorksheet, "Input data from an Excel version 4 worksheet"},
    {data_files::kInputText, "Input data from CSV, TXT or PRN files"},
    {data_files::kInputTsd, "Input data from AREMOS (TSD) files"},
}};
static_assert(one_option_per_code(kDataInputOptions, 0, data_files::kInputKindCount),
              "the Data Input Menu lists every data-input kind, in code order");

constexpr std::array<KeyedOption<hypothesis::HypothesisOption>, 10> kHypothesisOptions = {{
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
}};
static_assert(one_option_per_code(kHypothesisOptions, 0, hypothesis::kHypothesisOptionCount),
              "the Hypothesis Testing Menu lists every option, in code order");

constexpr int kLeaveOption = 0;  ///< option 0 of the Single Equation Estimation Menu leaves it
constexpr std::array<KeyedOption<int>, 8> kSingleEquationOptions = {{
    {kLeaveOption, "Move to Action Menu"},
    {single_kinds::kLinearRegression, "Estimate/Test/Forecast a linear regression"},
    {single_kinds::kRecursive, "Estimate a linear regression recursively"},
    {single_kinds::kRolling, "Estimate a rolling linear regression"},
    {single_kinds::kNonLinear, "Estimate/Test/Forecast a non-linear regression"},
    {single_kinds::kFullyModified, "Fully Modified Phillips-Hansen estimation of a linear regression"},
    {single_kinds::kArdl, "ARDL approach to estimation of a single long run (cointegrating) relation"},
    {single_kinds::kLogitProbit, "Estimate/Test/Forecast Logit and Probit models"},
}};
static_assert(one_option_per_code(kSingleEquationOptions, 0, single_kinds::kSingleKindCount),
              "the Single Equation Estimation Menu lists every single-equation kind, in code order");

constexpr std::array<KeyedOption<int>, 5> kSystemOptions = {{
    {kLeaveOption, "Move to Action Menu"},
    {system_kinds::kVar, "Estimate/Test/Forecast an unrestricted VAR or AR model"},
    {system_kinds::kCointegrating, "Estimate/Test/Forecast a cointegrating VAR model"},
    {system_kinds::kSure, "Estimate/Test/Forecast a system of equations by SURE method"},
    {system_kinds::kRestrictedSure, "Estimate/Test/Forecast a restricted system by SURE method"},
}};
static_assert(one_option_per_code(kSystemOptions, 0, system_kinds::kSystemKindCount),
              "the System Estimation Menu lists every system kind, in code order");

constexpr std::array<KeyedOption<obs_calendar::Frequency>, 5> kFrequencyOptions = {{
    {obs_calendar::kUndated, " Undated"},
    {obs_calendar::kAnnual, " Annual"},
    {obs_calendar::kHalfYearly, " Half-yearly"},
    {obs_calendar::kQuarterly, " Quarterly"},
    {obs_calendar::kMonthly, " Monthly"},
}};
static_assert(one_option_per_code(kFrequencyOptions, 1, obs_calendar::kFrequencyEnd),
              "the Data Frequency Menu lists every frequency, in code order");

constexpr std::array<KeyedOption<data_processing::Choice>, 6> kDataProcessingOptions = {{
    {data_processing::kToActionMenu, " Move to Action Menu (Estimation and Hypotheses Testing)"},
    {data_processing::kDummies, " Create constant/time trend/seasonal dummies"},
    {data_processing::kCommands, " Transform, edit, list or plot variables or access DOS"},
    {data_processing::kSaveData, " Save data set in a file"},
    {data_processing::kAddFile, " Add a special Zelvorin file saved previously to the current data set"},
    {data_processing::kNewData, " Start with a new data set"},
}};
static_assert(one_option_per_code(kDataProcessingOptions, 0, data_processing::kChoiceCount),
              "the Data Processing Menu lists every choice, in code order");

constexpr std::array<KeyedOption<dummy_actions::DummyAction>, 6> kDummyOptions = {{
    {dummy_actions::kDummyBack, "Move to Data Processing Menu"},
    {dummy_actions::kConstant, "Create a constant (intercept) term"},
    {dummy_actions::kTimeTrend, "Create a time trend"},
    {dummy_actions::kSeasonal, "Create (0,1) seasonal dummies"},
    {dummy_actions::kCentredSeasonal, "Create centred seasonal dummies"},
    {dummy_actions::kRelativeSeasonal, "Create seasonal dummies relative to the last season"},
}};
static_assert(one_option_per_code(kDummyOptions, 0, dummy_actions::kDummyActionCount),
              "the Dummy Variable Creation Menu lists every action, in code order");

const std::vector<MenuTable>& tables() {
  static const std::vector<MenuTable> all = {
      {1002, 0, 0, "Post Regression Menu",
       {"Move to Backtracking Menu", "Display regression results again", "Move to Hypothesis Testing Menu",
        "List/plot/save residuals and fitted values", "Standard, White and Newey-West adjusted variance matrices",
        "Estimate/test (possibly non-linear) functions of parameters",
        "Plot the leverage measures of the regression (OLS)", "Save the leverage measures of the regression (OLS)",
        "Forecast", "Plot of forecast values only"}},
      {1003, 0, 0, "Standard, White and Newey-West Adjusted Variance Menu",
       {"Return to Post Regression Menu", "Standard variance-covariance matrix", "White heteroscedasticity adjusted",
        "Newey-West adjusted with equal weights", "Newey-West adjusted with Bartlett weights",
        "Newey-West adjusted with Tukey weights", "Newey-West adjusted with Parzen weights"}},
      {1004, 1, 0, "Backtracking Menu",
       {" Return to Action Menu (Estimation and Hypotheses Testing)",
        " Choose estimation method for existing equation & sample", " Define new sample period for existing equation",
        " Edit regression equation & estimate over existing sample period",
        " Define & estimate new equation over a new sample period"}},
      {1006, 0, 0, "ARDL Order Selection Menu",
       {"Move to Backtracking Menu", "Choose maximum lag to be used in model selection", "R-BAR Squared",
        "Akaike Information Criterion", "Schwarz Bayesian Criterion", "Hannan-Quinn Criterion",
        "Specify the order of the ARDL model yourself"}},
      {1007, 1, slots::kFrequency, " Data Frequency Menu", option_texts(kFrequencyOptions)},
      {1008, 0, slots::kDataProcessingPreset, " Data Processing Menu", option_texts(kDataProcessingOptions)},
      {1009, 0, slots::kDataSavingPreset, " Data Saving Menu", option_texts(kDataSavingOptions)},
      {1010, 0, 0, " Data Input Menu", option_texts(kDataInputOptions)},
      {1011, 0, slots::kMethodPreset, "Drift in Regressors",
       {"Move to Backtracking Menu", "None of the regressors has a drift", "At least one of the regressors has a drift"}},
      {1012, 0, 0, "Dummy Variable Creation Menu", option_texts(kDummyOptions)},
      {1014, 0, slots::kMethodPreset, " Estimation Menu (Linear Regression)",
       {" Move to Backtracking Menu", " OLS      Ordinary Least Squares",
        " IV(2SLS) Generalised Instrumental Variable Method",
        " AR(J)    Autoregressive Errors(Exact ML Method); J<= 2",
        " AR(J)    Autoregressive Errors(Cochrane-Orcutt Iterative Method); J<= 12",
        " AR(J)    Autoregressive Errors(Gauss-Newton Iterative Method)",
        " IV/AR(J) IV with AR Errors(Gauss-Newton Iterative Method)",
        " MA(J)    Moving Average Errors(Exact ML Method); J<= 12", " IV/MA(J) IV with MA Errors; J<= 12",
        " GARCH-M  Autoregressive Conditional Heteroscedastic Model"}},
      {1015, 1, slots::kNewDataOrganisation, " File Structure Menu",
       {" Data filed variable by variable", " Data filed by observations"}},
      {1018, 0, 0, "Choose type of lag window",
       {"Move to Backtracking Menu", "Equal weights lag window", "Bartlett lag window", "Tukey lag window",
        "Parzen lag window"}},
      {1019, 0, 0, "Hypothesis Testing Menu", option_texts(kHypothesisOptions)},
      {1032, 0, slots::kSystemPreset, "System Estimation Menu", option_texts(kSystemOptions)},
      {1033, 0, 0, "White Adjusted Variance-Covariance Matrix",
       {"Return to Standard, White and Newey-West Adjusted Variance Menu",
        "Display regression results for the adjusted covariance matrix", "Display the adjusted covariance matrix",
        "Wald test of restrictions based on adjusted covariance matrix",
        "Estimate/test functions of parameters based on adjusted matrix"}},
      {1034, 0, slots::kMethodPreset, " Estimation Menu (Non-Linear Regression)",
       {" Move to Backtracking Menu", " Edit initial parameter estimates", " Non-linear least squares",
        " Non-linear two-stage least squares"}},
      {1035, 0, slots::kMethodPreset, " Recursive Regression Menu",
       {" Move to Backtracking Menu", " Recursive least squares", " Recursive two-stage least squares"}},
      {1036, 0, 0, "Recursive OLS Regression Results Menu",
       {"Move to Backtracking Menu", "Plot recursive coefficients and their standard errors",
        "Plot standard errors of recursive regressions", "Save recursive coefficients",
        "Save standard errors of recursive coefficients", "Save standard errors of the recursive regressions",
        "Save standardized recursive residuals", "Save recursive predictions based on existing regressors",
        "Save recursive predictions based on variables to be specified"}},
      {1037, 0, 0, "Display/Save Residuals and Fitted Values Menu",
       {"Return to Post Regression Menu", "List residuals and fitted values", "Plot actual and fitted values",
        "Plot residuals", "Plot the autocorrelation function and the spectrum of residuals",
        "Plot the histogram of residuals", "Save residuals (and forecast errors if any)",
        "Save fitted values (and forecasts if any)",
        "Plot conditional standard errors of GARCH model (values of h-hats)",
        "Save conditional standard errors of GARCH (& forecasts if any)"}},
      {1038, 0, 0, " Rolling Regression Result Menu",
       {" Move to Backtracking Menu (Rolling Regression)", " Plot rolling coefficients and their standard errors",
        " Plot standard errors of rolling regressions", " Save rolling coefficients",
        " Save standard errors of rolling coefficients", " Save standard errors of rolling regressions"}},
      {1039, 0, slots::kSingleEqPreset, "Single Equation Estimation Menu", option_texts(kSingleEquationOptions)},
      {1040, 0, 0, "Variance Decomposition Analysis (Johansen's just-identifying restrictions)",
       {"Return to Impulse Response Analysis and Forecasting Menu", "Orthogonalized Variance Decomposition Analysis",
        "Generalized Variance Decomposition Analysis"}},
      {1041, 0, 0, "Impulse Response Analysis for CV's Obtained under Johansen's Normalization",
       {"Return to Impulse Response Analysis and Forecasting Menu",
        "Orthogonalized IR of variables to shocks in equations", "Generalized IR of variables to shocks in equations"}},
      {1042, 0, 0, "Specify the nature of the dependent variable in model",
       {"Move to Hypotheses Testing Menu", "Linear form", "Logarithmic form", "Ratio form", "Difference form",
        "Log-difference form", "General non-linear form to be specified by you"}},
      {1048, 1, slots::kNewDataFormat, " Data Format Menu", {" Free format", " Fixed format"}},
  };
  return all;
}

}  // namespace

const MenuTable* find_menu_table(int number) {
  const auto& all = tables();
  const auto it = std::find_if(all.begin(), all.end(), [number](const MenuTable& t) { return t.number == number; });
  return it == all.end() ? nullptr : &*it;
}

std::vector<int> menu_table_numbers() {
  std::vector<int> out;
  for (const MenuTable& t : tables()) out.push_back(t.number);
  return out;
}

}  // namespace qorv::core
