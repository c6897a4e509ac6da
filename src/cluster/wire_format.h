// Bytes of the messages between the processes of a cluster run: fixed-width
// little-endian integers, floats by their bits, and length-prefixed strings,
// so hosts agree on every value whatever their compilers. The reader never
// reads past its end: a short message leaves it failed and yields zeros.
//
// Writer and reader share one vocabulary, field() for a value and list()
// for a counted sequence, so that each message's layout is written once, as
// a function template over the two (kReading tells them apart).
#pragma once

#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace match {

// The unsigned type of the same width as an integer type (bool excluded).
template <class T>
requires(std::is_integral_v<T> &&
         !std::is_same_v<T, bool>) using Unsigned = std::make_unsigned_t<T>;

class WireWriter {
  public:
    template <class T>
    void put(T value) {
        using U = Unsigned<T>;
        auto u = static_cast<U>(value);
        for (size_t i = 0; i < sizeof(U); ++i) {
            bytes_.push_back(static_cast<uint8_t>(u & 0xFFu));
            u = static_cast<U>(u >> 8);
        }
    }
    void put_float(float value) { put(std::bit_cast<uint32_t>(value)); }
    void put_string(const std::string& text) {
        put(static_cast<uint32_t>(text.size()));
        bytes_.insert(bytes_.end(), text.begin(), text.end());
    }

    std::vector<uint8_t>& bytes() { return bytes_; }

    static constexpr bool kReading = false;
    template <class T>
    void field(const T& value) {
        put(value);
    }
    void field(bool value) { put(static_cast<uint8_t>(value)); }
    void field(float value) { put_float(value); }
    void field(const std::string& text) { put_string(text); }
    // The count, then each item; item_bytes is for the reader.
    template <class Item, class Each>
    void list(const std::vector<Item>& items, size_t /*item_bytes*/, Each&& each) {
        put(static_cast<uint32_t>(items.size()));
        for (const Item& item : items) each(item);
    }

  private:
    std::vector<uint8_t> bytes_;
};

class WireReader {
  public:
    explicit WireReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    template <class T>
    T get() {
        using U = Unsigned<T>;
        if (!take(sizeof(U))) return T{};
        U u = 0;
        for (size_t i = 0; i < sizeof(U); ++i)
            u = static_cast<U>(u | static_cast<U>(U{bytes_[at_ - sizeof(U) + i]} << 8 * i));
        return static_cast<T>(u);
    }
    float get_float() { return std::bit_cast<float>(get<uint32_t>()); }
    std::string get_string() {
        const auto n = get<uint32_t>();
        if (!take(n)) return {};
        return std::string(reinterpret_cast<const char*>(bytes_.data()) + (at_ - n), n);
    }
    // A count of items of at least item_bytes each, 0 when the rest cannot hold them.
    size_t get_count(size_t item_bytes) {
        const auto n = get<uint32_t>();
        if (item_bytes != 0 && n > (bytes_.size() - at_) / item_bytes) {
            failed_ = true;
            return 0;
        }
        return n;
    }

    static constexpr bool kReading = true;
    template <class T>
    void field(T& value) {
        value = get<T>();
    }
    void field(bool& value) { value = get<uint8_t>() != 0; }
    void field(float& value) { value = get_float(); }
    void field(std::string& text) { text = get_string(); }
    // A count of items of at least item_bytes each, then each item.
    template <class Item, class Each>
    void list(std::vector<Item>& items, size_t item_bytes, Each&& each) {
        items.resize(get_count(item_bytes));
        for (Item& item : items) each(item);
    }

    // Every value was there and nothing is left over.
    bool complete() const { return !failed_ && at_ == bytes_.size(); }

  private:
    bool take(size_t n) {
        if (failed_ || n > bytes_.size() - at_) {
            failed_ = true;
            return false;
        }
        at_ += n;
        return true;
    }

    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
    bool failed_ = false;
};

// A message's bytes from its layout (fields(io, value), as chunk_fields),
// and back: false when the bytes are not one whole message.
template <class T, class Fields>
std::vector<uint8_t> encode_with(const T& value, Fields&& fields) {
    WireWriter w;
    fields(w, value);
    return std::move(w.bytes());
}

template <class T, class Fields>
bool decode_with(std::span<const uint8_t> bytes, T& value, Fields&& fields) {
    WireReader r(bytes);
    fields(r, value);
    return r.complete();
}

}  // namespace match
