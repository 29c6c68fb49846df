// The natural logarithm of four or eight values side by side, equal to the C library's log to the
// last bit where that log is the table-driven one with fused multiply-adds (the GNU C
// library since 2.28 on machines with FMA and AVX2): the same table, the same polynomials,
// the same operations in the same order, each multiply-add fused exactly where the
// library's is. Which library answers is found once, by comparing the two on a set of
// probe values that covers every table interval, the path near 1 and the values that the
// library handles apart; where they differ anywhere, callers keep the library's log.
//
// The lanes are GCC vector types: inlined into a function compiled for AVX-512 or AVX2
// with FMA, every step is a vector instruction. The vector values never cross a call (a
// file that includes this compiles with -Wno-psabi). No product here feeds a separate addition,
// so contraction of multiply-adds by the compiler cannot change a result.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/core/num/lane_log_table.h"

namespace qorv::core {

/// Vectors of W doubles and of W 64-bit integers (GCC's vector extension).
template <int W>
struct LaneTypes {
  typedef double Doubles __attribute__((vector_size(8 * W), aligned(8 * W)));
  typedef std::uint64_t Bits __attribute__((vector_size(8 * W), aligned(8 * W)));
  typedef std::int64_t Signed __attribute__((vector_size(8 * W), aligned(8 * W)));
};

/// True when lane_log equals std::log on every probe value on this machine (checked once).
bool lane_log_is_library_log();

namespace lane_log_detail {

template <class V>
inline constexpr int kWidth = static_cast<int>(sizeof(V) / sizeof(double));

template <class V>
[[gnu::always_inline]] inline V fused(V a, V b, V c) {
  V r;
  for (int i = 0; i < kWidth<V>; ++i) r[i] = __builtin_fma(a[i], b[i], c[i]);
  return r;
}

template <class V>
[[gnu::always_inline]] inline V all(double v) {
  V r;
  for (int i = 0; i < kWidth<V>; ++i) r[i] = v;
  return r;
}

template <class M>
[[gnu::always_inline]] inline bool any(M mask) {
  std::int64_t any = 0;
  for (int i = 0; i < kWidth<M>; ++i) any |= mask[i];
  return any != 0;
}

/// log x for x in [1 − 2^-4, 1 + 0x1.09p-4), with x − 1 split into a high part of 26 bits
/// and the rest so that the leading terms stay exact.
template <class V>
[[gnu::always_inline]] inline V near_one(V x) {
  const double* b = kLaneLog.near_one_poly;
  const V r = x - 1.0;
  const V p12 = fused(r, all<V>(b[2]), all<V>(b[1]));
  const V p45 = fused(r, all<V>(b[5]), all<V>(b[4]));
  const V r2 = r * r;
  const V p78 = fused(r, all<V>(b[8]), all<V>(b[7]));
  const V p123 = fused(r2, all<V>(b[3]), p12);
  const V p456 = fused(r2, all<V>(b[6]), p45);
  const V r3 = r * r2;
  V p = fused(r2, all<V>(b[9]), p78);
  p = fused(r3, all<V>(b[10]), p);
  p = fused(p, r3, p456);
  p = fused(p, r3, p123);
  const V w = fused(r, all<V>(0x1p27), r);
  const V r_high = fused(all<V>(-0x1p27), r, w);
  const V r_high2 = r_high * r_high;
  const V r_low = r - r_high;
  const V hi = fused(r_high2, all<V>(b[0]), r);
  V lo = fused(r_high2, all<V>(b[0]), r - hi);
  lo = fused(b[0] * r_low, r + r_high, lo);
  return hi + fused(p, r3, lo);
}

}  // namespace lane_log_detail

/// log of each lane of a vector of 4 or 8 doubles; equal to std::log lane by lane where
/// lane_log_is_library_log(). Lanes the library handles apart (zero, negative, subnormal,
/// infinite or NaN) are the library's own call.
template <class V>
[[gnu::always_inline]] inline V lane_log(V x) {
  using namespace lane_log_detail;
  constexpr int kW = kWidth<V>;
  using Bits = typename LaneTypes<kW>::Bits;
  using Signed = typename LaneTypes<kW>::Signed;
  const auto ix = reinterpret_cast<Bits>(x);
  // x = 2^k·z with z in [0x1.6p-1, 0x1.6p0); z's interval from its leading 7 fraction bits.
  const Bits tmp = ix - 0x3fe6000000000000ULL;
  const Bits interval = (tmp >> 45) & 127;
  const Signed k = reinterpret_cast<Signed>(tmp) >> 52;
  const auto z = reinterpret_cast<V>(ix - (tmp & 0xfff0000000000000ULL));
  V inverse_centre, log_centre;
  for (int i = 0; i < kW; ++i) {
    const auto& entry = kLaneLog.intervals[interval[i]];
    inverse_centre[i] = entry.inverse_centre;
    log_centre[i] = entry.log_centre;
  }
  // k as a double, exactly: k added to the bits of 1.5·2^52, where the unit is 1.
  const V kd = reinterpret_cast<V>(k + 0x4338000000000000LL) - 0x1.8p52;
  const double* a = kLaneLog.table_poly;
  const V w = fused(kd, all<V>(kLaneLog.ln2_high), log_centre);
  const V r = fused(z, inverse_centre, all<V>(-1.0));
  const V p12 = fused(r, all<V>(a[2]), all<V>(a[1]));
  const V hi = r + w;
  const V r2 = r * r;
  V lo = (w - hi) + r;
  lo = fused(kd, all<V>(kLaneLog.ln2_low), lo);
  const V r3 = r * r2;
  V p = fused(r, all<V>(a[4]), all<V>(a[3]));
  lo = fused(r2, all<V>(a[0]), lo);
  p = fused(p, r2, p12);
  V y = fused(r3, p, lo) + hi;

  // Both paths for every lane: whether a lane is near 1 is as good as random for a
  // branch.
  const auto near = reinterpret_cast<Signed>(ix - 0x3fee000000000000ULL < 0x3090000000000ULL);
  const auto one = reinterpret_cast<Signed>(ix == 0x3ff0000000000000ULL);
  y = near ? near_one(x) : y;
  y = one ? all<V>(0.0) : y;
  const auto special = reinterpret_cast<Signed>((ix >> 48) - 0x10 >= 0x7fe0);
  if (any(special))
    for (int i = 0; i < kW; ++i)
      if (special[i] != 0) y[i] = std::log(x[i]);
  return y;
}

/// lane_log of x[0..W-1] into y[0..W-1], for callers outside the vector kernels.
template <int W>
inline void lane_log(const double* x, double* y) {
  typename LaneTypes<W>::Doubles v;
  __builtin_memcpy(&v, x, sizeof v);
  v = lane_log(v);
  __builtin_memcpy(y, &v, sizeof v);
}

}  // namespace qorv::core
