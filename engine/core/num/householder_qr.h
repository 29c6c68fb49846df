// Householder QR factorisation of a full-column matrix, for least-squares problems whose
// columns differ by many orders of magnitude: solving through R works with the condition
// of the matrix itself, where the normal equations square it.
#pragma once

#include <span>
#include <vector>

namespace qorv::core {

/// A = Q·R for a column-major rows × cols matrix A (rows >= cols), Q = H₁·…·H_cols with
/// Hⱼ = I − vⱼvⱼ'/βⱼ. `a` holds R on and above the diagonal and vⱼ below it (its leading
/// element in `lead`).
struct HouseholderQr {
  int rows = 0, cols = 0;
  std::vector<double> a;     ///< rows × cols, column-major
  std::vector<double> lead;  ///< vⱼ(j), cols values
  std::vector<double> beta;  ///< βⱼ (0: Hⱼ = I), cols values
};

/// Factors A (column-major, rows × cols values) into `qr`. False when the shape does not
/// fit (rows < cols, cols < 1, a short A) or a value is not finite. A zero column leaves a
/// zero diagonal of R. Cost: about 2·rows·cols² flops.
bool householder_qr(std::span<const double> A, int rows, int cols, HouseholderQr& qr);

/// z (rows values) ← Q'z.
void apply_qt(const HouseholderQr& qr, std::span<double> z);

/// x (cols values) solving R·x = c, c the first cols values of `c`. False at a zero
/// diagonal of R or a result that is not finite.
bool solve_upper(const HouseholderQr& qr, std::span<const double> c, std::span<double> x);

/// x (cols values) solving R'·x = c, c the first cols values of `c`. False at a zero
/// diagonal of R or a result that is not finite.
bool solve_upper_transposed(const HouseholderQr& qr, std::span<const double> c, std::span<double> x);

}  // namespace qorv::core
