#pragma once
// A fixed-size block of image bytes with little-endian put and get helpers.
// Image records are always written field by field through these helpers, so
// their layout never depends on the compiler's struct layout or the host's
// byte order.
#include <QByteArray>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>

namespace sw {

template <std::size_t N> class Byte_Record {
  public:
    static constexpr std::size_t Size = N;

    void Fill(std::uint8_t value) { bytes_.fill(value); }

    void Put_U8(std::size_t offset, std::uint8_t value) {
        Check(offset, 1);
        bytes_[offset] = value;
    }
    void Put_U16(std::size_t offset, std::uint16_t value) {
        Check(offset, 2);
        bytes_[offset] = static_cast<std::uint8_t>(value & 0xFFu);
        bytes_[offset + 1] = static_cast<std::uint8_t>(value >> 8);
    }
    void Put_U32(std::size_t offset, std::uint32_t value) {
        Check(offset, 4);
        for (std::size_t i = 0; i < 4; ++i)
            bytes_[offset + i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFFu);
    }

    std::uint8_t U8(std::size_t offset) const {
        Check(offset, 1);
        return bytes_[offset];
    }

    // `count` bytes from `offset`, for fields filled byte by byte.
    std::span<std::uint8_t> Bytes(std::size_t offset, std::size_t count) {
        Check(offset, count);
        return std::span<std::uint8_t>(bytes_).subspan(offset, count);
    }
    const std::array<std::uint8_t, N>& All() const { return bytes_; }

    // Copies the N bytes to `out`.
    void Copy_To(char* out) const { std::memcpy(out, bytes_.data(), N); }

  private:
    // Every offset is a layout constant, so a field outside the record is a
    // programming error; it must never turn into a write past the buffer.
    static void Check(std::size_t offset, std::size_t count) {
        if (count > N || offset > N - count) throw std::out_of_range("image field outside its record");
    }

    std::array<std::uint8_t, N> bytes_{};
};

// Little-endian reads from an image held as bytes (for listings and tests);
// 0 when the field lies outside the image.
std::uint32_t Image_U32(const QByteArray& image, qsizetype offset);
std::uint16_t Image_U16(const QByteArray& image, qsizetype offset);
std::uint8_t Image_U8(const QByteArray& image, qsizetype offset);

} // namespace sw
