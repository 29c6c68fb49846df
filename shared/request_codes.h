// The codes of a request that the program writes and the engine reads: the request number
// passed to DRIVER, the action of exchange slot 5, the choices of the Data Processing Menu
// (exchange slot 10) and of the Dummy Variable Creation Menu (exchange slot 17).
#pragma once

#include <cstdint>

namespace requests {

/// The request numbers of DRIVER.
enum Request : int16_t {
  kInputData = 1,  ///< read or define data, the input kind in slot 1; returns the input status
  kRunAction = 3,  ///< carry out the action of slot 5; returns the number of plot files kept
};

}  // namespace requests

namespace actions {

/// The top-level actions: the values of exchange slot 5.
enum Action : int {
  kLeave = 0,             ///< leave: the engine asks whether to exit
  kDataProcessing = 1,    ///< the Data Processing Menu (its choice in slot 10)
  kSingleEquation = 2,    ///< the Single Equation Estimation Menu (its kind in slot 6)
  kSystemEstimation = 3,  ///< the System Estimation Menu (its kind in slot 9)
};

}  // namespace actions

namespace data_processing {

/// The options of the Data Processing Menu, in menu order: the values of exchange slot 10.
enum Choice : int {
  kToActionMenu = 0,  ///< on to the estimation menus
  kDummies = 1,       ///< a constant, trend or seasonal dummies (the function in slot 17)
  kCommands = 2,      ///< run the command text (character setting 3)
  kSaveData = 3,      ///< save the data set (the layout in slot 11, the file in character setting 1)
  kAddFile = 4,       ///< add a ZVD file to the data set
  kNewData = 5,       ///< start with a new data set
  kChoiceCount        ///< not an option: the number of options
};

}  // namespace data_processing

namespace dummy_actions {

/// The options of the Dummy Variable Creation Menu, in menu order: the values of exchange
/// slot 17, the program's buttons that create a variable without the menu.
enum DummyAction : int {
  kDummyBack = 0,         ///< "Move to Data Processing Menu"
  kConstant = 1,          ///< 1.0 at every observation
  kTimeTrend = 2,         ///< 1, 2, ..., NOBS
  kSeasonal = 3,          ///< (0,1) seasonal dummies
  kCentredSeasonal = 4,   ///< seasonal dummies less 1/p
  kRelativeSeasonal = 5,  ///< p - 1 dummies against the last season
  kDummyActionCount       ///< not an option: the number of options
};

}  // namespace dummy_actions
