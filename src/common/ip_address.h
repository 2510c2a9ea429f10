#pragma once
#include <QString>
#include <array>
#include <optional>

namespace sw {

// Splits a dotted IPv4 address into four trimmed part texts. True when the text
// has four parts whose values (whole-number texts, fallback 1000) all lie from 0
// to 255. The parts are delivered from the moment four parts were found, also
// when the result is false.
bool Split_IP_Address(const QString& text, std::array<QString, 4>& parts);

// The four parts joined by dots: "192.168.1.10".
QString Join_IP_Address(const std::array<QString, 4>& parts);

// `text` as an address with its parts trimmed, when Split_IP_Address takes it;
// otherwise nothing.
std::optional<QString> Normal_IP_Address(const QString& text);

} // namespace sw
