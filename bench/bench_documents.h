#pragma once
// The CAN frame documents the benchmarks read: `frames` enabled rows in each,
// every data byte taken from the data memory, written as the editors write
// them.
#include <QString>

namespace sw::bench {

// Writes the receive document to `rec_path` and the transmit document to
// `send_path`; a failure ends the benchmark run.
void Write_CAN_Documents(const QString& rec_path, const QString& send_path, int frames);

} // namespace sw::bench
