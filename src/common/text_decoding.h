#pragma once
// Turning bytes from outside the program into text.
#include <QByteArray>
#include <QString>

namespace sw {

// Windows-1252: every byte is one character; the five bytes the code page
// leaves undefined keep their code.
QString Decode_Windows_1252(const QByteArray& bytes);

} // namespace sw
