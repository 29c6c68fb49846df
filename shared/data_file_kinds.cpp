/*
 * Finds a file kind by comparing the names::upper form of the extension with each row's
 * extensions, first match in table order.
 */
#include "shared/data_file_kinds.h"

#include "shared/names.h"

namespace data_files {

const FileKind* kind_of_extension(std::string_view extension) {
  if (!extension.empty() && extension.front() == '.') extension.remove_prefix(1);
  // Checked first, since an empty extension would match the rows' unused "" slots.
  if (extension.empty()) return nullptr;
  const std::string upper = names::upper(extension);
  for (const FileKind& kind : kFileKinds)
    for (std::string_view e : kind.extensions)
      if (e == upper) return &kind;
  return nullptr;
}

}  // namespace data_files
