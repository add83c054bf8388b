#pragma once
// A dictionary that keeps its entries in insertion order: the tables keep the order of their
// files, and the writer relies on it.

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace torchfall {

template <class K, class V>
class OrderedDict {
 public:
  using Entry = std::pair<K, V>;

  // Adds at the end; refuses (and returns false for) a key that is already there.
  bool Add(const K& key, V value) {
    if (index_.contains(key)) {
      return false;
    }
    index_.emplace(key, entries_.size());
    entries_.emplace_back(key, std::move(value));
    return true;
  }

  [[nodiscard]] const V* Find(const K& key) const {
    const auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  [[nodiscard]] V* Find(const K& key) {
    const auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  [[nodiscard]] bool ContainsKey(const K& key) const { return index_.contains(key); }
  [[nodiscard]] std::size_t Count() const { return entries_.size(); }
  [[nodiscard]] bool empty() const { return entries_.empty(); }
  void reserve(std::size_t n) {
    entries_.reserve(n);
    index_.reserve(n);
  }

  [[nodiscard]] auto begin() const { return entries_.begin(); }
  [[nodiscard]] auto end() const { return entries_.end(); }
  [[nodiscard]] auto begin() { return entries_.begin(); }
  [[nodiscard]] auto end() { return entries_.end(); }

  friend bool operator==(const OrderedDict& a, const OrderedDict& b) { return a.entries_ == b.entries_; }

 private:
  std::vector<Entry> entries_;
  std::unordered_map<K, std::size_t> index_;
};

}  // namespace torchfall
