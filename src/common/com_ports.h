#pragma once
#include <QString>
#include <QStringList>

namespace sw {

// Serial ports that exist on this machine, as the decimal numbers 1 to 256 of
// "COM1" to "COM256" in increasing order. On Linux port n is the n-th serial
// device, counting from 1, among /dev/ttyS*, /dev/ttyUSB* and /dev/ttyACM* in that
// order; a port is listed when it can be opened or when the open is refused
// because another program holds it. `device_dir` is for tests.
QStringList List_COM_Ports(const QString& device_dir = QStringLiteral("/dev"));

} // namespace sw
