#pragma once
// What the fuzz targets share: the input as text or as a file, and property
// checks that stop the run with a message (libFuzzer then keeps the input).
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace sw::fuzz {

inline QByteArray Bytes(const std::uint8_t* data, std::size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// Writes `bytes` to `name` in a folder of this process (made on first use)
// and gives the file's path. An empty name gives the folder.
QString Write_File(const QString& name, const QByteArray& bytes);
QString Folder();

[[noreturn]] void Fail(const char* check, const char* file, int line, const QString& detail);

} // namespace sw::fuzz

// A property that must hold for every input.
#define FUZZ_CHECK(condition, detail)                                                                        \
    do {                                                                                                     \
        if (!(condition)) ::sw::fuzz::Fail(#condition, __FILE__, __LINE__, (detail));                        \
    } while (false)
