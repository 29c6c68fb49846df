// The table of exchange slots against the sources of both sides: every slot the program sets
// or reads, and every slot the engine reads or writes, has its row with that use, and every
// use a row claims is found in the sources.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "shared/exchange_slots.h"

namespace {

/// The lines that name a slot, of every .cpp and .h file under `folder` of the tree.
std::string slot_lines(const std::string& folder) {
  std::string all;
  const std::filesystem::path top = std::filesystem::path(ZV_SOURCE_DIR) / folder;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(top)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    for (std::string line; std::getline(in, line);)
      if (line.find("slots::k") != std::string::npos) all += line + "\n";
  }
  return all;
}

/// The uses of each slot name ("kFrequency") the sources show. The program sets a slot
/// with `register_int(slots::k...)`, puts it in a request's settings with
/// `slot(slots::k...)` or names it as an Options setting's slot (`.slot = slots::k...`), and reads it with `retrieve_int` (or its `read` helper). The engine
/// writes a slot with `set_slot`, by assigning its element, or by answering it itself
/// (`n == slots::k...) return`), and reads it everywhere else it names its value (presets,
/// menu tables, settings it keeps).
std::map<std::string, unsigned> uses_in_sources() {
  std::map<std::string, unsigned> uses;
  const auto scan = [&](const std::string& text, const char* pattern, unsigned use) {
    const std::regex re(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
      uses[(*it)[1].str()] |= use;
  };
  const std::string program = slot_lines("app");
  scan(program, R"((?:\b(?:register_int|slot)\(\s*|\.slot = )slots::(k\w+))", slots::kProgramSets);
  scan(program, R"(\b(?:retrieve_int|read)\(\s*slots::(k\w+))", slots::kProgramReads);
  const std::string engine = slot_lines("engine");
  // A slot's number compared (`!= slots::k...`) is no use of its value.
  const std::regex any(R"((\bset_slot\(\s*|n == |!= )?slots::(k\w+)(\]\s*=(?!=)|\) return)?)");
  for (auto it = std::sregex_iterator(engine.begin(), engine.end(), any); it != std::sregex_iterator(); ++it) {
    const std::string before = (*it)[1].str();
    if (before == "!= ") continue;
    const bool writes = before.rfind("set_slot", 0) == 0 || (*it)[3].matched;
    uses[(*it)[2].str()] |= writes ? slots::kEngineWrites : slots::kEngineReads;
  }
  return uses;
}

/// The enumerator's name of each slot in use, from the header's own text.
std::map<int, std::string> slot_names() {
  std::ifstream in(std::filesystem::path(ZV_SOURCE_DIR) / "shared" / "exchange_slots.h");
  std::ostringstream text;
  text << in.rdbuf();
  const std::string header = text.str();
  std::map<int, std::string> names;
  const std::regex re(R"(\b(k\w+) = (\d+),)");
  const std::size_t from = header.find("enum Slot");
  const std::string slots_enum = header.substr(from, header.find("};", from) - from);
  for (auto it = std::sregex_iterator(slots_enum.begin(), slots_enum.end(), re); it != std::sregex_iterator(); ++it)
    names[std::stoi((*it)[2].str())] = (*it)[1].str();
  return names;
}

std::string use_text(unsigned uses) {
  std::string text;
  if (uses & slots::kProgramSets) text += " program-sets";
  if (uses & slots::kProgramReads) text += " program-reads";
  if (uses & slots::kEngineReads) text += " engine-reads";
  if (uses & slots::kEngineWrites) text += " engine-writes";
  return text.empty() ? " none" : text;
}

TEST(ExchangeSlots, TheTableHoldsEveryUseTheSourcesMakeAndNoOther) {
  std::map<std::string, unsigned> found = uses_in_sources();
  const std::map<int, std::string> names = slot_names();
  ASSERT_FALSE(names.empty());
  for (const slots::SlotRow& row : slots::kSlotTable) {
    ASSERT_EQ(names.count(row.slot), 1u) << "slot " << row.slot;
    const std::string& name = names.at(row.slot);
    EXPECT_EQ(use_text(found[name]), use_text(row.uses)) << "slot " << row.slot << " (" << name << ")";
    found.erase(name);
  }
  for (const auto& [number, name] : names)
    EXPECT_EQ(found.count(name), 0u) << name << " (slot " << number << ") is used (" << use_text(found[name])
                                     << ") and has no row in the slot table";
}

// The exports take slots 1 to 32 and no other. A setting that finds no free slot shares
// one; a 33rd is asked for by raising the count or numbering a slot past it.
TEST(ExchangeSlots, ThereIsNoThirtyThirdSlot) {
  const char* rule =
      "there are 32 exchange slots and no more: a setting that finds no free slot shares one, as "
      "docs/exchange.md says under \"When no slot is free\" (a yes/no is a bit of the settings word, "
      "slot 20 once freed; a number gets no slot)";
  EXPECT_EQ(slots::kCount, 32) << rule;
  for (const auto& [number, name] : slot_names()) EXPECT_LE(number, 32) << name << ": " << rule;
}

TEST(ExchangeSlots, WhatTheProgramSetsTheEngineReadsOrAnswers) {
  // The periods per year are set for the record only (the engine works them out itself).
  for (const slots::SlotRow& row : slots::kSlotTable) {
    if ((row.uses & slots::kProgramSets) == 0 || row.slot == slots::kPeriodsPerYear) continue;
    EXPECT_NE(row.uses & (slots::kEngineReads | slots::kEngineWrites), 0u)
        << "slot " << row.slot << " is set and never read";
  }
}

}  // namespace
