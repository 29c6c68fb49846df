/*
 * Keeps the road's iteration-limit handler in the shared lent-dialogue slot and gives estimators
 * either that handler or a fallback that abandons without printing.
 */
#include "engine/single/limit_question.h"

#include "engine/single/lent_dialogue.h"

namespace qorv::single {

void install_limit_question(const LimitHandler* ask) { lent_dialogue<LimitHandler>() = ask; }

LimitHandler limit_question(bool permitted) {
  const LimitHandler* ask = lent_dialogue<LimitHandler>();
  if (permitted && ask != nullptr) return *ask;
  // The fallback leaves the limit unchanged.
  return [](int& /*limit*/, bool& abandon, bool& print) {
    abandon = true;
    print = false;
  };
}

}  // namespace qorv::single
