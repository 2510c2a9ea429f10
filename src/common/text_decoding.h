#pragma once
// Turning bytes from outside the program into text.
#include <QByteArray>
#include <QString>

namespace sw {

// Windows-1252: every byte is one character; the five bytes the code page
// leaves undefined keep their code.
QString Decode_Windows_1252(const QByteArray& bytes);

// Text that carries no byte-order mark: UTF-8 when the bytes are valid UTF-8
// and hold at least one non-ASCII character (as most editors on Linux save
// text), otherwise Windows-1252. Plain ASCII reads the same either way.
QString Decode_Unmarked_Text(const QByteArray& bytes);

} // namespace sw
