/*
 * Asks an estimator that ran out of iterations whether to abandon, print the unconverged results
 * or raise its limit; without permission it abandons without asking.
 */
#include "engine/core/iteration_limit.h"

#include <string>
#include <vector>

#include "engine/core/dialog_bridge.h"
#include "engine/core/menu_system.h"

namespace qorv::core {

void ITERATIONLIMIT(int& limit, bool permitted, bool& abandon, bool& print, int increment) {
  abandon = false;
  print = false;
  if (!permitted) {
    abandon = true;
    return;
  }
  const std::vector<std::string> rows = {
      "No convergence after " + std::to_string(limit) + " iterations",
      "Abandon estimation",
      "Print non-convergent results",
      "Increase the number of iterations by " + std::to_string(increment),
  };
  // Option 2, raising the limit, is preselected; any choice other than 1 or 2 abandons.
  int choice = 2;
  int menu_number = 0;
  SHOWMENU(rows, 0, 2, choice, menu_number);
  if (choice == 1) {
    print = true;
  } else if (choice == 2) {
    limit += increment;
    SHOWCALCULATING();
  } else {
    abandon = true;
  }
}

}  // namespace qorv::core
