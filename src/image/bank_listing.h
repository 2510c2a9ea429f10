#pragma once
// A readable listing of a bank1.bin or bank2.bin image.
#include <QByteArray>
#include <QString>

namespace sw {

// Decodes an image by its size: 2048 bytes as the general-parameters bank,
// 40960 bytes as the rule-table bank (the LoRaWAN header's named fields, then
// only the non-empty CAN frames and rule slots). Any other size sets `error`
// and gives an empty text.
QString List_Bank(const QByteArray& image, QString& error);

} // namespace sw
