#pragma once
// One file to share a configuration: its documents (and, when asked, its
// images) in a gzip-compressed tar file or a zip file, and a new
// configuration made from such a file.
//
// Archives are read and written with libarchive (Debian's libarchive-dev): one
// well-kept library that reads and writes both formats. What it extracts is
// never trusted: every member is read into memory and checked (its name, its
// kind, its size) before anything is written, and the configuration is made in
// a temporary folder inside PROJECTS that takes its name in one step.
#include "common/error.h"
#include "common/input_limits.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace sw {

namespace Archive_Entry {
inline constexpr int Unknown_Format =
    11430;                                  // "\"%1\": the name of an archive ends in .tar.gz, .tgz or .zip."
inline constexpr int Write_Failed = 11431;  // "Cannot write the archive \"%1\": %2"
inline constexpr int Read_Failed = 11432;   // "Cannot read the archive \"%1\": %2"
inline constexpr int Absolute = 11433;      // "%1: the member \"%2\" has an absolute path; ..."
inline constexpr int Leaves_Folder = 11434; // "%1: the member \"%2\" leads out of its folder; ..."
inline constexpr int Symbolic_Link = 11435; // "%1: the member \"%2\" is a symbolic link; ..."
inline constexpr int Hard_Link = 11436;     // "%1: the member \"%2\" is a hard link; ..."
inline constexpr int Not_Regular =
    11437; // "%1: the member \"%2\" is neither an ordinary file nor a folder; ..."
inline constexpr int Too_Large = 11438; // "%1: the member \"%2\" is larger than %3 bytes; ..."
inline constexpr int Twice = 11439;     // "%1: the member \"%2\" is there twice; ..."
inline constexpr int Unknown_Member =
    11440; // "%1: the member \"%2\" is not a document of a configuration; ..."
inline constexpr int Not_One_Folder = 11441; // "%1: the members do not all lie in the folder \"%2\"; ..."
inline constexpr int No_Documents = 11442;   // "%1: the archive holds no document of a configuration; ..."
inline constexpr int Exists = 11443;         // "The configuration \"%1\" already exists; ..."
inline constexpr int Bad_Name = 11444;       // "\"%1\" cannot be the name of a configuration: %2"
inline constexpr int Not_Made = 11445;       // "Cannot make the configuration \"%1\": %2"
inline constexpr int Written = 11446;        // "Configuration \"%1\" written to \"%2\"."
inline constexpr int Made = 11447;           // "Configuration \"%1\" made from \"%2\"."
inline constexpr int Unusable_Name = 11455;  // "%1: the member \"%2\" has no usable name; ..."
inline constexpr int Empty_Name = 11456;     // "the name is empty"
inline constexpr int Not_Folder = 11411;     // "\"%1\" is not a configuration folder."
} // namespace Archive_Entry

enum class Archive_Format { Tar_Gz, Zip };

// The format a file name asks for: ".tar.gz" or ".tgz", ".zip" (any case).
std::optional<Archive_Format> Archive_Format_Of(const QString& file);

// The most bytes one member may hold: as much as a document may.
inline constexpr qint64 Max_Archive_Member_Bytes = Max_Document_Bytes;

// The members an archive of a configuration may hold, below its folder.
const std::vector<QString>& Archive_Member_Names();

// Writes the documents of the configuration folder `folder` (those present)
// and with `with_images` its bin/bank1.bin and bin/bank2.bin (which must be
// there) into `file`, as a whole, readable by its owner only: it holds the
// LoRaWAN keys. The members lie in a folder named as the configuration.
Status Archive_Configuration(const QString& folder, const QString& file, bool with_images);

// What an archive holds, every member checked.
struct Archive_Member {
    QString name; // below the configuration's folder: "ParGen.xml", "bin/bank1.bin"
    QByteArray data;
};
struct Configuration_Archive {
    QString folder; // the folder the members lie in: the configuration's name
    std::vector<Archive_Member> members;
};

// Reads and checks the whole archive `file` (its format from its name). Refused,
// naming the member: an absolute path, a "..", an empty or "." part, a
// symbolic or hard link, anything but an ordinary file or a folder, a member
// over Max_Archive_Member_Bytes, a name twice, a member outside one folder
// or not in Archive_Member_Names(); an archive without any document.
Result<Configuration_Archive> Read_Configuration_Archive(const QString& file);

struct Unarchive_Request {
    QString file;
    QString projects_dir; // PROJECTS of the workspace; made when missing
    QString as_name;      // the new configuration's name; empty: the archive's folder
    bool replace = false; // replace a configuration of that name
    // How long a replacement waits for the configuration's lock (a build or
    // import of that configuration at work) before it refuses.
    int lock_wait_ms = 0;
};

// Makes a configuration of `request.projects_dir` from the archive: read and
// checked whole (Read_Configuration_Archive), its name checked as New
// Configuration checks one, written into a temporary folder inside PROJECTS
// (ParGen.xml readable by its owner only), which then takes the name in one
// step. An existing configuration of that name is refused unless `replace`;
// then, holding the old one's configuration lock, the complete new folder and
// the old one change places in one step and the old one is removed. Gives the name; on a failure nothing is
// left behind.
Result<QString> Unarchive_Configuration(const Unarchive_Request& request);

} // namespace sw
