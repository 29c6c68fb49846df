// The question an iterative estimator asks at its iteration limit, lent by the road: the
// estimators make no dialogue call of their own.
#pragma once

#include "engine/single/optimiser.h"

namespace qorv::single {

/// Lends the estimators the road's iteration-limit question (nullptr withdraws it).
void install_limit_question(const LimitHandler* ask);

/// What an estimator calls at its iteration limit: the lent question when `permitted`
/// and one is lent; otherwise a handler that abandons the estimate without a question.
LimitHandler limit_question(bool permitted);

}  // namespace qorv::single
