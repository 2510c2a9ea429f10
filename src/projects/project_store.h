#pragma once
// The configurations: one folder each under PROJECTS, with a "bin" folder for
// the compiled images. No list or index exists besides the folders themselves.
#include "common/error.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace sw {

class Language_Table;

// Why a name cannot become a new configuration, or Created.
enum class Create_Result {
    Created,
    Empty_Name,     // entry 107
    Already_Exists, // entry 106
    Too_Long,       // Name_Too_Long_Entry
    Unsafe_Name,    // entry 105 and Unsafe_Name_Entry
    Not_Creatable   // entry 105: the folder could not be made
};

// "The name is too long: a configuration name may take %1 bytes as a file
// name ...; this one takes %2."
inline constexpr int Name_Too_Long_Entry = 10602;
// The most bytes a file name may take (NAME_MAX of the common file systems).
inline constexpr int Max_Name_Bytes = 255;

// "A configuration name cannot be "." or "..", nor hold a control character or
// any of these characters: %1"
inline constexpr int Unsafe_Name_Entry = 10621;

// Names that would leave PROJECTS or that a Windows file system refuses: a "/"
// or "\", the names "." and "..", a control character, or one of < > : " | ? *.
bool Unsafe_Project_Name(const QString& name);
// The characters a name may not hold besides the control characters.
QString Refused_Name_Characters();
// The same as a message lists them: each once, spaces between.
QString Refused_Name_List();

inline constexpr int Name_Not_Valid_Entry = 105; // "Error! Name project is not valid"
inline constexpr int Folder_Exists_Entry = 106;  // "Error! Name project is not valid because directory ..."
inline constexpr int Name_Empty_Entry = 107;     // "Error! Name Project is not valid"

// Why `name` was refused, as the New Configuration dialog says it: the
// message of `result` (Not_Creatable: only that the name is not valid), its
// parts joined by `separator`.
QString Name_Refusal(Create_Result result, const QString& name, const Language_Table& lang, QChar separator);

// The checks of a new configuration's name that need no folder: empty (or
// blanks only), unsafe, too long for a file name; Created when it passes.
Create_Result Check_Project_Name(const QString& name);

// Creates `projects_dir`/`name` (one level) and its "bin" folder. The name is
// used exactly as typed. Checks in order: empty (or blanks only), unsafe, too
// long for a file name, existing folder, then the creation itself. A "bin"
// folder that cannot be made is not an error.
Create_Result Create_Project(const QString& projects_dir, const QString& name);

// The files a configuration copy takes over: the four documents and the CAN
// database. The built images are not copied: they are the source's, and a
// copy gets its own when it is built.
const QStringList& Copied_Configuration_Files();

// Copies the files of Copied_Configuration_Files() that `from_dir` holds into
// `to_dir`, each through the atomic writer and readable by its owner only
// (ParGen.xml holds the keys). The failure names the file.
Status Copy_Configuration_Files(const QString& from_dir, const QString& to_dir);

// Creates `projects_dir`/`name` as Create_Project does, then copies into it
// the files of the configuration folder `from_dir`. When the copy fails, the
// new folder is removed again and Not_Creatable is returned, with the reason
// in `failure`.
Create_Result Copy_Project(const QString& projects_dir, const QString& from_dir, const QString& name,
                           std::optional<Error>* failure = nullptr);

// Names of the folders in `projects_dir` in the order the file system returns
// them (not sorted), hidden folders left out. Empty when the folder is missing
// or unreadable.
QStringList List_Projects(const QString& projects_dir);

// Index of the entry of `list` written exactly as `name`; when there is none,
// of the first entry equal to it when ASCII letters are compared without regard
// to case; else -1.
int Search_Open_Conf(const QStringList& list, const QString& name);

// The name part of `project_dir` below `projects_dir`; empty when no
// configuration is active.
QString Project_Folder_Name(const QString& projects_dir, const QString& project_dir);

} // namespace sw
