#pragma once
// Result arrays with explicit index bounds per dimension (for example point 0..24 by
// test 0..n-1, or slot 1..48 by coordinate 1..2 by test). Values outside the bounds
// read as T{} and writes to them are dropped, so a damaged count can never write past
// the storage.
#include <QtGlobal>
#include <array>
#include <initializer_list>
#include <utility>
#include <vector>

namespace evu {

template <typename T, int N>
class VArray {
 public:
  using Bounds = std::array<std::pair<int, int>, N>;  // inclusive lower, upper

  VArray() { for (auto& b : bounds_) b = {0, -1}; }

  // Re-dimensions, all values T{}.
  void redim(const Bounds& b) {
    bounds_ = b;
    data_.assign(static_cast<size_t>(count()), T{});
  }
  // Re-dimensions keeping every element whose indexes lie in both the old and the new
  // bounds.
  void redimPreserve(const Bounds& b) {
    VArray copy = *this;
    redim(b);
    copy.forEachIndex([&](const std::array<int, N>& idx) {
      if (inRange(idx)) data_[offset(idx)] = copy.data_[copy.offset(idx)];
    });
  }
  void clear() { for (auto& b : bounds_) b = {0, -1}; data_.clear(); }

  int lbound(int dim = 0) const { return bounds_[dim].first; }
  int ubound(int dim = 0) const { return bounds_[dim].second; }
  int extent(int dim = 0) const { return std::max(0, bounds_[dim].second - bounds_[dim].first + 1); }
  bool empty() const { return data_.empty(); }
  const Bounds& bounds() const { return bounds_; }

  template <typename... I>
  bool inRange(I... i) const { return inRange(std::array<int, N>{static_cast<int>(i)...}); }
  bool inRange(const std::array<int, N>& idx) const {
    for (int d = 0; d < N; ++d)
      if (idx[d] < bounds_[d].first || idx[d] > bounds_[d].second) return false;
    return true;
  }

  template <typename... I>
  T get(I... i) const {
    static_assert(sizeof...(I) == N);
    const std::array<int, N> idx{static_cast<int>(i)...};
    return inRange(idx) ? data_[offset(idx)] : T{};
  }
  template <typename... I>
  void set(T value, I... i) {
    static_assert(sizeof...(I) == N);
    const std::array<int, N> idx{static_cast<int>(i)...};
    if (inRange(idx)) data_[offset(idx)] = value;
  }
  // Unchecked-in-release element access for code that has just checked the bounds.
  template <typename... I>
  T& at(I... i) {
    static_assert(sizeof...(I) == N);
    const std::array<int, N> idx{static_cast<int>(i)...};
    Q_ASSERT(inRange(idx));
    if (!inRange(idx)) { sink_ = T{}; return sink_; }
    return data_[offset(idx)];
  }

  bool operator==(const VArray& o) const { return bounds_ == o.bounds_ && data_ == o.data_; }

 private:
  int count() const {
    int c = 1;
    for (int d = 0; d < N; ++d) c *= extent(d);
    return c;
  }
  int offset(const std::array<int, N>& idx) const {
    int off = 0;
    for (int d = 0; d < N; ++d) off = off * extent(d) + (idx[d] - bounds_[d].first);
    return off;
  }
  template <typename F>
  void forEachIndex(F f) const {
    if (data_.empty()) return;
    std::array<int, N> idx;
    for (int d = 0; d < N; ++d) idx[d] = bounds_[d].first;
    while (true) {
      f(idx);
      int d = N - 1;
      while (d >= 0) {
        if (++idx[d] <= bounds_[d].second) break;
        idx[d] = bounds_[d].first;
        --d;
      }
      if (d < 0) return;
    }
  }

  Bounds bounds_;
  std::vector<T> data_;
  T sink_{};
};

template <typename T> using VArray1 = VArray<T, 1>;
template <typename T> using VArray2 = VArray<T, 2>;
template <typename T> using VArray3 = VArray<T, 3>;

}  // namespace evu
