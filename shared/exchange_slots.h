// Exchange slots, character settings and workspace limits, as the main program and the
// engine both use them. The slot numbers are the numbers the host passes to REGISTERINT
// and RETRIEVEINT (from 1).
#pragma once

#include <cstdint>

namespace slots {

inline constexpr int kCount = 32;      ///< slots 1..32, and never more (docs/exchange.md)
inline constexpr int32_t kUnset = -999;  ///< not set; in a menu slot: ask the user
inline constexpr int32_t kTrue = -1;     ///< logical slots: true is -1, tested non-zero

enum Slot : int16_t {
  kDataInputKind = 1,      ///< request 1: a `data_files::DataInputKind` (shared/data_file_kinds.h)
  kNewDataOrganisation = 2,  ///< new-data-set dialog: organisation
  kNewDataFormat = 3,      ///< new-data-set dialog: format
  kNumVariables = 4,       ///< NVARS (host before a request; engine after every request 3)
  kActionPreset = 5,       ///< top-level action: an `actions::Action` (shared/request_codes.h)
  kSingleEqPreset = 6,     ///< Single Equation Estimation Menu preset: a `single_kinds::SingleKind`
  kFrequency = 7,          ///< 1 undated, 2 annual, 3 half-yearly, 4 quarterly, 5 monthly
  kNumObservations = 8,    ///< NOBS
  kSystemPreset = 9,       ///< System Estimation Menu preset: a `system_kinds::SystemKind`
  kDataProcessingPreset = 10,  ///< Data Processing Menu preset: a `data_processing::Choice` (shared/request_codes.h)
  kDataSavingPreset = 11,  ///< Data Saving Menu preset: a `data_files::SaveFormat` (shared/data_file_kinds.h)
  kStartYear = 12,         ///< two digits for frequencies 3..5, full year when annual, 1 undated
  kStartPeriod = 13,       ///< 0 is taken as 1
  kCenturyBase = 14,       ///< 0 is taken as 1900 above frequency 2
  kMethodPreset = 15,      ///< first method menu of the single-equation kind
  kMethodChosen = 16,      ///< the method the user last chose in such a menu: kind * 10 + option
  kToolbarFunction = 17,   ///< the toolbar button's dummy variable: a `dummy_actions::DummyAction` (shared/request_codes.h)
  kVarOrderPreset = 18,
  kVarOptionPreset = 19,
  kPeriodsPerYear = 20,    ///< 1, 1, 2, 4, 12 by frequency
  kSampleStart = 21,
  kSampleEnd = 22,
  kDataCapacity = 23,      ///< 124000 after the first request
  kSingleEqOption = 24,
  kEquationBoxWritten = 25,  ///< read only: 1 when the equation-box file was written
  kLinesPerPage = 26,
  kVarOrderChosen = 27,
  kSingleEqOptionOut = 28,
  kPlotCounters = 29,      ///< low 16 bits plots kept this request, high 16 bits running plot number
  kShowPlotsNow = 30,      ///< logical
  kEquationBoxRequest = 31,  ///< logical
  kEquationBoxDone = 32,   ///< logical
};

/// Who uses a slot, as the sources show it: the program sets it before a request
/// (`REGISTERINT`) or reads it after one (`RETRIEVEINT`); the engine reads it (a preset, a
/// setting, the data set's shape) or writes it for the program or for itself.
enum SlotUse : unsigned {
  kProgramSets = 1u,
  kProgramReads = 2u,
  kEngineReads = 4u,
  kEngineWrites = 8u,
};

struct SlotRow {
  Slot slot;
  unsigned uses;
};

/// Every slot in use, in slot order; a number with no row is free. The program sets the
/// periods per year (20) for the record only: the engine works them out from the frequency.
/// Slots 30 to 32 pass between the engine's own steps.
inline constexpr SlotRow kSlotTable[] = {
    {kDataInputKind, kProgramSets | kEngineReads},
    {kNewDataOrganisation, kProgramSets | kEngineReads},
    {kNewDataFormat, kProgramSets | kEngineReads},
    {kNumVariables, kProgramSets | kProgramReads | kEngineReads | kEngineWrites},
    {kActionPreset, kProgramSets | kEngineReads},
    {kSingleEqPreset, kProgramSets | kEngineReads},
    {kFrequency, kProgramSets | kProgramReads | kEngineReads | kEngineWrites},
    {kNumObservations, kProgramSets | kProgramReads | kEngineReads | kEngineWrites},
    {kSystemPreset, kProgramSets | kEngineReads | kEngineWrites},
    {kDataProcessingPreset, kProgramSets | kEngineReads},
    {kDataSavingPreset, kProgramSets | kEngineReads},
    {kStartYear, kProgramSets | kProgramReads | kEngineReads | kEngineWrites},
    {kStartPeriod, kProgramSets | kProgramReads | kEngineReads | kEngineWrites},
    {kCenturyBase, kProgramSets | kProgramReads | kEngineReads | kEngineWrites},
    {kMethodPreset, kProgramSets | kEngineReads},
    {kMethodChosen, kProgramSets | kProgramReads | kEngineWrites},
    {kToolbarFunction, kProgramSets | kEngineReads},
    {kVarOrderPreset, kProgramSets | kEngineReads},
    {kVarOptionPreset, kProgramSets | kEngineReads},
    {kPeriodsPerYear, kProgramSets},
    {kSampleStart, kProgramSets | kProgramReads | kEngineWrites},
    {kSampleEnd, kProgramSets | kProgramReads | kEngineWrites},
    {kDataCapacity, kEngineWrites},
    {kSingleEqOption, kProgramSets | kEngineReads},
    {kEquationBoxWritten, kProgramReads | kEngineWrites},
    {kLinesPerPage, kProgramSets | kEngineReads},
    {kVarOrderChosen, kProgramReads | kEngineReads | kEngineWrites},
    {kSingleEqOptionOut, kProgramReads | kEngineWrites},
    {kPlotCounters, kProgramSets | kEngineReads | kEngineWrites},
    {kShowPlotsNow, kEngineReads | kEngineWrites},
    {kEquationBoxRequest, kEngineReads | kEngineWrites},
    {kEquationBoxDone, kEngineReads | kEngineWrites},
};

namespace detail {
constexpr bool rows_in_slot_order() {
  int last = 0;
  for (const SlotRow& row : kSlotTable) {
    if (row.slot <= last || row.slot > kCount || row.uses == 0) return false;
    last = row.slot;
  }
  return true;
}
static_assert(rows_in_slot_order(),
              "one row per slot in use, in slot order, each with its use; there are 32 slots and no "
              "more (a setting that finds none free shares one: docs/exchange.md, \"When no slot is free\")");
}  // namespace detail

/// The two unsigned 16-bit halves of slot 29; they never carry into each other.
inline constexpr uint16_t plots_kept(int32_t slot29) { return static_cast<uint16_t>(static_cast<uint32_t>(slot29) & 0xFFFFu); }
inline constexpr uint16_t running_plot_number(int32_t slot29) { return static_cast<uint16_t>(static_cast<uint32_t>(slot29) >> 16); }
inline constexpr int32_t make_plot_counters(uint16_t kept, uint16_t running) {
  return static_cast<int32_t>((static_cast<uint32_t>(running) << 16) | kept);
}

}  // namespace slots

