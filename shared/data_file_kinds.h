// The kinds of data file the program, the headless runner and the engine agree on: for
// each, the extensions that name it, the data-input kind the engine reads it with
// (exchange slot 1, also the option of the Data Input Menu), the layout of the Data Saving
// Menu that writes it (exchange slot 11), and its filter in the file dialogs. A new kind
// of file is one row of `kFileKinds`.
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
};

/// The layouts of the Data Saving Menu: the values of exchange slot 11 and the menu's
/// options, in menu order (option 0 leaves the menu).
enum SaveFormat : int {
  kSaveNone = 0,  ///< no layout: the file is not written
  kSaveRaw = 1,   ///< numbers only, in the layout the user picks (".DAT")
  kSaveZvd = 2,   ///< the program's own binary file (".ZVD")
  kSaveCsv = 3,   ///< comma-delimited text with names and dates (".CSV")
  kSaveTsd = 4,   ///< TSD series records (".TSD")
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
inline constexpr std::array<FileKind, 4> kFileKinds = {{
    {{"ZVD", "", ""}, kInputZvd, kSaveZvd, "Zelvorin data files (*.zvd)", "Zelvorin data files (*.zvd)"},
    {{"DAT", "ASC", ""}, kInputAscii, kSaveRaw, "ASCII files (*.dat *.asc)", "ASCII data files (*.dat)"},
    {{"CSV", "TXT", "PRN"},
     kInputText,
     kSaveCsv,
     "' ' or ',' delimited files (*.csv *.prn *.txt)",
     "CSV files (*.csv)"},
    {{"TSD", "", ""}, kInputTsd, kSaveTsd, "AREMOS files (*.tsd)", "AREMOS files (*.tsd)"},
}};

/// The kind of a file by its extension (any letter case, with or without the leading
/// dot), or null when no kind has it.
const FileKind* kind_of_extension(std::string_view extension);

}  // namespace data_files
