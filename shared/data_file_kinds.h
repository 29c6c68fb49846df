// The kinds of data file the program, the headless runner and the engine agree on: for
// each, the extensions that name it, the data-input kind the engine reads it with
// (exchange slot 1, also the option of the Data Input Menu), the layout of the Data Saving
// Menu that writes it (exchange slot 11), and its filter in the file dialogs. A new kind
// of file is a value of `DataInputKind` (and of `SaveFormat` when the engine writes it) and
// one row of `kFileKinds`; the build fails when a kind has no row, and the Data Input and
// Data Saving Menus fail it when a kind has no option.
#pragma once

#include <array>
#include <string_view>

namespace data_files {

/// The data-input kinds: the values of exchange slot 1 and the options of the Data Input
/// Menu, in menu order.
enum DataInputKind : int {
  kInputExit = 0,       ///< leave: status -1
  kInputKeyboard = 1,   ///< the size and start asked; the values typed in the main program
  kInputAscii = 2,      ///< the size and start asked, then the numbers of a .DAT/.ASC file
  kInputZvd = 3,        ///< a ZVD file the main program read and registered
  kInputCombine = 4,    ///< two ZVD files: not done by the engine (the Add road does it)
  kInputWorksheet = 5,  ///< an old spreadsheet worksheet: no reader
  kInputText = 6,       ///< .CSV, .TXT, .PRN
  kInputTsd = 7,        ///< AREMOS .TSD
  kInputKindCount       ///< not a kind: one more than the last
};

/// Whether the kind reads a kind of data file of its own, which then has its row in
/// `kFileKinds`. The others read no file, or files of another kind's row.
constexpr bool reads_a_kind_of_file(DataInputKind kind) {
  return kind != kInputExit && kind != kInputKeyboard && kind != kInputCombine && kind != kInputWorksheet;
}

/// The layouts of the Data Saving Menu: the values of exchange slot 11 and the menu's
/// options, in menu order (option 0 leaves the menu).
enum SaveFormat : int {
  kSaveNone = 0,  ///< no layout: the file is not written
  kSaveRaw = 1,   ///< numbers only, in the layout the user picks (".DAT")
  kSaveZvd = 2,   ///< the program's own binary file (".ZVD")
  kSaveCsv = 3,   ///< comma-delimited text with names and dates (".CSV")
  kSaveTsd = 4,   ///< TSD series records (".TSD")
  kSaveFormatCount  ///< not a layout: one more than the last
};

/// One kind of data file.
struct FileKind {
  std::array<std::string_view, 3> extensions;  ///< upper case, without the dot; "" unused
  DataInputKind input;                         ///< how the engine reads it
  SaveFormat save;                             ///< how the engine writes it
  std::string_view open_filter;                ///< its entry in the Open dialog's filters
  std::string_view save_filter;                ///< its entry in the Save As dialog's filters
};

/// Every kind of data file, in the order the file dialogs list them.
inline constexpr auto kFileKinds = std::to_array<FileKind>({
    {{"ZVD", "", ""}, kInputZvd, kSaveZvd, "Zelvorin data files (*.zvd)", "Zelvorin data files (*.zvd)"},
    {{"DAT", "ASC", ""}, kInputAscii, kSaveRaw, "ASCII files (*.dat *.asc)", "ASCII data files (*.dat)"},
    {{"CSV", "TXT", "PRN"},
     kInputText,
     kSaveCsv,
     "' ' or ',' delimited files (*.csv *.prn *.txt)",
     "CSV files (*.csv)"},
    {{"TSD", "", ""}, kInputTsd, kSaveTsd, "AREMOS files (*.tsd)", "AREMOS files (*.tsd)"},
});

/// The row of the kind of file read as `input`, or null when it has none.
constexpr const FileKind* kind_of_input(int input) {
  for (const FileKind& kind : kFileKinds)
    if (kind.input == input) return &kind;
  return nullptr;
}

/// The row of the kind of file written in `save`, or null when it has none.
constexpr const FileKind* kind_of_save(int save) {
  if (save == kSaveNone) return nullptr;
  for (const FileKind& kind : kFileKinds)
    if (kind.save == save) return &kind;
  return nullptr;
}

/// Whether every kind that reads a file of its own and every save layout has exactly one
/// row, and no other kind has one.
constexpr bool every_kind_has_its_row() {
  for (int input = kInputExit; input < kInputKindCount; ++input) {
    int rows = 0;
    for (const FileKind& kind : kFileKinds) rows += kind.input == input ? 1 : 0;
    if (rows != (reads_a_kind_of_file(static_cast<DataInputKind>(input)) ? 1 : 0)) return false;
  }
  for (int save = kSaveRaw; save < kSaveFormatCount; ++save) {
    int rows = 0;
    for (const FileKind& kind : kFileKinds) rows += kind.save == save ? 1 : 0;
    if (rows != 1) return false;
  }
  return true;
}
static_assert(every_kind_has_its_row(), "every data-input kind that reads a file and every save layout has one row of kFileKinds");

/// The kind of a file by its extension (any letter case, with or without the leading
/// dot), or null when no kind has it.
const FileKind* kind_of_extension(std::string_view extension);

}  // namespace data_files
