// The dialogue the road lends an estimator whose questions come between its steps: one
// place per kind of dialogue, set by the road before it runs an estimate.
#pragma once

namespace qorv::single {

/// The lent dialogue of kind `Dialogue`; nullptr when none is lent.
template <class Dialogue>
const Dialogue*& lent_dialogue() {
  static const Dialogue* dialogue = nullptr;
  return dialogue;
}

}  // namespace qorv::single
