#pragma once
// What the desktop's `delvaron` command does before the game starts: its options,
// and where the game's data and the player's progress are.
#include <string>

// The whole command: options, folders, then gameMain. main() only calls this.
int launcherMain(int argc, char** argv);

// The puzzles.dat of a set of one's own that --set names, as an absolute path,
// played and saved instead of the progress folder's; "" without --set.
extern std::string launchSetFile;

// Why the file --set names cannot be played and saved into, in one line; ""
// when it can. It must be a whole puzzle file (made by `puzzletool set` or the
// designer): anything else would be overwritten by the first save.
std::string setFileProblem(const std::string& path);

// The options, into windowOptions and launchSetFile. Returns -1 to go on, or the exit status
// (0 after --help, 2 for a mistake, said in `message`).
int readLaunchOptions(int argc, char** argv, std::string& message);

// The player's progress folder: $XDG_DATA_HOME/delvaron, or ~/.local/share/delvaron.
std::string progressFolder();

// Where the installed game's data lies, relative to its executable's folder
// (set by the install's layout: "../share/delvaron" by default).
const char* shareFolderFromBin();

// A game folder (data/ beside the executable itself) becomes the working
// directory, as on the console. Otherwise, when the game is installed, its data
// is read from the installed share folder and the working directory becomes
// the progress folder, made when missing, so that "puzzles.dat" is kept there.
// A data/ in the folder the game is started from plays no part. False, with one
// line on standard error, when the folder cannot be entered or made.
bool findGameFolders(const std::string& executable);
