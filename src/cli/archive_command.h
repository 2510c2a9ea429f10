#pragma once
// archive FOLDER FILE [--with-images] and unarchive FILE [--as NAME]
// [--replace]: a configuration as one file to share, and back.
#include "cli/cli_commands.h"

namespace sw::cli {

// Writes the configuration's documents (with --with-images also its images)
// into FILE, a .tar.gz (.tgz) or .zip archive. Exit_Ok, or Exit_Usage on a
// usage, input or output error.
int Run_Archive(const QStringList& args, Io& io);

// Makes a configuration of the workspace (--workspace, else the configurator's
// own) from an archive, named after its folder or --as NAME; an existing one is
// replaced only with --replace. Exit_Ok; Exit_Refused for an archive, a name or
// an existing configuration that is refused; Exit_Usage on a usage or
// input/output error.
int Run_Unarchive(const QStringList& args, Io& io);

} // namespace sw::cli
