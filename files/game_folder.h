// The player's game folder: where it is, how it is filled from the shipped data, and the
// programs' move into it. The scenario, the pictures, the battlefields and the saved game live
// there, so that an installed program, which cannot write beside itself, has a place of the
// player's own.
#pragma once
#include <cstddef>
#include <cstdint>

// The files the programs ship, in the order they are put in the game folder.
constexpr int SHIPPED_FILE_COUNT = 3;
extern const char* const shipped_file_names[SHIPPED_FILE_COUNT];

// Where the game folder is: $REDIZ_HOME; else $XDG_DATA_HOME/rediz when that is an absolute
// path (a relative one is ignored, as the XDG rule says); else ~/.local/share/rediz, the home
// taken from $HOME or, when that is unset or empty, from the password database. Empty values
// count as unset. false when none of them tells a folder (or it does not fit in cap).
bool game_folder_path(char* out, size_t cap);

// The shipped data of an installed program: the folder that the build's install rules put at
// data_from_bin from the folder of the running program (e.g. "../share/rediz"), when it holds
// every shipped file. A subfolder of it (one per language) is given by joining its name to
// the result. false when the program does not run from an installed place.
bool installed_data_dir(const char* data_from_bin, char* out, size_t cap);

constexpr int16_t FOLDER_FILLED = 1;
constexpr int16_t FOLDER_FAILED = 0;

// Makes the game folder (and the folders above it) when missing, then fills it from data_dir:
// the pictures and the battlefields whenever they differ from the shipped ones, the scenario
// only when the folder has none (it is the player's to edit). Every copy goes through the safe
// writer, so a link planted by someone else is refused, never written through; the temporaries
// a killed fill left beside them are removed as the game's are (files/stale_temporaries.h). A file that
// cannot be refreshed but is there is used as it is, with a warning; a folder that cannot be
// written still does when its files are current (a warning says the game cannot save).
// Messages go to standard error, each beginning with program. FOLDER_FAILED when a shipped
// file could not be read or a missing one could not be put in the folder.
// With scenario_dir given, the scenario comes from there instead. The scenario's description
// and its clans' difficulty (shipped_scenarios.h), when shipped, are refreshed like the
// pictures; a failure to refresh them only warns.
int16_t fill_game_folder(const char* data_dir, const char* folder, const char* program,
                         const char* scenario_dir = nullptr);

// What both programs do before anything else (in the language chosen, whose edition other
// than Japanese has the game folder LANG/ in the game folder, REDIZ_HOME's too, and the
// shipped data's LANG/): with data_dir given (--data=DIR), or, when it is
// not and no file was named on the command line, with the shipped data of an installed
// program (installed_data_dir from the build's install layout), the game folder is filled and
// becomes the current folder. 1 when the program may go on (nothing to do, or done), 0 after
// a message when it must end (status 1).
// With scenario named (a shipped scenario other than the default, shipped_scenarios.h), the
// folder entered is its campaign's: scenarios/NAME in the game folder, its scenario from the
// shipped data's scenarios/NAME; without shipped data, scenarios/NAME of the current folder,
// given the pictures and battlefields of the current folder.
int16_t enter_game_folder(const char* data_dir, bool file_given, const char* program,
                          const char* scenario = nullptr);

// The shipped data the programs would take, in the language chosen (as enter_game_folder
// finds it): data_dir, else an installed program's, else the current folder. false when the
// path does not fit in cap.
bool shipped_data_folder(const char* data_dir, char* out, size_t cap);