namespace charset {

/// Codes of REGISTERCHAR.
enum Code : int16_t {
  kDataFile = 1,
  kSampleText = 2,
  kSpecification = 3,
  kTempFolder = 4,
  kProgramFolder = 5,
};

inline constexpr int kPathWidth = 1024;        ///< every file-name or folder field
inline constexpr int kSampleWidth = 32;        ///< sample text, and the sample answer
inline constexpr int kSpecLines = 40;
inline constexpr int kSpecLineWidth = 78;
inline constexpr int kSpecWidth = kSpecLines * kSpecLineWidth;  ///< 3120
inline constexpr int kPromptWidth = 255;       ///< the engine's own prompt and title field

/// Width of the character setting with this code; 0 for an unknown code.
inline constexpr int width(int code) {
  switch (code) {
    case kDataFile: return kPathWidth;
    case kSampleText: return kSampleWidth;
    case kSpecification: return kSpecWidth;
    case kTempFolder: return kPathWidth;
    case kProgramFolder: return kPathWidth;
    default: return 0;
  }
}

}  // namespace charset

namespace limits {

inline constexpr int kMaxObs = 3100;        ///< observations a data set may hold
inline constexpr int kMaxVars = 200;        ///< variables a data set may hold
inline constexpr int kCapacity = 124000;    ///< values in the data matrix
inline constexpr int kMaxRegressors = 102;  ///< regressors of one equation
inline constexpr int kMaxLagList = 12;      ///< numbers in a list of lags
inline constexpr int kNameWidth = 14;       ///< stored width of a variable name
inline constexpr int kNameMax = 9;          ///< longest valid name
inline constexpr int kDescWidth = 80;       ///< width of a variable description
inline constexpr int kWorkArraySize = 356171;
inline constexpr double kMissing = 8934567.0;  ///< the missing-value code, printed "*NONE*"
inline constexpr double kTolerance = 1e-11;

/// Variables that fit beside nobs observations: min(200, 124000 div max(1, nobs)).
inline constexpr int max_vars_for(int nobs) {
  const int per = kCapacity / (nobs < 1 ? 1 : nobs);
  return per < kMaxVars ? per : kMaxVars;
}

}  // namespace limits
