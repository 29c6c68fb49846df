// The options of the engine's menus, named: each enum lists one menu's options in menu order
// (its values are the option numbers), ending with the count. The menu tables
// (engine/core/menu_tables.cpp) are keyed by these values, and a static_assert there fails
// the build when an option has no text; the routines that carry the options out switch on
// the same names.
#pragma once

namespace qorv::core {

/// 1002 Post Regression Menu.
namespace post_regression {
enum Option : int {
  kBacktrack = 0,
  kResultsAgain = 1,
  kHypothesisTests = 2,
  kResiduals = 3,
  kAdjustedVariances = 4,
  kFunctionsOfParameters = 5,
  kPlotLeverage = 6,
  kSaveLeverage = 7,
  kForecast = 8,
  kForecastPlotOnly = 9,
  kOptionCount  ///< not an option: the number of options
};
}  // namespace post_regression

/// 1003 Standard, White and Newey-West Adjusted Variance Menu: the variance matrix the
/// post-regression pages are based on. The choice travels from the menu to the estimate of
/// the matrix, the menu of the adjusted matrix and the note under its tables; the routines
/// below (its menu line among them) switch over every choice, so a choice added here and
/// left out of one of them fails the build.
namespace variance {
enum Choice : int {
  kBack = 0,
  kStandard = 1,
  kWhite = 2,
  kNeweyWestEqual = 3,
  kNeweyWestBartlett = 4,
  kNeweyWestTukey = 5,
  kNeweyWestParzen = 6,
  kChoiceCount  ///< not a choice: the number of options
};

/// The choice's line on the menu.
constexpr const char* option_text(Choice choice) {
  switch (choice) {
    case kBack: return "Return to Post Regression Menu";
    case kStandard: return "Standard variance-covariance matrix";
    case kWhite: return "White heteroscedasticity adjusted";
    case kNeweyWestEqual: return "Newey-West adjusted with equal weights";
    case kNeweyWestBartlett: return "Newey-West adjusted with Bartlett weights";
    case kNeweyWestTukey: return "Newey-West adjusted with Tukey weights";
    case kNeweyWestParzen: return "Newey-West adjusted with Parzen weights";
    case kChoiceCount: return "";
  }
  return "";
}

/// The choice of option `option` of the menu; `kBack` for a number that is none.
constexpr Choice choice_of_option(int option) {
  return option > kBack && option < kChoiceCount ? static_cast<Choice>(option) : kBack;
}

/// The lag window (1 equal, 2 Bartlett, 3 Tukey, 4 Parzen) of a Newey-West choice; 0 for
/// any other choice.
constexpr int lag_window(Choice choice) {
  switch (choice) {
    case kNeweyWestEqual: return 1;
    case kNeweyWestBartlett: return 2;
    case kNeweyWestTukey: return 3;
    case kNeweyWestParzen: return 4;
    case kBack:
    case kStandard:
    case kWhite:
    case kChoiceCount: return 0;
  }
  return 0;
}

/// The Newey-West choice of lag window `window` (1..4); `kBack` for any other number.
constexpr Choice newey_west_choice(int window) {
  for (int option = kBack; option < kChoiceCount; ++option)
    if (window != 0 && lag_window(static_cast<Choice>(option)) == window) return static_cast<Choice>(option);
  return kBack;
}

/// True for the choices that adjust the standard matrix.
constexpr bool is_adjusted(Choice choice) {
  switch (choice) {
    case kWhite:
    case kNeweyWestEqual:
    case kNeweyWestBartlett:
    case kNeweyWestTukey:
    case kNeweyWestParzen: return true;
    case kBack:
    case kStandard:
    case kChoiceCount: return false;
  }
  return false;
}

/// True for the choices that ask for a truncation point.
constexpr bool asks_truncation(Choice choice) { return lag_window(choice) != 0; }

/// How the note under a table based on the adjusted matrix begins ("Based on ..."); the
/// Newey-West kinds add their truncation lag.
constexpr const char* note_words(Choice choice) {
  switch (choice) {
    case kWhite: return "White's Heteroscedasticity adjusted S.E.'s";
    case kNeweyWestEqual: return "Newey-West adjusted S.E.'s Equal weights";
    case kNeweyWestBartlett: return "Newey-West adjusted S.E.'s Bartlett weights";
    case kNeweyWestTukey: return "Newey-West adjusted S.E.'s Tukey weights";
    case kNeweyWestParzen: return "Newey-West adjusted S.E.'s Parzen weights";
    case kBack:
    case kStandard:
    case kChoiceCount: return "";
  }
  return "";
}

/// The words after the title of the adjusted parameter matrix, and the blanks before them
/// (none for a choice that adjusts nothing); the Newey-West kinds add their truncation lag.
/// A new choice takes any gap that keeps its line within the page's 80 columns.
struct MatrixHeaderWords {
  int gap = 0;
  const char* text = "";
};
constexpr MatrixHeaderWords matrix_header_words(Choice choice) {
  switch (choice) {
    case kWhite: return {13, "Adjusted White's Heteroscedasticity-Consistent Estimates"};
    case kNeweyWestEqual: return {8, "Newey-West adjusted estimates, equal"};
    case kNeweyWestBartlett: return {6, "Newey-West adjusted estimates, Bartlett"};
    case kNeweyWestTukey: return {6, "Newey-West adjusted estimates, Tukey"};
    case kNeweyWestParzen: return {7, "Newey-West adjusted estimates, Parzen"};
    case kBack:
    case kStandard:
    case kChoiceCount: return {};
  }
  return {};
}

/// The title of menu 1033 for the adjusted matrix of `choice` (White's for a choice that
/// adjusts nothing).
constexpr const char* adjusted_menu_title(Choice choice) {
  switch (choice) {
    case kNeweyWestEqual:
    case kNeweyWestBartlett:
    case kNeweyWestTukey:
    case kNeweyWestParzen: return "Newey-West Adjusted Variance-Covariance Matrix";
    case kBack:
    case kStandard:
    case kWhite:
    case kChoiceCount: return "White Adjusted Variance-Covariance Matrix";
  }
  return "";
}
}  // namespace variance

/// 1004 Backtracking Menu (options from 1).
namespace backtracking {
enum Option : int {
  kActionMenu = 1,
  kNewMethod = 2,
  kNewSample = 3,
  kEditEquation = 4,
  kNewEquationAndSample = 5,
  kOptionEnd  ///< not an option: one past the last
};
}  // namespace backtracking

/// 1006 ARDL Order Selection Menu.
namespace ardl_order {
enum Option : int {
  kBack = 0,
  kMaximumLag = 1,
  kRBarSquared = 2,
  kAkaike = 3,
  kSchwarz = 4,
  kHannanQuinn = 5,
  kOwnOrder = 6,
  kOptionCount  ///< not an option: the number of options
};
}  // namespace ardl_order

/// 1011 Drift in Regressors.
namespace drift {
enum Option : int { kBack = 0, kNoDrift = 1, kDrift = 2, kOptionCount };
}  // namespace drift

/// 1014 Estimation Menu (Linear Regression).
namespace linear_methods {
enum Option : int {
  kBack = 0,
  kOls = 1,
  kIv = 2,
  kArExact = 3,
  kArCochraneOrcutt = 4,
  kArGaussNewton = 5,
  kIvAr = 6,
  kMaExact = 7,
  kIvMa = 8,
  kGarch = 9,
  kOptionCount  ///< not an option: the number of options
};
}  // namespace linear_methods

/// 1015 File Structure Menu (options from 1).
namespace file_structure {
enum Option : int { kByVariable = 1, kByObservation = 2, kOptionEnd };
}  // namespace file_structure

/// 1018 Choose type of lag window: the window types of the lag windows.
namespace lag_window {
enum Option : int { kBack = 0, kEqual = 1, kBartlett = 2, kTukey = 3, kParzen = 4, kOptionCount };
}  // namespace lag_window

/// 1033 the adjusted matrix's menu.
namespace adjusted_matrix {
enum Option : int { kBack = 0, kTable = 1, kMatrix = 2, kWald = 3, kFunctions = 4, kOptionCount };
}  // namespace adjusted_matrix

/// 1034 Estimation Menu (Non-Linear Regression).
namespace nonlinear_methods {
enum Option : int { kBack = 0, kEditInitialValues = 1, kLeastSquares = 2, kTwoStage = 3, kOptionCount };
}  // namespace nonlinear_methods

/// 1035 Recursive Regression Menu.
namespace recursive_methods {
enum Option : int { kBack = 0, kLeastSquares = 1, kTwoStage = 2, kOptionCount };
}  // namespace recursive_methods

/// 1036 Recursive Regression Results Menu, and 1038 Rolling Regression Result Menu, whose
/// options are the first six of these (up to `kSaveRegressionErrors`), with the same meanings.
namespace recursive_results {
enum Option : int {
  kBack = 0,
  kPlotCoefficients = 1,
  kPlotRegressionErrors = 2,
  kSaveCoefficients = 3,
  kSaveCoefficientErrors = 4,
  kSaveRegressionErrors = 5,
  kSaveResiduals = 6,
  kSavePredictions = 7,
  kSavePredictionsOnNewVariables = 8,
  kOptionCount  ///< not an option: the number of options
};
inline constexpr int kRollingOptionCount = kSaveResiduals;  ///< the options of menu 1038
}  // namespace recursive_results

/// 1037 Display/Save Residuals and Fitted Values Menu.
namespace residual_display {
enum Option : int {
  kBack = 0,
  kList = 1,
  kPlotFitted = 2,
  kPlotResiduals = 3,
  kCorrelogram = 4,
  kHistogram = 5,
  kSaveResiduals = 6,
  kSaveFitted = 7,
  kPlotGarchErrors = 8,
  kSaveGarchErrors = 9,
  kOptionCount  ///< not an option: the number of options
};
}  // namespace residual_display

/// 1040 Variance Decomposition Analysis and 1041 Impulse Response Analysis: the two kinds
/// of either.
namespace shock_kind {
enum Option : int { kBack = 0, kOrthogonalized = 1, kGeneralized = 2, kOptionCount };
}  // namespace shock_kind

/// 1042 the form of a model's dependent variable.
namespace dependent_form {
enum Option : int {
  kBack = 0,
  kLinear = 1,
  kLogarithmic = 2,
  kRatio = 3,
  kDifference = 4,
  kLogDifference = 5,
  kGeneral = 6,
  kOptionCount  ///< not an option: the number of options
};
}  // namespace dependent_form

/// 1048 Data Format Menu (options from 1).
namespace data_format {
enum Option : int { kFree = 1, kFixed = 2, kOptionEnd };
}  // namespace data_format

}  // namespace qorv::core
