/*
 * Checks names against the variable-name rule and reports the names a data set cannot hold.
 * Characters are classed in plain ASCII, upper-casing touches only a to z, and reserved words come
 * from language_words. VALIDNAME is the one check that valid_name, VALIDNAMEINLIST and
 * refused_names all pass through. refused_names_text words the result of refused_names, and
 * SPLITFIELD splits header fields without applying the rule.
 */
#include "shared/names.h"

#include <algorithm>

#include "shared/exchange_slots.h"
#include "shared/fixed_text.h"
#include "shared/language_words.h"

namespace names {

CharClass char_class(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_') return kLetter;
  if ((c >= '0' && c <= '9') || c == '.') return kDigit;
  return kOther;
}

char to_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string upper(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), to_upper);
  return out;
}

bool is_reserved(std::string_view upper_name) {
  // Trailing blanks are cut, so a blank-padded name such as "LOG   " still matches its reserved
  // entry.
  const std::string_view n = fixed_text::trim_right(upper_name);
  const auto& reserved = language_words::kReservedWords;
  return std::find(reserved.begin(), reserved.end(), n) != reserved.end();
}

bool VALIDNAME(std::string& name) {
  if (name.empty() || name.size() > static_cast<std::size_t>(limits::kNameMax)) return false;
  if (char_class(name.front()) != kLetter) return false;
  for (const char c : name)
    if (char_class(c) == kOther) return false;
  std::string up = upper(name);
  if (is_reserved(up)) return false;
  name = std::move(up);
  return true;
}

std::string valid_name(std::string_view name) {
  std::string n(name);
  return VALIDNAME(n) ? n : std::string{};
}

bool VALIDNAMEINLIST(std::string_view token, std::span<const std::string> list) {
  std::string name(fixed_text::trim(token));
  if (!VALIDNAME(name)) return false;
  return std::any_of(list.begin(), list.end(),
                     [&](const std::string& entry) { return fixed_text::trim_right(entry) == name; });
}

std::vector<RefusedName> refused_names(std::span<const std::string> list) {
  std::vector<RefusedName> refused;
  std::vector<std::string> sound;  // the upper-case names accepted so far
  for (std::size_t j = 0; j < list.size(); ++j) {
    const std::string trimmed(fixed_text::trim(list[j]));
    std::string name = trimmed;
    // Names are compared after VALIDNAME upper-cases them, so "gdp" after "GDP" is refused as a
    // repeat; refused names are never added to the accepted list.
    if (VALIDNAME(name) && std::find(sound.begin(), sound.end(), name) == sound.end()) {
      sound.push_back(std::move(name));
      continue;
    }
    // Variables count from 1, and the trimmed text as given, not upper-cased, is kept for the
    // message.
    refused.push_back({static_cast<int>(j) + 1, trimmed});
  }
  return refused;
}

std::string refused_names_text(std::span<const RefusedName> refused) {
  std::string text;
  for (const RefusedName& r : refused) {
    if (!text.empty()) text += ", ";
    text += "variable " + std::to_string(r.variable) + " (" + (r.name.empty() ? "blank name" : r.name) + ")";
  }
  return text;
}

NameField SPLITFIELD(std::string_view text) {
  text = fixed_text::trim(text);
  if (text.empty()) return {};
  // With no blank, find gives npos and the name runs to the end: "GDP gross product" splits into
  // "GDP" and "gross product", while "GDP" alone leaves the rest empty.
  const std::size_t end = std::min(text.find(' '), text.size());
  NameField out;
  out.name = upper(text.substr(0, std::min<std::size_t>(end, limits::kNameMax)));
  out.rest = std::string(fixed_text::trim(text.substr(end)));
  return out;
}

}  // namespace names
