#pragma once
// The file names an export's save dialog proposes and completes, as desktop
// programs do: `<configuration>-<subject>.<extension>` in the configuration's
// folder, and the extension added to a typed name that has none. Every export
// of a configuration (CSV tables, the map picture, the airtime chart) names
// its files this way.
#include <QString>

namespace sw {

// `<configuration>-<subject>.<extension>` in `folder`; `<subject>.<extension>`
// when no configuration is named, and the name alone when there is no folder.
// `subject` is a short English file-name word ("uplink", "map"); `extension`
// has no dot ("csv").
QString Suggested_Export_Path(const QString& folder, const QString& configuration, const QString& subject,
                              const QString& extension);

// The path the user chose, with ".<extension>" added when its file name has no
// extension of its own; folder names are not looked at. A name that already
// ends in the extension (any case) or in another one is kept; a name ending in
// a dot gets the extension after that dot; a name that only begins with a dot
// (a hidden file) has none. A path that exists is kept as chosen: the user
// picked that file (or pipe, or device). An empty path (the dialog cancelled)
// stays empty.
QString Completed_Export_Path(const QString& chosen, const QString& extension);

} // namespace sw
