/*
 * Factors a column-major matrix in place by Householder reflections, then solves with the stored
 * factors. householder_qr must run first: it leaves R on and above the diagonal, each reflector
 * below it, and each reflector's leading element and β beside them. apply_qt then uses the
 * reflectors to form Q'z, and the two solvers read only R. To fit a least-squares problem, a
 * caller can apply Q' to the right side and then solve R·x with its first cols values.
 */
#include "engine/core/num/householder_qr.h"

#include <cmath>
#include <cstddef>

namespace qorv::core {

namespace {

using Index = std::size_t;

/// Σ x(i)·y(i) for i = from..rows−1 of two columns, in extended precision.
double column_dot(const double* x, const double* y, Index from, Index rows) {
  // The sum is kept in long double so that long columns lose fewer bits before the final rounding.
  long double sum = 0.0L;
  for (Index i = from; i < rows; ++i) sum += static_cast<long double>(x[i]) * y[i];
  return static_cast<double>(sum);
}

}  // namespace

bool householder_qr(std::span<const double> A, int rows, int cols, HouseholderQr& qr) {
  if (cols < 1 || rows < cols || A.size() < static_cast<Index>(rows) * static_cast<Index>(cols)) return false;
  const auto ur = static_cast<Index>(rows), uc = static_cast<Index>(cols);
  qr.rows = rows;
  qr.cols = cols;
  qr.a.assign(A.begin(), A.begin() + static_cast<long>(ur * uc));
  qr.lead.assign(uc, 0.0);
  qr.beta.assign(uc, 0.0);
  for (const double v : qr.a)
    if (!std::isfinite(v)) return false;
  for (Index j = 0; j < uc; ++j) {
    double* x = qr.a.data() + j * ur;
    // The column's norm scaled by its largest element: no overflow or underflow of squares.
    double largest = 0.0;
    for (Index i = j; i < ur; ++i) largest = std::fmax(largest, std::fabs(x[i]));
    // A zero column keeps β = 0, so apply_qt skips it. Its diagonal also stays 0, which makes both
    // solvers return false.
    if (largest == 0.0) continue;
    long double sum = 0.0L;
    for (Index i = j; i < ur; ++i) sum += static_cast<long double>(x[i] / largest) * (x[i] / largest);
    const double norm = largest * std::sqrt(static_cast<double>(sum));
    // v = x − αe₁ with α of the opposite sign to x(j): no cancellation in v(j).
    const double alpha = x[j] > 0.0 ? -norm : norm;
    const double v1 = x[j] - alpha;
    qr.lead[j] = v1;
    // For example, with x = (3, 4): norm 5, α = −5, v1 = 8, β = 40. That matches v'v/2 = (64 +
    // 16)/2.
    qr.beta[j] = -alpha * v1;  // v'v/2
    x[j] = v1;
    for (Index k = j + 1; k < uc; ++k) {
      double* y = qr.a.data() + k * ur;
      // Subtracting s·v with s = v'y/β applies Hⱼ to column k.
      const double s = column_dot(x, y, j, ur) / qr.beta[j];
      for (Index i = j; i < ur; ++i) y[i] -= s * x[i];
    }
    x[j] = alpha;
  }
  return true;
}

void apply_qt(const HouseholderQr& qr, std::span<double> z) {
  const auto ur = static_cast<Index>(qr.rows);
  for (Index j = 0; j < static_cast<Index>(qr.cols); ++j) {
    if (qr.beta[j] == 0.0) continue;
    const double* v = qr.a.data() + j * ur;
    // The leading element comes from lead, because a holds R's diagonal at that place.
    long double sum = static_cast<long double>(qr.lead[j]) * z[j];
    for (Index i = j + 1; i < ur; ++i) sum += static_cast<long double>(v[i]) * z[i];
    const double s = static_cast<double>(sum) / qr.beta[j];
    z[j] -= s * qr.lead[j];
    for (Index i = j + 1; i < ur; ++i) z[i] -= s * v[i];
  }
}

bool solve_upper(const HouseholderQr& qr, std::span<const double> c, std::span<double> x) {
  const auto ur = static_cast<Index>(qr.rows);
  // The loop counts down from cols−1 to 0, and i-- > 0 stops it without wrapping the unsigned
  // index.
  for (Index i = static_cast<Index>(qr.cols); i-- > 0;) {
    long double sum = c[i];
    for (Index k = i + 1; k < static_cast<Index>(qr.cols); ++k)
      sum -= static_cast<long double>(qr.a[k * ur + i]) * x[k];
    const double diagonal = qr.a[i * ur + i];
    if (diagonal == 0.0) return false;
    x[i] = static_cast<double>(sum) / diagonal;
    if (!std::isfinite(x[i])) return false;
  }
  return true;
}

bool solve_upper_transposed(const HouseholderQr& qr, std::span<const double> c, std::span<double> x) {
  const auto ur = static_cast<Index>(qr.rows);
  for (Index i = 0; i < static_cast<Index>(qr.cols); ++i) {
    long double sum = c[i];
    // R'(i,k) is R(k,i), which is stored in column i at row k.
    for (Index k = 0; k < i; ++k) sum -= static_cast<long double>(qr.a[i * ur + k]) * x[k];
    const double diagonal = qr.a[i * ur + i];
    if (diagonal == 0.0) return false;
    x[i] = static_cast<double>(sum) / diagonal;
    if (!std::isfinite(x[i])) return false;
  }
  return true;
}

}  // namespace qorv::core
