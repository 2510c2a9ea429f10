#pragma once
// The values of one row of a frame or rule document as the compiler reads
// them from the parsed element.
#include "common/xml_io.h"

#include <pugixml.hpp>

#include <array>
#include <cstddef>
#include <string_view>

namespace sw {

// Whether an attribute is in the row (its value may still be empty).
inline bool Present(std::string_view value) {
    return value.data() != nullptr;
}

// A row's values of the attributes `Names`, indexed by `Attribute`, as the
// parser holds them (UTF-8); an absent attribute is a view with a null
// data(). Only an element is a row: a comment or text between rows is not.
template <typename Attribute, std::size_t Count, const std::array<const char*, Count>& Names>
struct Row_Values {
    explicit Row_Values(const pugi::xml_node& row) : element(row.type() == pugi::node_element) {
        if (!element) return;
        std::array<const char*, Count> found{};
        Attribute_Values(row, Names, found);
        for (std::size_t i = 0; i < Count; ++i) {
            if (found[i]) values[i] = found[i];
        }
    }
    std::string_view operator[](Attribute a) const { return values[static_cast<std::size_t>(a)]; }

    bool element;
    std::array<std::string_view, Count> values{};
};

} // namespace sw
