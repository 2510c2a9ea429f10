#pragma once
// The documents the benchmarks read, and the floors of reading one. The CAN
// frame documents hold `frames` enabled rows each, every data byte taken from
// the data memory, written as the editors write them.
#include <QString>

namespace sw::bench {

// Writes the receive document to `rec_path` and the transmit document to
// `send_path`; a failure ends the benchmark run.
void Write_CAN_Documents(const QString& rec_path, const QString& send_path, int frames);

// The floor of every document reader: the file's bytes read and parsed with
// pugixml (default options).
void Parse_File(const QString& path);

// The floor of reading a rule document into rows: the file parsed as above,
// then every attribute of every row element converted to a QString.
void Parse_File_Texts(const QString& path);

} // namespace sw::bench
